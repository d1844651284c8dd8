// The ID3v2 reader over a whole file's bytes: its tags and its picture. Sizes in the tag are
// never trusted, so nothing read may be larger than the input.

#include "FuzzSupport.h"

#include "audio/CoverArt.h"
#include "audio/Id3v2Reader.h"
#include "audio/TrackTags.h"

using namespace zorvy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::inputBytes(data, size);
    for (const QString &encoding : {QString(), QStringLiteral("windows-1251")}) {
        const TrackTags tags = id3v2::readTags(bytes, TagOptions {encoding});
        for (const QString *field : {&tags.title, &tags.artist, &tags.album, &tags.year})
            FUZZ_CHECK(field->size() <= qsizetype(size));
        FUZZ_CHECK(tags.track >= 0);
    }
    const AttachedPicture picture = readAttachedPicture(QByteArrayView(bytes));
    FUZZ_CHECK(picture.data.size() <= qsizetype(size));
    FUZZ_CHECK(picture.isNull() || (picture.type >= 0 && picture.type <= 255));
    return 0;
}
