/*
 * Decodes the fixed 128-byte ID3v1 block. Each text field is cut out by offset and size, trimmed,
 * and passed through the text decoder. The genre byte and the ID3v1.1 track byte are read as
 * numbers.
 */
#include "audio/Id3v1Block.h"

#include "audio/MP3Info.h"
#include "audio/TagText.h"
#include "audio/TrackTags.h"

namespace zorvy::id3v1 {

bool isTag(QByteArrayView block)
{
    return block.size() == BlockSize && block.startsWith(Marker);
}

QByteArray fieldBytes(QByteArrayView block, Field field)
{
    // Offset and size are clamped to the block, so a short block gives short or empty fields
    // instead of reading past it.
    QByteArrayView bytes = block.sliced(std::min<qsizetype>(field.offset, block.size()));
    bytes = bytes.first(std::min<qsizetype>(field.size, bytes.size()));
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    while (!bytes.isEmpty() && bytes.back() == ' ')
        bytes.chop(1);
    return bytes.toByteArray();
}

int trackNumber(QByteArrayView block)
{
    // Byte 125 of the block is the comment's 29th: bytes 125 = 0 and 126 = 7 give track 7, and a
    // zero in 126 gives 0.
    const qsizetype zero = CommentField.offset + 28;
    // The size check comes first so that indexing bytes 125 and 126 stays inside the block.
    if (block.size() < BlockSize || block[zero] != '\0')
        return 0;
    return uchar(block[zero + 1]);
}

TrackTags trackTags(QByteArrayView block, const TagTextDecoder &text)
{
    if (!isTag(block))
        return {};
    TrackTags tags;
    tags.title = text.decode(fieldBytes(block, TitleField));
    tags.artist = text.decode(fieldBytes(block, ArtistField));
    tags.album = text.decode(fieldBytes(block, AlbumField));
    tags.year = text.decode(fieldBytes(block, YearField));
    // Byte 127 is read unsigned, so 255 stays 255 rather than turning negative.
    tags.genre = TMP3Info::genreName(uchar(block[GenreOffset]));
    tags.track = trackNumber(block);
    return tags;
}

} // namespace zorvy::id3v1
