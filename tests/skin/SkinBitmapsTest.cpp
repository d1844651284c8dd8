#include "support/TestSkin.h"

#include "skin/SkinBitmaps.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvy;

namespace {

QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void putU32(QByteArray &data, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xff);
}

// A side x side bitmap of 8-bit run-length data with a two-colour palette (index 0 blue,
// index 1 red) and the given runs.
QByteArray rle8Bitmap(int side, const QByteArray &runs)
{
    QByteArray data(62, '\0');
    data[0] = 'B';
    data[1] = 'M';
    putU32(data, 10, 62);
    putU32(data, 14, 40);
    putU32(data, 18, quint32(side));
    putU32(data, 22, quint32(side));
    data[26] = 1; // planes
    data[28] = 8; // bits per pixel
    putU32(data, 30, 1); // RLE8
    putU32(data, 46, 2); // colours used
    putU32(data, 54, 0x000000ff); // index 0: blue
    putU32(data, 58, 0x00ff0000); // index 1: red
    data.append(runs);
    putU32(data, 2, quint32(data.size()));
    return data;
}

// 2 x 2: bottom row index 1 (red), top row index 0 (blue).
QByteArray rle8Bitmap(bool withEnd)
{
    return rle8Bitmap(2,
        QByteArray::fromHex(withEnd ? "0201000002000000"
                                      "0001"
                                    : "0201000002000000"));
}

constexpr const char *ThreeFiles[] = {"main.bmp", "m_logo.bmp", "m_vu_2.bmp"};

} // namespace

class SkinBitmapsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First: the other cases write bitmaps with Qt's image writer, which loads the plugins.
    void loadsNoImagePlugin();
    void readsOnlyWholeBitmaps_data();
    void readsOnlyWholeBitmaps();
    void rleNeedsItsEndMark();
    void rlePixelsNeverWrittenAreIndexZero_data();
    void rlePixelsNeverWrittenAreIndexZero();
    void loadsEveryFileByName();
    void namesIgnoreCase();
    void anyBadFileFailsTheLoad_data();
    void anyBadFileFailsTheLoad();
    void plainBitmapsReadAsTheReaderReadsThem_data();
    void plainBitmapsReadAsTheReaderReadsThem();
};

void SkinBitmapsTest::readsOnlyWholeBitmaps_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("complete");

    QImage rgb(7, 5, QImage::Format_RGB888); // 21-byte rows, padded to 24
    rgb.fill(qRgb(1, 2, 3));
    const QByteArray whole = bmpBytes(rgb);
    QTest::newRow("24-bit") << whole << true;
    QTest::newRow("last byte cut") << whole.chopped(1) << false;
    QTest::newRow("half the rows") << whole.left(whole.size() - 2 * 24) << false;
    QTest::newRow("header only") << whole.left(54) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("not a bitmap at all, just some words in a file") << false;

    QByteArray badSignature = whole;
    badSignature[0] = 'P';
    QTest::newRow("signature") << badSignature << false;
    QByteArray farOffset = whole;
    putU32(farOffset, 10, quint32(whole.size() + 10));
    QTest::newRow("offset past the end") << farOffset << false;
    QByteArray hugeWidth = whole;
    putU32(hugeWidth, 18, 0x7fffffff);
    QTest::newRow("absurd width") << hugeWidth << false;
    QByteArray noPlanes = whole;
    noPlanes[26] = 0;
    QTest::newRow("no planes") << noPlanes << false;

    QImage topDown(3, 4, QImage::Format_RGB888);
    topDown.fill(Qt::green);
    QByteArray topDownBytes = bmpBytes(topDown);
    putU32(topDownBytes, 22, quint32(-4)); // a negative height stores the rows top-down
    QTest::newRow("top-down") << topDownBytes << true;
    QTest::newRow("top-down cut") << topDownBytes.chopped(4) << false;

    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 0));
    QTest::newRow("32-bit") << bmpBytes(argb) << true;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    rgb.save(&buffer, "PNG");
    QTest::newRow("png") << png << false;
}

