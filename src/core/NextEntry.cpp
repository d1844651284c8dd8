/*
 * Chooses where playback goes after the current entry: the same one when a repeated song ends, a
 * random draw under shuffle, else the following entry, or -1 past the list's end.
 */
#include "core/NextEntry.h"

namespace zorvy {

namespace {

int followingEntry(const PlaylistPosition &position)
{
    // Current 3 gives 3 when it took over a removed song's place, else 4.
    return position.currentTookOver ? position.current : position.current + 1;
}

} // namespace

int nextEntry(const PlaylistPosition &position, Advance why, const std::function<int(int)> &random)
{
    if (position.count <= 0)
        return -1;
    if (why == Advance::SongEnd && position.repeat)
        return position.current >= 0 && position.current < position.count ? position.current : -1;
    if (position.shuffle)
        return random(position.count);
    const int next = followingEntry(position);
    return next >= 0 && next < position.count ? next : -1;
}

bool hasNextEntry(const PlaylistPosition &position)
{
    return position.shuffle || followingEntry(position) < position.count;
}

} // namespace zorvy
