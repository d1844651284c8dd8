#include "platform/AppIcon.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace zorvy;

// The scalable icon file is written as text beside the painted one; a point inside each of
// its shapes, taken from the SVG's own numbers, must show that shape's colour in the painting.
class AppIconTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void svgAgreesWithThePaintedMark();
    void iconOffersEverySizeAsPainted();
};

void AppIconTest::svgAgreesWithThePaintedMark()
{
    constexpr int Size = 64;
    const QImage image = appIconImage(Size);
    QXmlStreamReader svg(appIconSvg());
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QStringLiteral("svg"));
    const QStringList viewBox
        = svg.attributes().value(QStringLiteral("viewBox")).toString().split(u' ');
    QCOMPARE(viewBox.size(), 4);
    const double scale = Size / viewBox.at(2).toDouble();
    const auto number = [&svg](const char *name) {
        return svg.attributes().value(QLatin1String(name)).toDouble();
    };
    const auto colourAt = [&](double x, double y) {
        return QColor(image.pixel(int(x * scale), int(y * scale))).name();
    };

    QStringList shapes;
    while (svg.readNextStartElement()) {
        shapes.append(svg.name().toString());
        if (svg.name() == QStringLiteral("rect")) {
            // Near the left edge, half-way down: face only.
            QCOMPARE(colourAt(number("x") + 3, number("y") + number("height") / 2),
                svg.attributes().value(QStringLiteral("fill")).toString());
        } else if (svg.name() == QStringLiteral("path")) {
            // The middle of the first stroke, "M x0 y0 L x1 y1 ...".
            const QStringList d = svg.attributes()
                                      .value(QStringLiteral("d"))
                                      .toString()
                                      .replace(u'M', u' ')
                                      .replace(u'L', u' ')
                                      .split(u' ', Qt::SkipEmptyParts);
            QVERIFY(d.size() >= 4);
            QCOMPARE(colourAt((d.at(0).toDouble() + d.at(2).toDouble()) / 2,
                         (d.at(1).toDouble() + d.at(3).toDouble()) / 2),
                svg.attributes().value(QStringLiteral("stroke")).toString());
        } else if (svg.name() == QStringLiteral("ellipse")) {
            QCOMPARE(colourAt(number("cx"), number("cy")),
                svg.attributes().value(QStringLiteral("fill")).toString());
        }
        svg.skipCurrentElement();
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(shapes, (QStringList {"rect", "path", "ellipse"}));
    // Transparent around the rounded corners.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

// The window manager takes every size the icon lists, the tray the one it wants; each is the
// painted mark of that size, and nothing larger than the largest listed is drawn.
void AppIconTest::iconOffersEverySizeAsPainted()
{
    const QIcon icon = appIcon();
    const QList<QSize> sizes = icon.availableSizes();
    QCOMPARE(sizes,
        (QList<QSize> {
            {16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    for (const QSize &size : sizes) {
        const QImage drawn
            = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(drawn, appIconImage(size.width()));
    }
    QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
    QCOMPARE(icon.pixmap(QSize(512, 512)).size(), QSize(256, 256));
}

QTEST_MAIN(AppIconTest)
#include "AppIconTest.moc"
