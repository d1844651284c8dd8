// The APE reader, and the merged read around it, over a whole file's bytes. Item sizes and
// counts are never trusted: the walk ends with the input.

#include "FuzzSupport.h"

#include "audio/ApeReader.h"
#include "audio/TrackTags.h"

using namespace zorvy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::inputBytes(data, size);
    const TrackTags ape = ape::readTags(bytes, TagOptions {});
    for (const QString *field : {&ape.title, &ape.artist, &ape.album, &ape.genre, &ape.year})
        FUZZ_CHECK(field->size() <= qsizetype(size));
    const TrackTags merged = readTrackTags(QByteArrayView(bytes), TagOptions {});
    // APE fills only what ID3v2 left empty.
    if (!ape.title.trimmed().isEmpty())
        FUZZ_CHECK(!merged.title.isEmpty());
    return 0;
}
