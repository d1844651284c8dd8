/*
 * Finds where each tag lies from a few short reads: the ID3v2 header at byte 0, then tags peeled
 * off the end in the order ID3v1, Lyrics3v2, APE, appended ID3v2. Each tag found moves end back to
 * its own start, so the next check reads just before it; this order is what lets all four be
 * stacked.
 */
#include "audio/TagLayout.h"

#include "audio/ApeReader.h"
#include "audio/Id3v1Block.h"
#include "audio/Id3v2Reader.h"
#include "audio/TagSource.h"

namespace zorvy {

namespace {

constexpr qint64 LyricsTrailer = 15; // six digits of size, then "LYRICS200"

// Where a Lyrics3v2 block that ends at end begins; end itself when there is none.
qint64 skipLyrics(TagSource &source, qint64 end)
{
    const QByteArray trailer = source.read(end - LyricsTrailer, LyricsTrailer);
    if (trailer.size() != LyricsTrailer || !trailer.endsWith("LYRICS200"))
        return end;
    qint64 size = 0;
    for (int i = 0; i < 6; ++i) {
        if (trailer[i] < '0' || trailer[i] > '9')
            return end;
        size = size * 10 + (trailer[i] - '0');
    }
    // The six digits count the block from "LYRICSBEGIN" up to the trailer: with end 1000 and size
    // 100, begin is 885.
    const qint64 begin = end - LyricsTrailer - size;
    return begin >= 0 && source.read(begin, 11) == "LYRICSBEGIN" ? begin : end;
}

} // namespace

TagLayout locateTags(TagSource &source)
{
    TagLayout layout;
    if (id3v2::parseHeader(source.read(0, id3v2::HeaderSize), id3v2::HeaderMarker))
        layout.id3v2 = 0;

    qint64 end = source.size();
    if (end >= id3v1::BlockSize
        && id3v1::isTag(source.read(end - id3v1::BlockSize, id3v1::BlockSize))) {
        layout.id3v1 = end - id3v1::BlockSize;
        end = layout.id3v1;
    }
    end = skipLyrics(source, end);
    if (const auto footer = ape::parseFooter(source.read(end - ape::FooterSize, ape::FooterSize));
        footer && footer->tagSize <= end) {
        layout.apeFooter = end - ape::FooterSize;
        end -= footer->tagSize;
    }
    if (const auto footer = id3v2::parseHeader(
            source.read(end - id3v2::HeaderSize, id3v2::HeaderSize), id3v2::FooterMarker)) {
        // The footer's size counts neither header nor footer, so two header sizes come off too.
        const qint64 header = end - 2 * id3v2::HeaderSize - footer->size;
        // A header at offset 0 is the tag at the start, already found.
        if (header > 0
            && id3v2::parseHeader(source.read(header, id3v2::HeaderSize), id3v2::HeaderMarker))
            layout.appendedId3v2 = header;
    }
    return layout;
}

} // namespace zorvy
