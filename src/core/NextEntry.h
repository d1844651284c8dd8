#pragma once

#include <functional>

namespace zorvy {

/// Why playback moves on from the current entry.
enum class Advance
{
    /// The song played to its end: repeat plays the same entry again.
    SongEnd,
    /// Next was asked for, or the entry a song's end reached could not be played: repeat does
    /// not hold the list there.
    Next,
};

/// What the choice of the next entry depends on.
struct PlaylistPosition
{
    int count = 0;
    int current = 0;
    /// The entry at current took the place of a song removed while it played: it has not been
    /// heard yet, so it is the one that follows, not the entry after it.
    bool currentTookOver = false;
    bool repeat = false;
    bool shuffle = false;
};

/// The entry that follows the current one, or -1 when playback ends there. Shuffle draws
/// once with random, which returns a number from 0 to count - 1.
int nextEntry(const PlaylistPosition &position, Advance why, const std::function<int(int)> &random);

/// Whether Next has an entry to go to.
bool hasNextEntry(const PlaylistPosition &position);

} // namespace zorvy
