#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zorvy {

class TagTextDecoder;
struct TrackTags;

// The ID3v1 tag: the last 128 bytes of a file, fields at fixed offsets. One layout for the tag
// component that reads and writes it and for the merged read of a track's tags.
namespace id3v1 {

constexpr qint64 BlockSize = 128;
constexpr char Marker[] = "TAG";

struct Field
{
    int offset;
    int size;
};
constexpr Field TitleField {3, 30};
constexpr Field ArtistField {33, 30};
constexpr Field AlbumField {63, 30};
constexpr Field YearField {93, 4};
constexpr Field CommentField {97, 30};
constexpr int GenreOffset = 127;
constexpr int GenreCount = 115;

/// A whole block with its marker.
bool isTag(QByteArrayView block);
/// The field's bytes up to its own first zero byte, without trailing blanks. Each field ends at
/// its own zero: most tags pad with zeros, and cutting the whole block at its first zero would
/// empty every field after a short title.
QByteArray fieldBytes(QByteArrayView block, Field field);
/// ID3v1.1's track number: a zero in the comment's 29th byte, the number in its 30th; else 0.
int trackNumber(QByteArrayView block);
/// The fields of a block as the merged read shows them: a genre number without a name (255
/// marks none) gives no genre.
TrackTags trackTags(QByteArrayView block, const TagTextDecoder &text);

} // namespace id3v1
} // namespace zorvy
