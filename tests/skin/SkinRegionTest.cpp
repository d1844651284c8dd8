/*
 * Checks SkinShape and skinRegion against regions worked out by hand. Each shape row draws a small
 * image from characters, names a key point, and lists the key-coloured rectangles to cut from the
 * image's full rectangle. shape() then requires the region, the free function, isShaped, isRefused
 * and the pixel test all to agree with that result. One test caps the rectangle count and checks
 * that a shape needing more falls back to the whole image. Another checks that colour alone, not
 * alpha, decides the key.
 */
#include "skin/SkinRegion.h"

#include <QTest>

using namespace zorvy;

namespace {

// '#' is the key colour, '.' and 'o' two others.
QImage imageFrom(const QStringList &rows)
{
    // Width comes from the first row and each row is indexed up to it. Any character other than
    // '#' or 'o' gives the third colour.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QChar c = rows[y][x];
            image.setPixel(x, y,
                c == u'#'       ? qRgb(255, 0, 255)
                    : c == u'o' ? qRgb(0, 0, 0)
                                : qRgb(20, 200, 20));
        }
    }
    return image;
}

// Pixels where x + y is odd are magenta. For 40×30 that is 600 of the 1,200 pixels, with 20 kept
// pixels in each of the 30 rows.
QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 255) : qRgb(1, 2, 3));
    }
    return image;
}

} // namespace

class SkinRegionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shape_data();
    void shape();
    void refusesTooManyRectangles();
    void keyIgnoresAlpha();
};

void SkinRegionTest::shape_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QPoint>("key");
    QTest::addColumn<QList<QRect>>("holes");

    // A key point off the image on either side leaves the image whole, so these rows expect no
    // holes.
    QTest::newRow("key pixel off the image")
        << QStringList {"##..", "...."} << QPoint(4, 0) << QList<QRect> {};
    QTest::newRow("key pixel at negative coordinates")
        << QStringList {"##..", "...."} << QPoint(-1, 0) << QList<QRect> {};
    QTest::newRow("colour found only at the key pixel")
        << QStringList {"....", ".#..", "...."} << QPoint(1, 1) << QList<QRect> {QRect(1, 1, 1, 1)};
    QTest::newRow("single pixels between others") << QStringList {
        "o#o.", ".o#o"} << QPoint(1, 0) << QList<QRect> {QRect(1, 0, 1, 1), QRect(2, 1, 1, 1)};
    QTest::newRow("left margin of one row") << QStringList {"........", "#####...", "........"}
                                            << QPoint(0, 1) << QList<QRect> {QRect(0, 1, 5, 1)};
    QTest::newRow("run up to the right edge")
        << QStringList {"..o###", "......"} << QPoint(5, 0) << QList<QRect> {QRect(3, 0, 3, 1)};
    QTest::newRow("run does not continue into the next row") << QStringList {"...##", "##...",
        "....."} << QPoint(0, 1) << QList<QRect> {QRect(3, 0, 2, 1), QRect(0, 1, 2, 1)};
    QTest::newRow("several runs and equal rows")
        << QStringList {"#..#.#", "#..#.#", "#..#.#", "......"} << QPoint(0, 0)
        << QList<QRect> {QRect(0, 0, 1, 3), QRect(3, 0, 1, 3), QRect(5, 0, 1, 3)};
    QTest::newRow("whole rows") << QStringList {"###", "...", "###"} << QPoint(2, 2)
                                << QList<QRect> {QRect(0, 0, 3, 1), QRect(0, 2, 3, 1)};
    QTest::newRow("all key colour")
        << QStringList {"###", "###"} << QPoint(1, 1) << QList<QRect> {QRect(0, 0, 3, 2)};
    // The key colour is whatever the key pixel holds. At (1, 0) that is '.', so both '.' pixels
    // become holes and the '#' pixels stay.
    QTest::newRow("key is the other colour") << QStringList {"#.", ".#"} << QPoint(1, 0)
                                             << QList<QRect> {QRect(1, 0, 1, 1), QRect(0, 1, 1, 1)};
}

void SkinRegionTest::shape()
{
    QFETCH(QStringList, rows);
    QFETCH(QPoint, key);
    QFETCH(QList<QRect>, holes);

    const QImage image = imageFrom(rows);
    // Starting from the whole image, an empty hole list means a full-rectangle, unshaped region.
    QRegion expected(image.rect());
    for (const QRect &hole : holes)
        expected -= hole;

    const SkinShape shape(image, key);
    QCOMPARE(shape.region(), expected);
    QCOMPARE(skinRegion(image, key), expected);
    QCOMPARE(shape.isShaped(), !holes.isEmpty());
    QVERIFY(!shape.isRefused());
    // The pixel test used for clicks agrees with the region everywhere, edges included.
    for (int y = -1; y <= image.height(); ++y) {
        // For a 4×2 image x runs from -1 to 4 and y from -1 to 2, so a ring just outside the image
        // must test false both ways.
        for (int x = -1; x <= image.width(); ++x)
            QCOMPARE(shape.contains(QPoint(x, y)), expected.contains(QPoint(x, y)));
    }
}

void SkinRegionTest::refusesTooManyRectangles()
{
    // A one-pixel checkerboard needs one rectangle per kept pixel.
    const QImage board = checkerboard(40, 30);
    // The third argument caps the rectangle count. Exactly 600 are needed, so a cap of 600 still
    // shapes the board and leaves the key pixel out.
    const SkinShape fits(board, QPoint(1, 0), 600);
    QVERIFY(fits.isShaped());
    QCOMPARE(fits.region().rectCount(), 600);
    QVERIFY(!fits.contains(QPoint(1, 0)));

    // One below the need refuses the shape: the region is the whole board and the key pixel counts
    // as inside again.
    const SkinShape refused(board, QPoint(1, 0), 599);
    QVERIFY(refused.isRefused());
    QVERIFY(!refused.isShaped());
    QCOMPARE(refused.region(), QRegion(board.rect()));
    QVERIFY(refused.contains(QPoint(1, 0)));

    // With no cap given, a 350×500 board needs 87,500 rectangles, and the default cap refuses it.
    QVERIFY(SkinShape(checkerboard(350, 500), QPoint(1, 0)).isRefused());
}

void SkinRegionTest::keyIgnoresAlpha()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(9, 9, 9, 255));
    image.setPixel(1, 0, qRgba(9, 9, 9, 0));
    image.setPixel(2, 0, qRgba(1, 1, 1, 255));
    // Pixels 0 and 1 share RGB 9,9,9 and differ only in alpha, so both are cut and only pixel 2
    // remains.
    QCOMPARE(skinRegion(image, QPoint(0, 0)), QRegion(2, 0, 1, 1));
}

QTEST_MAIN(SkinRegionTest)
#include "SkinRegionTest.moc"
