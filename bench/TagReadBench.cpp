// The merged tag read of one file whose ID3v2.3 tag carries a 500 KB cover before its text
// frames, as many taggers place it, with APE and ID3v1 tags at its end: the read must skip the
// picture by its size. Beside it, the read of that picture itself.

#include "audio/CoverArt.h"
#include "audio/TrackTags.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Writes the low size bytes of value, most significant first; bigEndian(42, 4) gives 00 00 00 2A.
QByteArray bigEndian(quint32 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[size - 1 - i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Builds one ID3v2.3 frame: four-character id, body size as a plain 4-byte big-endian count, two
// zero flag bytes, then the body. The TIT2 body below is 32 bytes, so that frame is 42.
QByteArray frame(const char *id, const QByteArray &body)
{
    return id + bigEndian(quint32(body.size()), 4) + QByteArray(2, '\0') + body;
}

// Least significant byte first, as the APE fields below are stored; littleEndian(55) gives 37 00
// 00 00.
QByteArray littleEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray songBytes()
{
    QByteArray cover("\xFF\xD8\xFF\xE0", 4);
    cover += QByteArray(500 * 1024, '\x5A');
    // The APIC frame comes first, so every text frame lies past its 512,018-byte body: 14 header
    // bytes plus the 512,004-byte picture.
    QByteArray frames = frame("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + cover);
    frames += frame("TIT2", QByteArray("\0A title longer than ID3v1 holds", 32));
    frames += frame("TPE1",
        QByteArray("\x01\xFF\xFE"
                   "B\0a\0n\0d\0",
            11));
    frames += frame("TALB", QByteArray("\0Album", 6));
    // The literal is split so the "3" after the zero byte is not read as part of an octal escape;
    // TYER is split for the same reason.
    frames += frame("TRCK",
        QByteArray("\0"
                   "3/12",
            5));
    frames += frame("TYER",
        QByteArray("\0"
                   "1999",
            5));
    frames += frame("TCON", QByteArray("\0(13)", 5));
    // Zero padding inside the tag, counted in the size written below.
    frames += QByteArray(2048, '\0');
    QByteArray tag("ID3\x03\0\0", 6);
    // The tag size as four 7-bit bytes, high first. The frames total 514,200 bytes, written as 0,
    // 31, 49, 24.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((frames.size() >> shift) & 0x7F);

    QByteArray audio(3 * 1024 * 1024, '\x11');
    // One APE item: value length 7, flags 0, the key with its terminating zero, then the value.
    // That is 23 bytes, so the size field below is 55.
    const QByteArray item = littleEndian(7) + littleEndian(0) + "Comment" + '\0' + "comment";
    // A 32-byte block of preamble, version, item bytes plus 32, item count, flags and eight
    // reserved zeros, written once before the item and once after it.
    const auto apeBlock = [&](quint32 flags) -> QByteArray {
        return "APETAGEX" + littleEndian(2000) + littleEndian(quint32(item.size() + 32))
            + littleEndian(1) + littleEndian(flags) + QByteArray(8, '\0');
    };
    // "TAG" plus the title cut to 27 characters fills 30 bytes, padded to the 128 bytes of an
    // ID3v1 tag at the very end of the file.
    QByteArray id3v1("TAGA title longer than ID3v1 h");
    id3v1 += QByteArray(128 - id3v1.size(), '\0');
    return tag + frames + audio + apeBlock(0) + item + apeBlock(0) + id3v1;
}

const QString &songPath()
{
    // Both are static, so the folder outlives every run and the file is written only once, on the
    // first call, for both benchmarks.
    static const auto dir = std::make_unique<QTemporaryDir>();
    static const QString path = [] {
        const QString name = dir->filePath(QStringLiteral("cover.mp3"));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(songBytes());
        return name;
    }();
    return path;
}

void BM_ReadTrackTagsBesideCover(benchmark::State &state)
{
    const QString &path = songPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvy::readTrackTags(path));
    // Checked after the timed loop so this read is not measured. An ID3v1 title would be the cut
    // one, so only the title from the TIT2 frame passes.
    if (zorvy::readTrackTags(path).title != u"A title longer than ID3v1 holds")
        state.SkipWithError("the tag read did not find the title");
}
BENCHMARK(BM_ReadTrackTagsBesideCover)->Unit(benchmark::kMicrosecond);

void BM_ReadCoverPicture(benchmark::State &state)
{
    const QString &path = songPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvy::readAttachedPicture(path));
    // 512,004 is the 4 leading bytes plus the 500 KB fill, the whole picture after the APIC
    // header.
    if (zorvy::readAttachedPicture(path).data.size() != 500 * 1024 + 4)
        state.SkipWithError("the picture read did not find the cover");
}
BENCHMARK(BM_ReadCoverPicture)->Unit(benchmark::kMicrosecond);

} // namespace
