// Test helpers shared by every test live in this folder.
