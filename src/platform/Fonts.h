#pragma once

namespace zorvy {

/// Reads the system's font configuration now, so that the first text drawn does not: parsing
/// it is the largest part of the first text's cost (some 7 ms). Safe on any thread, and before
/// the application object exists.
void readFontConfiguration();
/// Gives back what readFontConfiguration read, in a program whose toolkit never drew a text:
/// Qt's font database, once made, gives it back itself.
void dropFontConfiguration();

} // namespace zorvy