void SkinBitmapsTest::readsOnlyWholeBitmaps()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, complete);
    QCOMPARE(bitmapFileComplete(data), complete);

    QTemporaryDir dir;
    QFile file(dir.filePath("x.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    const QImage image = readSkinBitmap(file.fileName());
    QCOMPARE(!image.isNull(), complete);
    if (complete) {
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    }
}

void SkinBitmapsTest::rleNeedsItsEndMark()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rle.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rle8Bitmap(true));
    file.close();
    const QImage image = readSkinBitmap(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(2, 2));
    QCOMPARE(image.pixel(0, 1), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 255));

    QVERIFY(!bitmapFileComplete(rle8Bitmap(false)));
}

void SkinBitmapsTest::rlePixelsNeverWrittenAreIndexZero_data()
{
    QTest::addColumn<QByteArray>("runs");
    QTest::newRow("end mark at once") << QByteArray::fromHex("0001");
    QTest::newRow("delta jump, one red pixel") << QByteArray::fromHex("00020510"
                                                                      "0101"
                                                                      "0001");
}

void SkinBitmapsTest::rlePixelsNeverWrittenAreIndexZero()
{
    // What the runs leave out must not show whatever the memory held: the same file always
    // draws the same pixels, those of palette index 0.
    QFETCH(QByteArray, runs);
    QTemporaryDir dir;
    const QString path = dir.filePath("rle.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rle8Bitmap(64, runs));
    file.close();
    const QImage image = readSkinBitmap(path);
    QCOMPARE(image.size(), QSize(64, 64));
    int red = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == qRgb(255, 0, 0))
                ++red;
            else
                QCOMPARE(pixel, qRgb(0, 0, 255));
        }
    }
    QCOMPARE(red, runs.size() > 2 ? 1 : 0);
}

void SkinBitmapsTest::loadsEveryFileByName()
{
    test::TestSkin skin;
    SkinBitmaps bitmaps(ThreeFiles);
    QVERIFY(bitmaps.LoadSkinBitmaps(skin.folder()));
    QVERIFY(bitmaps.isLoaded());
    for (int i = 0; i < 3; ++i) {
        const QString name = QLatin1String(ThreeFiles[i]);
        QCOMPARE(bitmaps.at(i).size(), skin.size(name));
        QCOMPARE(bitmaps.at(i).pixel(0, 0), skin.colour(name));
    }
    bitmaps.FreeSkinBitmaps();
    QVERIFY(!bitmaps.isLoaded());
}

void SkinBitmapsTest::namesIgnoreCase()
{
    // As a skin made on a system that ignores case in names may come.
    test::TestSkin skin;
    QVERIFY(QFile::rename(skin.path(QStringLiteral("main.bmp")), skin.path("MAIN.BMP")));
    QVERIFY(QFile::rename(skin.path(QStringLiteral("m_logo.bmp")), skin.path("M_Logo.Bmp")));
    SkinBitmaps bitmaps(ThreeFiles);
    QVERIFY(bitmaps.LoadSkinBitmaps(skin.folder()));
    QCOMPARE(bitmaps.at(0).pixel(0, 0), skin.colour(QStringLiteral("main.bmp")));
    QCOMPARE(bitmaps.at(1).pixel(0, 0), skin.colour(QStringLiteral("m_logo.bmp")));
}

void SkinBitmapsTest::plainBitmapsReadAsTheReaderReadsThem_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("plain");

    // Every pixel different, so that a swapped channel, row or column shows.
    const auto pattern = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 40 + 1, y * 30 + 2, (x + y) * 20 + 3));
        }
        return image;
    };
    // Widths 1 to 4 leave every row padding from 3 bytes to none.
    for (int width : {1, 2, 3, 4, 5}) {
        QTest::addRow("%d wide, bottom up", width) << bmpBytes(pattern(width, 3)) << true;
        QByteArray topDown = bmpBytes(pattern(width, 3).mirrored());
        putU32(topDown, 22, quint32(-3));
        QTest::addRow("%d wide, top down", width) << topDown << true;
    }
    // Pixel data that does not follow the header at once.
    QByteArray gap = bmpBytes(pattern(3, 2));
    gap.insert(54, QByteArray(10, '\x7f'));
    putU32(gap, 10, 64);
    putU32(gap, 2, quint32(gap.size()));
    QTest::newRow("gap before the pixels") << gap << true;

    // Qt's writer stores every image without a palette as 24 bits: 32 bits are made here.
    QByteArray rgb32 = bmpBytes(pattern(2, 2));
    rgb32.truncate(54);
    rgb32[28] = 32;
    rgb32.append(QByteArray::fromHex("0102037f"
                                     "04050680"
                                     "0708097f"
                                     "0a0b0c00"));
    putU32(rgb32, 2, quint32(rgb32.size()));
    putU32(rgb32, 34, 16);
    QTest::newRow("32-bit") << rgb32 << false;
    QTest::newRow("8-bit run lengths") << rle8Bitmap(true) << false;
    QTest::newRow("8-bit palette")
        << bmpBytes(pattern(4, 4).convertToFormat(QImage::Format_Indexed8)) << false;
    QTest::newRow("cut short") << bmpBytes(pattern(4, 4)).chopped(1) << false;
}

