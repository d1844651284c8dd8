#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zorvy {

/// Where a window of this size at topLeft should go so that it can be seen: unchanged while
/// it overlaps one of the screens, else moved onto the nearest screen (as far inside it as
/// its size allows). Unchanged when there are no screens.
QPoint keptOnScreens(QPoint topLeft, QSize size, const QList<QRect> &screens);

/// The available geometries of the screens the program sees.
QList<QRect> screenAreas();

} // namespace zorvy
