#include "skin/SkinnedWindow.h"

#include "skin/SkinLayout.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

Q_LOGGING_CATEGORY(lcSkinnedWindow, "zorvy.skin.window")

namespace zorvy {

SkinnedWindow::SkinnedWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The face is always painted whole from the canvas: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Hovering runs the hit test too, as the docking steps need it.
    setMouseTracking(true);
}

bool SkinnedWindow::onFace(QPoint point) const
{
    return m_shaped ? m_shape.contains(point) : rect().contains(point);
}

void SkinnedWindow::setFaceSize(QSize size)
{
    setFixedSize(size);
    m_canvas = QImage(size, QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
}

void SkinnedWindow::showFace(const QRect &rect)
{
    update(rect);
}

void SkinnedWindow::drawOnFace(QPoint at, const QImage &image, const QRect &source)
{
    const QRect from = source.isNull() ? image.rect() : source;
    if (from.isEmpty() || m_canvas.isNull())
        return;
    {
        QPainter painter(&m_canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, image, from);
    }
    showFace(QRect(at, from.size()));
}

void SkinnedWindow::shapeFromLayout(
    const SkinLayout &layout, const QString &section, const QImage &background)
{
    if (layout.ReadInteger(section, QStringLiteral("Enabled"), 0) != 1)
        return;
    const QPoint key(layout.ReadInteger(section, QStringLiteral("X"), 0),
        layout.ReadInteger(section, QStringLiteral("Y"), 0));
    m_shape = SkinShape(background, key);
    m_shaped = m_shape.isShaped();
    if (!m_shaped)
        return; // no pixel matched, or too many rectangles: the window stays rectangular
    QRegion region = m_shape.region();
    // An empty mask means no mask at all to Qt; a pixel outside the window shows nothing.
    if (region.isEmpty())
        region = QRegion(-1, -1, 1, 1);
    setMask(region);
    qCDebug(lcSkinnedWindow) << section << "shape of" << region.rectCount() << "rectangles";
    if (isVisible()) {
        // On X11 a mask set on a shown window reaches the server only with the next flush.
        update();
        QGuiApplication::sync();
    }
}

void SkinnedWindow::FormMouseDown(Qt::MouseButton button, QPoint point)
{
    Q_UNUSED(button)
    HitElement(point.x(), point.y(), true);
}

void SkinnedWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void SkinnedWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (!onFace(point)) {
        event->ignore();
        return;
    }
    if (HitElement(point.x(), point.y(), false)) {
        FormMouseDown(event->button(), point);
        return;
    }
    // Free points act as the caption: only the left button moves the window.
    if (event->button() != Qt::LeftButton || !mayDrag())
        return;
    QWindow *handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // Without a window manager the system move is refused: follow the pointer by hand.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragOffset) {
        if (event->buttons() & Qt::LeftButton) {
            move(event->globalPosition().toPoint() - *m_dragOffset);
            return;
        }
        m_dragOffset.reset();
    }
    const QPoint point = event->position().toPoint();
    if (onFace(point) && mayDrag() && !HitElement(point.x(), point.y(), false))
        freePointHovered(point);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset.reset();
}

void SkinnedWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved(event->pos());
}

} // namespace zorvy
