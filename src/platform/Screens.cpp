/*
 * Keeps a window's position visible. keptOnScreens returns the position unchanged when the window
 * overlaps any screen rectangle. Otherwise it finds the screen with the smallest squared distance,
 * built from the gaps along each axis, and clamps the position into that screen. screenAreas gives
 * it the available geometry of each screen Qt reports.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace zorvy {

namespace {

// How far apart two rectangles are along one axis; 0 when they overlap there.
qint64 gap(int aStart, int aEnd, int bStart, int bEnd)
{
    // Example: a spans 0..9 and b spans 20..29, so the gap is 20 - 9 = 11. The subtraction is done
    // in qint64.
    if (aEnd < bStart)
        return qint64(bStart) - aEnd;
    if (bEnd < aStart)
        return qint64(aStart) - bEnd;
    return 0;
}

} // namespace

QPoint keptOnScreens(QPoint topLeft, QSize size, const QList<QRect> &screens)
{
    // An empty size becomes 1×1, so a zero-sized window can still intersect a screen and have a
    // position.
    const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
    const QRect *nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (screen.intersects(window))
            return topLeft;
        const qint64 dx = gap(window.left(), window.right(), screen.left(), screen.right());
        const qint64 dy = gap(window.top(), window.bottom(), screen.top(), screen.bottom());
        // Comparing squared distances needs no square root. The strict < keeps the earlier screen
        // on a tie.
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return topLeft;
    // A window larger than the screen keeps its top-left corner on it.
    const int x = std::max(nearest->left(),
        std::min(topLeft.x(), nearest->left() + nearest->width() - window.width()));
    // Example: a screen with top 0 and height 1080 and a window of height 200 at y 1500 gives
    // min(1500, 880) = 880. The same window with height 1200 gives min(1500, -120) = -120, and
    // max(0, -120) = 0.
    const int y = std::max(nearest->top(),
        std::min(topLeft.y(), nearest->top() + nearest->height() - window.height()));
    return QPoint(x, y);
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace zorvy
