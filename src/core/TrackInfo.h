#pragma once

#include <QString>

namespace zorvy {

/// The song the player opened last, as the windows and the remotes show it. Empty texts are
/// unknown ones (the main window shows "..." for them).
struct TrackInfo
{
    int index = -1; ///< the current entry; -1 with an empty playlist
    QString path;
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString year;
    int trackNumber = 0; ///< 0 when the tags give none
    qint64 lengthMs = -1; ///< -1 while unknown

    friend bool operator==(const TrackInfo &, const TrackInfo &) = default;
};

/// What a song's tags gave of its title and artist; empty texts are unknown ones.
struct EntryTags
{
    QString title;
    QString artist;

    friend bool operator==(const EntryTags &, const EntryTags &) = default;
};

} // namespace zorvy
