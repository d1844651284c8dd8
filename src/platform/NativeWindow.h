#pragma once

#include <QSize>

class QRegion;
class QWidget;

namespace zorvy {

// Qt sizes and shapes a window in logical pixels and rounds their product with a fractional
// scale factor, so some device sizes (550 at 1.5) have no logical size at all, and a shape's
// edges land between device pixels. On an X server these give a shown top-level window its
// size and shape in device pixels; elsewhere nothing happens and Qt's own stand. Qt sets its
// rounded size again at every move of the window and its shape at every setMask: call these
// after each.

/// Gives the window exactly size device pixels.
void fitNativeWindowSize(QWidget &window, QSize size);
/// Gives the window exactly the device pixels of shape; an empty shape shows nothing.
void fitNativeWindowShape(QWidget &window, const QRegion &shape);

} // namespace zorvy
