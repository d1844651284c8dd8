#pragma once

#include <QByteArrayView>
#include <QString>

namespace zorvy {

class TagSource;

/// How tags are read: the [TAGS] Encoding= setting. Empty: 8-bit text is Latin-1 (or UTF-8
/// where it is valid UTF-8), as the standards say; else the legacy code page of that name
/// ("windows-1251"), for ID3v1 fields and ID3v2 text marked Latin-1. UTF-16 and UTF-8 text is
/// never decoded again. An unknown name reads as empty.
struct TagOptions
{
    QString encoding;
};

/// What a track's tags say, merged: per field the ID3v2 value, else the APE value, else the
/// ID3v1 value, else empty (the caller falls back to the file name). Text is trimmed; a genre
/// is a name ("(13)" and "13" become "Pop"); track 0 means none.
struct TrackTags
{
    QString title, artist, album, genre, year;
    int track = 0;
    bool operator==(const TrackTags &) const = default;
};

/// The merged tags of a file; all empty when it cannot be read. Reads only the tags' headers
/// and text: a picture in the tag is skipped by position, never read.
TrackTags readTrackTags(const QString &path, const TagOptions &options = {});
/// The same over a whole file's bytes.
TrackTags readTrackTags(QByteArrayView file, const TagOptions &options = {});
TrackTags readTrackTags(TagSource &source, const TagOptions &options = {});

/// Per field: the first of these with text (or a track number), in this order.
TrackTags mergeTrackTags(const TrackTags &id3v2, const TrackTags &ape, const TrackTags &id3v1);

} // namespace zorvy
