#pragma once

#include "skin/SkinRegion.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace zorvy {

class SkinLayout;

/// A borderless window whose whole face is its skin. The face is kept in an image: every
/// drawing operation paints there and then shows the rectangle it touched, and the paint event
/// only copies the image. A press on an element goes to the window's HitElement; a press on any
/// other point of the face drags the window.
class SkinnedWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SkinnedWindow(QWidget *parent = nullptr);

    /// The face as last drawn; tests read pixels here.
    const QImage &canvas() const { return m_canvas; }
    const SkinShape &shape() const { return m_shape; }
    /// Whether the point lies on the window's shape (a hole takes no clicks).
    bool onFace(QPoint point) const;

    /// Tests the point (window coordinates) against the window's elements in table order and,
    /// with perform set, carries out the action of every element under it. True when at least
    /// one element lies there.
    virtual bool HitElement(int x, int y, bool perform) = 0;

Q_SIGNALS:
    /// The window has moved; windows docked to it follow.
    void moved(QPoint topLeft);

protected:
    /// Gives the window and its face the size of its background bitmap.
    void setFaceSize(QSize size);
    /// Shows a rectangle of the face that has just been drawn.
    void showFace(const QRect &rect);
    /// Draws source (all of image when null) with its top-left corner at at, opaquely.
    void drawOnFace(QPoint at, const QImage &image, const QRect &source = QRect());
    /// The shaping step of the three windows: reads "Enabled", "X" and "Y" of the
    /// transparency section and cuts the key colour of background out of the window.
    void shapeFromLayout(
        const SkinLayout &layout, const QString &section, const QImage &background);

    /// A press of any button on an element. The default runs HitElement with Perform set.
    virtual void FormMouseDown(Qt::MouseButton button, QPoint point);
    /// A docked window answers false and cannot be dragged by itself.
    virtual bool mayDrag() const { return true; }
    /// The pointer moved over a point that is no element (the docking steps hook in here).
    virtual void freePointHovered(QPoint point) { Q_UNUSED(point) }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

    QImage m_canvas; // the face; every draw goes here first

private:
    SkinShape m_shape;
    bool m_shaped = false;
    std::optional<QPoint> m_dragOffset; // pointer to window corner, while moving by hand
};

} // namespace zorvy
