// A skin's bitmap loaded as the player loads it: the header checks, the skin's pixel budget and
// the decoding, with the input as the main window's background in a skin folder of its own.

#include "FuzzSupport.h"

#include "skin/SkinBitmaps.h"
#include "skin/SkinFiles.h"

#include <cstdlib>

using namespace zorvy;

namespace {

// Decoding is linear in the pixels a header claims, and the skin's budget allows far more than
// the fuzzer should spend on one input; headers beyond 512 x 512 (several times the largest
// shipped bitmap) only meet the byte checks.
constexpr qint64 DecodedPixelLimit = qint64(1) << 18;

struct Claim
{
    qint64 width = 0;
    qint64 height = 0;
};

Claim claimOf(const QByteArray &data)
{
    const auto byte = [&data](qsizetype at) { return qint64(static_cast<uchar>(data[at])); };
    const auto u16 = [&](qsizetype at) { return byte(at) | byte(at + 1) << 8; };
    const auto i32
        = [&](qsizetype at) { return qint64(qint32(quint32(u16(at) | u16(at + 2) << 16))); };
    if (data.size() < 26)
        return {};
    if (u16(14) == 12 && u16(16) == 0)
        return {u16(18), u16(20)};
    return {i32(18), std::abs(i32(22))};
}

// Every bitmap of the skin as an empty file, so that each name is found as it is spelled (a
// missing one would be looked for in the folder's listing, many times an input).
QString skinFolder()
{
    const QString folder = fuzz::scratchFolder();
    for (const skinfiles::WindowSkin *window : skinfiles::Windows) {
        for (const char *name : window->bitmaps)
            fuzz::writeFile(folder + u'/' + QLatin1String(name), QByteArray());
    }
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::inputBytes(data, size);
    const bool complete = bitmapFileComplete(bytes);
    const Claim claim = claimOf(bytes);
    if (claim.width * claim.height > DecodedPixelLimit)
        return 0;

    static const QString folder = skinFolder();
    const auto &names = skinfiles::MainWindowSkin.bitmaps;
    fuzz::writeFile(folder + u'/' + QLatin1String(names[0]), bytes);

    const QImage image = readSkinBitmap(folder + u'/' + QLatin1String(names[0]));
    FUZZ_CHECK(image.isNull() || complete);
    if (!image.isNull()) {
        FUZZ_CHECK(image.format() == QImage::Format_RGB32);
        FUZZ_CHECK(image.width() == claim.width && image.height() == claim.height);
    }

    // The other files are empty: the load stops at the first that fails.
    SkinBitmaps bitmaps(names);
    FUZZ_CHECK(!bitmaps.LoadSkinBitmaps(folder) && !bitmaps.isLoaded());
    FUZZ_CHECK(bitmaps.failedFile() == QLatin1String(names[image.isNull() ? 0 : 1]));
    return 0;
}
