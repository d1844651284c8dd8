#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

namespace zorvy {

/// The X server drops masks above about 32,900 rectangles and takes seconds well before that;
/// a shape that needs more stays rectangular.
inline constexpr int MaxShapeRects = 30000;

/// A window's transparent shape: every pixel of the background except those of the key colour.
class SkinShape
{
public:
    SkinShape() = default;
    /// Shapes background by the colour of its pixel at key. A key outside the image matches no
    /// pixel; a shape of more than maxRects rectangles is refused (logged) and stays the
    /// full rectangle.
    SkinShape(const QImage &background, QPoint key, int maxRects = MaxShapeRects);

    /// The region for QWidget::setMask(); the full rectangle when not shaped.
    const QRegion &region() const { return m_region; }
    /// Whether key-colour pixels were cut away (false when none matched or when refused).
    bool isShaped() const { return m_shaped; }
    bool isRefused() const { return m_refused; }
    /// Whether the point lies on the shape. Looks at the pixel, not the region: a region of
    /// many rectangles is slow to test on every pointer move.
    bool contains(QPoint point) const;

private:
    QImage m_background;
    QRgb m_key = 0;
    QRegion m_region;
    bool m_shaped = false;
    bool m_refused = false;
};

/// The shape's region alone: the background's rectangle less every run of key-colour pixels.
QRegion skinRegion(const QImage &background, QPoint key, int maxRects = MaxShapeRects);

} // namespace zorvy
