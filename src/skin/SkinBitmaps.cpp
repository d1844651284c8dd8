#include "skin/SkinBitmaps.h"

#include "platform/FileNames.h"
#include "skin/SkinFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

Q_LOGGING_CATEGORY(lcSkinBitmaps, "zorvy.skin.bitmaps")

namespace zorvy {

namespace {

constexpr qint64 FileHeaderSize = 14;
// Larger than any skin; a garbage header must not make the reader allocate gigabytes.
constexpr qint64 MaxSide = 16384;
// The bitmaps of all three windows together, decoded: 64 Mi pixels (256 MiB at 32 bits a
// pixel). Each image has its side limit, but a few dozen tiny run-length files that each
// claim a huge size would still take gigabytes.
constexpr qint64 SkinPixelBudget = qint64(64) << 20;

enum Compression : quint32
{
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

quint16 u16(const QByteArray &data, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

quint32 u32(const QByteArray &data, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
    return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8)
        | (static_cast<quint32>(p[2]) << 16) | (static_cast<quint32>(p[3]) << 24);
}

// Walks run-length data up to its end-of-bitmap mark; false when the data ends first.
bool rleComplete(const QByteArray &data, qint64 at, bool fourBit)
{
    const qint64 size = data.size();
    const auto byte = [&data](qint64 i) { return static_cast<uchar>(data[i]); };
    while (at + 2 <= size) {
        const int count = byte(at);
        const int code = byte(at + 1);
        at += 2;
        if (count > 0)
            continue; // an encoded run
        if (code == 0)
            continue; // end of line
        if (code == 1)
            return true; // end of bitmap
        if (code == 2) {
            at += 2; // delta
            continue;
        }
        const qint64 bytes = fourBit ? (code + 1) / 2 : code;
        at += (bytes + 1) & ~qint64(1); // absolute runs are padded to a 16-bit boundary
    }
    return false;
}

struct SkinPixels
{
    qint64 total = 0;
    qint64 largest = 0;
    QString largestFile;
};

// The bytes of a header that give the size.
constexpr qint64 HeadSize = 26;

// The pixels one file's header claims; 0 for a file that is no bitmap or claims none.
qint64 claimedPixels(const QByteArray &head)
{
    if (head.size() < HeadSize || head[0] != 'B' || head[1] != 'M')
        return 0;
    const bool core = u32(head, 14) == 12;
    const qint64 width = core ? u16(head, 18) : static_cast<qint32>(u32(head, 18));
    const qint64 height
        = core ? u16(head, 20) : std::abs(qint64(static_cast<qint32>(u32(head, 22))));
    return width > 0 && height > 0 ? width * height : 0;
}

// The pixels the skin's headers claim, read before anything is decoded. A file that cannot
// be read or claims no pixels adds nothing: its own load fails. The headers a load has read
// already (loadedHeads, by name) are not read again.
SkinPixels skinPixels(const QString &skinFolder, std::span<const char *const> loadedNames,
    const std::vector<QByteArray> &loadedHeads)
{
    SkinPixels pixels;
    for (const skinfiles::WindowSkin *window : skinfiles::Windows) {
        for (const char *fileName : window->bitmaps) {
            const auto own = std::find_if(loadedNames.begin(), loadedNames.end(),
                [fileName](const char *name) { return std::strcmp(name, fileName) == 0; });
            QByteArray head;
            if (own != loadedNames.end()) {
                head = loadedHeads[size_t(own - loadedNames.begin())];
            } else {
                QFile file(pathIgnoringCase(skinFolder + u'/' + QLatin1String(fileName)));
                if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                    continue;
                head = file.read(HeadSize);
            }
            const qint64 count = claimedPixels(head);
            pixels.total += count;
            if (count > pixels.largest) {
                pixels.largest = count;
                pixels.largestFile = QString::fromLatin1(fileName);
            }
        }
    }
    return pixels;
}

} // namespace

bool bitmapFileComplete(const QByteArray &data)
{
    const qint64 size = data.size();
    if (size < FileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    const qint64 offset = u32(data, 10);
    const qint64 infoSize = u32(data, 14);
    if (infoSize < 12 || FileHeaderSize + infoSize > size)
        return false;

    qint64 width = 0;
    qint64 height = 0;
    int planes = 0;
    int bitCount = 0;
    quint32 compression = Rgb;
    if (infoSize == 12) {
        width = u16(data, 18);
        height = u16(data, 20);
        planes = u16(data, 22);
        bitCount = u16(data, 24);
    } else {
        if (infoSize < 40)
            return false;
        width = static_cast<qint32>(u32(data, 18));
        height = static_cast<qint32>(u32(data, 22));
        planes = u16(data, 26);
        bitCount = u16(data, 28);
        compression = u32(data, 30);
    }

    if (planes != 1 || width <= 0 || height == 0 || width > MaxSide || std::abs(height) > MaxSide)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24
        && bitCount != 32)
        return false;
    if (offset < FileHeaderSize + infoSize || offset >= size)
        return false;

    switch (compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        return size >= offset + stride * std::abs(height);
    }
    case Rle8:
        return bitCount == 8 && height > 0 && rleComplete(data, offset, false);
    case Rle4:
        return bitCount == 4 && height > 0 && rleComplete(data, offset, true);
    default:
        return false;
    }
}

QImage readSkinBitmap(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decodeSkinBitmap(file.readAll());
}

namespace {

// Uncompressed 24-bit bitmaps, what skins are nearly always made of, are read here without
// Qt's image reader, which needs the application's plugin paths. Null for any other kind.
QImage decodeRgb24(const QByteArray &data)
{
    if (u32(data, 14) < 40 || u16(data, 28) != 24 || u32(data, 30) != Rgb)
        return QImage();
    const int width = static_cast<qint32>(u32(data, 18));
    const int rows = static_cast<qint32>(u32(data, 22));
    const int height = std::abs(rows);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // The file is complete, so every row is there; most bitmaps store them bottom up.
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const auto *pixels = reinterpret_cast<const uchar *>(data.constData()) + u32(data, 10);
    for (int y = 0; y < height; ++y) {
        const uchar *in = pixels + stride * (rows > 0 ? height - 1 - y : y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

} // namespace

QImage decodePlainSkinBitmap(const QByteArray &data)
{
    return bitmapFileComplete(data) ? decodeRgb24(data) : QImage();
}

QImage decodeSkinBitmap(const QByteArray &data)
{
    if (!bitmapFileComplete(data))
        return QImage();
    if (QImage plain = decodeRgb24(data); !plain.isNull())
        return plain;
    QImage image;
    // Run-length data may leave pixels unwritten (an early end mark, a delta jump). The reader
    // keeps an image of the right size and format, so those pixels stay palette index 0
    // instead of showing whatever the memory held.
    const quint32 infoSize = u32(data, 14);
    const quint32 compression = infoSize >= 40 ? u32(data, 30) : quint32(Rgb);
    if (compression == Rle8 || compression == Rle4) {
        image = QImage(int(static_cast<qint32>(u32(data, 18))),
            int(std::abs(static_cast<qint32>(u32(data, 22)))), QImage::Format_Indexed8);
        if (image.isNull())
            return QImage();
        image.fill(0);
    }
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "BMP");
    // The data is known to be a bitmap: with detection on, the reader would load and ask every
    // image format plugin installed before it takes its own bitmap reader.
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image))
        return QImage();
    // The face is opaque: an alpha channel that some writers add has no meaning here.
    return image.convertToFormat(QImage::Format_RGB32);
}

bool skinFolderComplete(const QString &skinFolder)
{
    for (const skinfiles::WindowSkin *window : skinfiles::Windows) {
        SkinBitmaps bitmaps(window->bitmaps);
        if (!bitmaps.LoadSkinBitmaps(skinFolder))
            return false;
    }
    return true;
}

SkinBitmaps::SkinBitmaps(std::span<const char *const> fileNames)
    : m_fileNames(fileNames)
{ }

bool SkinBitmaps::LoadSkinBitmaps(const QString &skinFolder)
{
    return load(skinFolder, false);
}

bool SkinBitmaps::loadPlainSkinBitmaps(const QString &skinFolder)
{
    return load(skinFolder, true);
}

bool SkinBitmaps::load(const QString &skinFolder, bool plainOnly)
{
    FreeSkinBitmaps();
    // Each file is opened once: its header counts towards the budget, then, one file at a
    // time, the rest is read and decoded. Unbuffered: a buffered file holds a read-ahead
    // buffer many times the size of most bitmaps, and all are open at once.
    std::vector<std::unique_ptr<QFile>> files(m_fileNames.size());
    std::vector<QByteArray> heads(m_fileNames.size());
    for (size_t i = 0; i < m_fileNames.size(); ++i) {
        files[i] = std::make_unique<QFile>(
            pathIgnoringCase(skinFolder + u'/' + QLatin1String(m_fileNames[i])));
        if (files[i]->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            heads[i] = files[i]->read(HeadSize);
        else
            files[i].reset();
    }
    if (const SkinPixels pixels = skinPixels(skinFolder, m_fileNames, heads);
        pixels.total > SkinPixelBudget) {
        if (!plainOnly) {
            qCWarning(lcSkinBitmaps) << "skin too large:" << skinFolder << pixels.total
                                     << "pixels, largest" << pixels.largestFile;
        }
        m_failedFile = pixels.largestFile;
        return false;
    }
    m_images.resize(m_fileNames.size());
    for (size_t i = 0; i < m_fileNames.size(); ++i) {
        const QString name = QString::fromLatin1(m_fileNames[i]);
        if (files[i]) {
            const QByteArray data = heads[i] + files[i]->readAll();
            m_images[i] = plainOnly ? decodePlainSkinBitmap(data) : decodeSkinBitmap(data);
        }
        files[i].reset();
        if (m_images[i].isNull()) {
            if (!plainOnly)
                qCWarning(lcSkinBitmaps) << "skin bitmap missing or damaged:" << skinFolder << name;
            FreeSkinBitmaps();
            m_failedFile = name;
            return false;
        }
    }
    m_loaded = true;
    return true;
}

void SkinBitmaps::FreeSkinBitmaps()
{
    m_images.clear();
    m_failedFile.clear();
    m_loaded = false;
}

} // namespace zorvy