// A skin of plain 24-bit bitmaps reads the same with or without Qt's image reader; any other
// bitmap is left to the reader.
void SkinBitmapsTest::plainBitmapsReadAsTheReaderReadsThem()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, plain);
    QImage byReader;
    QVERIFY(byReader.loadFromData(data, "BMP") || !bitmapFileComplete(data));
    const QImage read = decodePlainSkinBitmap(data);
    QCOMPARE(!read.isNull(), plain);
    if (plain) {
        QCOMPARE(read.format(), QImage::Format_RGB32);
        QCOMPARE(read, byReader.convertToFormat(QImage::Format_RGB32));
    }
    if (bitmapFileComplete(data))
        QCOMPARE(decodeSkinBitmap(data), byReader.convertToFormat(QImage::Format_RGB32));

    test::TestSkin skin;
    QFile file(skin.path(QStringLiteral("m_logo.bmp")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();
    SkinBitmaps bitmaps(ThreeFiles);
    QCOMPARE(bitmaps.loadPlainSkinBitmaps(skin.folder()), plain);
    QCOMPARE(bitmaps.LoadSkinBitmaps(skin.folder()), bitmapFileComplete(data));
}

void SkinBitmapsTest::anyBadFileFailsTheLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // null: the file is removed

    QTest::newRow("first missing") << "main.bmp" << QByteArray();
    QTest::newRow("last missing") << "m_vu_2.bmp" << QByteArray();
    QTest::newRow("garbage") << "m_logo.bmp" << QByteArray("GIF89a garbage");
    QTest::newRow("empty file") << "m_logo.bmp" << QByteArray("");
    // 12 bytes of runs that claim 81 million pixels: beyond the whole skin's budget, refused
    // before anything is decoded.
    QTest::newRow("beyond the pixel budget")
        << "m_logo.bmp" << rle8Bitmap(9000, QByteArray::fromHex("0001"));
}

void SkinBitmapsTest::anyBadFileFailsTheLoad()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    test::TestSkin skin;
    if (content.isNull()) {
        skin.remove(file);
    } else {
        QFile out(skin.path(file));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }
    SkinBitmaps bitmaps(ThreeFiles);
    QVERIFY(!bitmaps.LoadSkinBitmaps(skin.folder()));
    QVERIFY(!bitmaps.isLoaded());
    QCOMPARE(bitmaps.failedFile(), file);
}

// The bitmaps are read by the built-in reader: asking the installed image plugins first would
// load every one of them into the player at its start.
void SkinBitmapsTest::loadsNoImagePlugin()
{
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats");
    if (plugins.entryList(QDir::Files).isEmpty())
        QSKIP("no image format plugin is installed");
    const auto mappedPlugins = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll().count("/imageformats/") : -1;
    };
    // Written by hand: Qt's image writer would load the plugins itself.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *name : ThreeFiles) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rle8Bitmap(true));
    }
    SkinBitmaps bitmaps(ThreeFiles);
    QVERIFY(bitmaps.LoadSkinBitmaps(folder.path()));
    QVERIFY(!readSkinBitmap(folder.filePath(QStringLiteral("main.bmp"))).isNull());
    QCOMPARE(mappedPlugins(), 0);
}

QTEST_MAIN(SkinBitmapsTest)
#include "SkinBitmapsTest.moc"
