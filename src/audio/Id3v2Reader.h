#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace zorvy {

class TagSource;
class TagTextDecoder;
struct AttachedPicture;
struct TagOptions;
struct TrackTags;

// ID3v2.2, 2.3 and 2.4 tags: a 10-byte header, frames of id, size and flags, padding, and in
// v2.4 an optional 10-byte footer.
namespace id3v2 {

constexpr qint64 HeaderSize = 10;
constexpr char HeaderMarker[] = "ID3";
constexpr char FooterMarker[] = "3DI";

struct Header
{
    int version = 0; ///< 2, 3 or 4
    quint8 flags = 0;
    qint64 size = 0; ///< the bytes after the header, without a footer
};

/// The header's fields, when these are the 10 bytes of a header (or footer) with the marker.
/// A size whose bytes are not all 7-bit is no header.
std::optional<Header> parseHeader(QByteArrayView bytes, const char *marker);

/// Title, artist, album, track, year and genre of the tag whose header lies at offset. Frames
/// are walked by their sizes: only the text frames asked for are read.
TrackTags readTags(TagSource &source, qint64 offset, const TagTextDecoder &text);
/// The front cover (type 3) of that tag, else its first picture.
AttachedPicture readPicture(TagSource &source, qint64 offset);

/// The ID3v2 tag of a whole file's bytes (at its start, or appended with a footer).
TrackTags readTags(QByteArrayView file, const TagOptions &options);

} // namespace id3v2
} // namespace zorvy
