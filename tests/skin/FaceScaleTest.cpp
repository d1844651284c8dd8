// The arithmetic between skin pixels, widget pixels and device pixels.
#include "skin/FaceScale.h"

#include <QTest>

using namespace zorvy;

class FaceScaleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void autoRoundsTheRatio_data();
    void autoRoundsTheRatio();
    void storedSettings();
    void mappingsAgree_data();
    void mappingsAgree();
    void shapeIsScaledExactlyAtRatioOne();
};

void FaceScaleTest::autoRoundsTheRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("n");

    const struct
    {
        double ratio;
        int n;
    } cases[] = {{1.0, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2}, {1.75, 2}, {2.0, 2}, {2.5, 3}, {3.0, 3},
        {4.0, 3}, {0.75, 1}, {0.5, 1}, {0.0, 1}, {qQNaN(), 1}};
    for (const auto &c : cases)
        QTest::addRow("%g", c.ratio) << c.ratio << c.n;
}

void FaceScaleTest::autoRoundsTheRatio()
{
    QFETCH(double, ratio);
    QFETCH(int, n);
    QCOMPARE(autoFaceScale(ratio), n);
    QCOMPARE(faceScaleFor(0, ratio), n);
    // A chosen size stands whatever the screen.
    QCOMPARE(faceScaleFor(3, ratio), 3);
    QCOMPARE(faceScaleFor(1, ratio), 1);
}

void FaceScaleTest::storedSettings()
{
    const struct
    {
        int stored;
        int taken;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {100, 0}};
    for (const auto &c : cases)
        QCOMPARE(scaleSettingOf(c.stored), c.taken);
}

void FaceScaleTest::mappingsAgree_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("ratio");

    QTest::newRow("1 at 1") << 1 << 1.0;
    QTest::newRow("2 at 1") << 2 << 1.0;
    QTest::newRow("3 at 1") << 3 << 1.0;
    QTest::newRow("1 at 1.25") << 1 << 1.25;
    QTest::newRow("2 at 1.5") << 2 << 1.5;
    QTest::newRow("2 at 1.75") << 2 << 1.75;
    QTest::newRow("2 at 2") << 2 << 2.0;
    QTest::newRow("3 at 3") << 3 << 3.0;
    QTest::newRow("3 at 1") << 3 << 1.0;
}

// For every device pixel of a face: the widget point that holds it maps back to the face
// pixel it shows; a face rectangle's widget rectangle covers all its device pixels and the
// widget size holds the whole face.
void FaceScaleTest::mappingsAgree()
{
    QFETCH(int, n);
    QFETCH(double, ratio);
    const FaceScale scale {n, ratio};
    const QSize face(35, 15);
    QCOMPARE(scale.deviceSize(face), face * n);
    const QSize widget = scale.widgetSize(face);
    QVERIFY(widget.width() * ratio >= face.width() * n);
    QVERIFY((widget.width() - 1) * ratio < face.width() * n);
    QVERIFY(widget.height() * ratio >= face.height() * n);

    for (int y = 0; y < face.height() * n; ++y) {
        for (int x = 0; x < face.width() * n; ++x) {
            // The pointer at the device pixel's corner, as the system reports it.
            const QPointF pointer(x / ratio, y / ratio);
            QCOMPARE(scale.widgetToFace(pointer), QPoint(x / n, y / n));
        }
    }
    const QRect box(3, 4, 7, 5);
    const QRect onWidget = scale.faceToWidget(box);
    const QRect device = scale.widgetToDevice(onWidget);
    QVERIFY(device.contains(scale.faceToDevice(box)));
    // No more than one device pixel past the box on each side.
    QVERIFY(device.adjusted(1, 1, -1, -1).width() <= box.width() * n);
    QVERIFY(onWidget.left() * ratio <= box.left() * n);
}

void FaceScaleTest::shapeIsScaledExactlyAtRatioOne()
{
    QRegion shape(0, 0, 10, 10);
    shape -= QRegion(0, 0, 2, 1);
    shape -= QRegion(8, 9, 2, 1);
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(FaceScale({n, 1.0}).faceToWidget(shape), QTransform::fromScale(n, n).map(shape));
    // At a fractional ratio the shape still covers the face's inside and stays in its box.
    const QRegion fractional = FaceScale({2, 1.5}).faceToWidget(shape);
    QVERIFY(fractional.contains(QRect(2, 2, 8, 8)));
    QVERIFY(QRegion(0, 0, 14, 14).contains(fractional.boundingRect()));
    QVERIFY(!fractional.contains(QPoint(0, 0)));
}

QTEST_APPLESS_MAIN(FaceScaleTest)
#include "FaceScaleTest.moc"
