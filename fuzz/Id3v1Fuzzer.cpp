// The tag reader over a whole file's bytes, then the writer: a tag saved as it was read must read
// back the same, and saving never changes the file's length.

#include "FuzzSupport.h"

#include "audio/MP3Info.h"

#include <QFileInfo>

using namespace zorvy;

namespace {

struct Fields
{
    QString title, artist, album, year, comment;
    int genreId = 0;
    bool operator==(const Fields &) const = default;
};

Fields fieldsOf(const TMP3Info &info)
{
    return {info.Title(), info.Artist(), info.Album(), info.Year(), info.Comment(), info.GenreID()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString path = fuzz::scratchFolder() + QStringLiteral("/song.mp3");
    fuzz::writeFile(path, fuzz::inputBytes(data, size));

    TMP3Info info;
    info.setFilename(path);
    if (!info.Valid()) {
        FUZZ_CHECK(!info.Error().isEmpty());
        return 0;
    }
    const Fields read = fieldsOf(info);
    for (const QString *field : {&read.title, &read.artist, &read.album, &read.comment})
        FUZZ_CHECK(field->size() <= 30 && !field->endsWith(u' '));
    FUZZ_CHECK(read.year.size() <= 4);
    FUZZ_CHECK(!info.Genre().isEmpty() && read.genreId == [&] {
        const int byte = static_cast<std::uint8_t>(data[size - 1]);
        return byte < 115 ? byte : 12;
    }());

    info.Save();
    FUZZ_CHECK(info.Valid());
    FUZZ_CHECK(QFileInfo(path).size() == qint64(size));
    TMP3Info again;
    again.setFilename(path);
    FUZZ_CHECK(again.Valid());
    FUZZ_CHECK(fieldsOf(again) == read);
    return 0;
}
