#include "platform/AppIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <span>

namespace zorvy {

namespace {

// The mark on a 32-unit grid.
constexpr qreal Grid = 32;

constexpr QRectF Face(1, 1, 30, 30);
constexpr qreal FaceRadius = 6;
constexpr QRgb FaceColour = 0x1c2233;

constexpr QPointF Zed[] {{8, 8}, {24, 8}, {9, 24}, {19, 24}};
constexpr qreal ZedWidth = 4;
// The Z's corners come to a point (they need about 2.5). This is SVG's measure, the miter's
// length over the stroke's width; Qt's measures from the join point, half of it.
constexpr qreal ZedMiterRatio = 4;
constexpr QRgb ZedColour = 0xf5a623;

constexpr QPointF NoteCentre(24, 23);
constexpr qreal NoteRadiusX = 3.5;
constexpr qreal NoteRadiusY = 3.0;
constexpr QRgb NoteColour = 0x5fd3f3;

QByteArray number(qreal value)
{
    return QByteArray::number(value, 'g', 6);
}

QByteArray colour(QRgb rgb)
{
    return QColor(rgb).name().toLatin1();
}

constexpr int IconSizes[] {16, 22, 24, 32, 48, 64, 128, 256};
// Larger requests get this size, as they did from a fixed set of images.
constexpr int LargestSize = 256;

// Draws each size when asked instead of keeping all of them for the program's life: the
// window manager takes them once per window, the tray one.
class AppIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return QPixmap();
        QPixmap drawn = QPixmap::fromImage(appIconImage(std::min(side, LargestSize)));
        if (mode != QIcon::Normal && qApp) {
            // The style's disabled or selected look, as for icons given as pixmaps.
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated
                = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
            if (!generated.isNull())
                drawn = generated;
        }
        return drawn;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({size.width(), size.height(), LargestSize});
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : IconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine *clone() const override { return new AppIconEngine; }
    QString key() const override { return QStringLiteral("zorvy-mark"); }
};

} // namespace

QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Grid, size / Grid);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(FaceColour));
    painter.drawRoundedRect(Face, FaceRadius, FaceRadius);

    QPainterPath zed;
    zed.moveTo(Zed[0]);
    for (const QPointF &point : std::span(Zed).subspan(1))
        zed.lineTo(point);
    QPen stroke(QColor(ZedColour), ZedWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    stroke.setMiterLimit(ZedMiterRatio / 2);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(zed);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(NoteColour));
    painter.drawEllipse(NoteCentre, NoteRadiusX, NoteRadiusY);
    return image;
}

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
}

QByteArray appIconSvg()
{
    QByteArray path = "M" + number(Zed[0].x()) + ' ' + number(Zed[0].y());
    for (const QPointF &point : std::span(Zed).subspan(1))
        path += "L" + number(point.x()) + ' ' + number(point.y());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        + number(Grid) + "\" height=\"" + number(Grid) + "\" viewBox=\"0 0 " + number(Grid) + ' '
        + number(Grid) + "\">\n  <rect x=\"" + number(Face.x()) + "\" y=\"" + number(Face.y())
        + "\" width=\"" + number(Face.width()) + "\" height=\"" + number(Face.height()) + "\" rx=\""
        + number(FaceRadius) + "\" ry=\"" + number(FaceRadius) + "\" fill=\"" + colour(FaceColour)
        + "\"/>\n  <path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour(ZedColour)
        + "\" stroke-width=\"" + number(ZedWidth)
        + "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\" stroke-miterlimit=\""
        + number(ZedMiterRatio) + "\"/>\n  <ellipse cx=\"" + number(NoteCentre.x()) + "\" cy=\""
        + number(NoteCentre.y()) + "\" rx=\"" + number(NoteRadiusX) + "\" ry=\""
        + number(NoteRadiusY) + "\" fill=\"" + colour(NoteColour) + "\"/>\n</svg>\n";
}

} // namespace zorvy
