#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace zorvy {

/// The largest whole-number scale the Size menu offers.
inline constexpr int MaxFaceScale = 3;

/// Auto's scale: the screen's device pixel ratio rounded to the nearest whole number, halves
/// upwards (1.25 gives 1, 1.5 gives 2), never below 1 nor above MaxFaceScale.
inline int autoFaceScale(double devicePixelRatio)
{
    if (!(devicePixelRatio >= 1.0)) // also NaN
        return 1;
    return std::clamp(int(std::floor(devicePixelRatio + 0.5)), 1, MaxFaceScale);
}

/// A stored Size setting as the program takes it: 0 (Auto) to MaxFaceScale, Auto for any other.
inline int scaleSettingOf(int stored)
{
    return stored >= 0 && stored <= MaxFaceScale ? stored : 0;
}

/// The scale a window uses: setting 1 to MaxFaceScale as chosen, anything else (0) Auto.
inline int faceScaleFor(int setting, double devicePixelRatio)
{
    return setting >= 1 && setting <= MaxFaceScale ? setting : autoFaceScale(devicePixelRatio);
}

/// How a skinned window's face (skin pixels) lies on its widget: every skin pixel is a block of
/// n × n device pixels, and a widget (logical) pixel is ratio device pixels, which need not be
/// whole. Device pixels are counted from the widget's corner.
struct FaceScale
{
    int n = 1;
    double ratio = 1.0;

    /// The face's size on the device.
    QSize deviceSize(QSize face) const { return face * n; }
    /// The smallest widget size whose device pixels hold the whole face.
    QSize widgetSize(QSize face) const
    {
        return QSize(ceilDiv(face.width() * n), ceilDiv(face.height() * n));
    }
    /// The device pixels of a rectangle of the face.
    QRect faceToDevice(const QRect &face) const
    {
        return QRect(face.topLeft() * n, face.size() * n);
    }
    /// The widget pixels that cover the device pixels of a rectangle of the face.
    QRect faceToWidget(const QRect &face) const
    {
        if (face.isEmpty())
            return QRect(face.topLeft() * n, QSize(0, 0));
        const QRect device = faceToDevice(face);
        const int left = floorDiv(device.left());
        const int top = floorDiv(device.top());
        return QRect(left, top, ceilDiv(device.left() + device.width()) - left,
            ceilDiv(device.top() + device.height()) - top);
    }
    /// A region of the face (the window's shape) on the widget: each edge of its rectangles
    /// goes to the nearest widget pixel, which keeps them apart and in their bands; exact where
    /// the ratio is 1.
    QRegion faceToWidget(const QRegion &face) const
    {
        QList<QRect> rects;
        rects.reserve(face.rectCount());
        for (const QRect &rect : face) {
            const QRect device = faceToDevice(rect);
            const QPoint topLeft(roundDiv(device.left()), roundDiv(device.top()));
            const QPoint end(
                roundDiv(device.left() + device.width()), roundDiv(device.top() + device.height()));
            if (end.x() > topLeft.x() && end.y() > topLeft.y())
                rects.append(QRect(topLeft, end - QPoint(1, 1)));
        }
        QRegion widget;
        widget.setRects(rects.constData(), int(rects.size()));
        return widget;
    }
    /// The device pixels that a rectangle of the widget covers, whole pixels outward.
    QRect widgetToDevice(const QRect &widget) const
    {
        const int left = int(std::floor(widget.left() * ratio));
        const int top = int(std::floor(widget.top() * ratio));
        return QRect(left, top, int(std::ceil((widget.left() + widget.width()) * ratio)) - left,
            int(std::ceil((widget.top() + widget.height()) * ratio)) - top);
    }
    /// The face pixel under a point of the widget (a pointer's position is fractional where
    /// the ratio is).
    QPoint widgetToFace(QPointF widget) const
    {
        // The pointer's device pixel: its position times the ratio, a hair's rounding error
        // forgiven so that a device pixel divided and multiplied back stays itself.
        const auto devicePixel
            = [this](double logical) { return int(std::floor(logical * ratio + 1e-6)); };
        return QPoint(floorBy(devicePixel(widget.x()), n), floorBy(devicePixel(widget.y()), n));
    }

private:
    static int floorBy(int value, int divisor)
    {
        return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
    }
    int roundDiv(int device) const { return int(std::floor(device / ratio + 0.5)); }
    int floorDiv(int device) const { return int(std::floor(device / ratio + 1e-9)); }
    int ceilDiv(int device) const { return int(std::ceil(device / ratio - 1e-9)); }
};

} // namespace zorvy
