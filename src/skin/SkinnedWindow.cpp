#include "skin/SkinnedWindow.h"

#include "platform/Application.h"
#include "skin/SkinLayout.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>

#include <cstring>
#include <span>
#include <utility>

Q_LOGGING_CATEGORY(lcSkinnedWindow, "zorvy.skin.window")

namespace zorvy {

namespace {

// The entry of a section in one of the window's tables of defaults.
template<typename Section>
const Section *findSection(std::span<const Section> table, const QString &name)
{
    for (const Section &section : table) {
        if (name == QLatin1String(section.name))
            return &section;
    }
    return nullptr;
}

// Copies source of from onto to with its corner at at, clipped as a painter clips: to from,
// then to to. Both images are of one 32-bit format.
void copyRows(QImage &to, QPoint at, const QImage &from, const QRect &source)
{
    const QRect inImage = source & from.rect();
    const QPoint shifted = at + (inImage.topLeft() - source.topLeft());
    const QRect target = QRect(shifted, inImage.size()) & to.rect();
    const QPoint origin = inImage.topLeft() + (target.topLeft() - shifted);
    const size_t rowBytes = size_t(target.width()) * 4;
    for (int row = 0; row < target.height(); ++row) {
        std::memcpy(to.scanLine(target.top() + row) + size_t(target.left()) * 4,
            from.constScanLine(origin.y() + row) + size_t(origin.x()) * 4, rowBytes);
    }
}

} // namespace

SkinnedWindow::SkinnedWindow(const skinfiles::WindowSkin &skin, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_skin(skin)
    , m_bitmaps(skin.bitmaps)
{
    // The face is always painted whole from the canvas: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Hovering runs the hit test too, as the docking steps need it.
    setMouseTracking(true);
    // Keys reach the window itself: it has no child widgets to take the focus.
    setFocusPolicy(Qt::StrongFocus);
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
    faceChanged(m_canvas.rect());
}

void SkinnedWindow::showFace(const QRect &rect)
{
    faceChanged(rect);
    if (m_heldBack)
        *m_heldBack += rect;
    else
        update(rect);
}

void SkinnedWindow::showNow(const std::function<void()> &draw)
{
    m_heldBack = QRegion();
    draw();
    const QRegion drawn = *std::exchange(m_heldBack, std::nullopt);
    if (!drawn.isEmpty() && !flushNow(drawn))
        repaint(drawn);
}

bool SkinnedWindow::flushNow(const QRegion &faceRegion)
{
    // At the meter's rate the repaint machinery (dirty regions, a paint event, the flush's
    // bookkeeping) costs more than the copy: where the window's backing store is a 32-bit image
    // at the face's scale, the drawn rows go straight there and to the screen. Anything the
    // machinery still owes is painted from the same face at the event loop's next pass.
    QBackingStore *store = backingStore();
    QWindow *handle = windowHandle();
    if (!store || !handle || !handle->isExposed() || store->size() != size()
        || faceToWidget(m_canvas.rect()) != m_canvas.rect()
        || m_canvas.format() != QImage::Format_RGB32)
        return false;
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *target = static_cast<QImage *>(device);
    const QImage::Format format = target->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied)
        || target->devicePixelRatio() != 1.0 || target->size() != size())
        return false;
    store->beginPaint(faceRegion);
    for (const QRect &rect : faceRegion)
        copyRows(*target, rect.topLeft(), m_canvas, rect);
    store->endPaint();
    store->flush(faceRegion, handle);
    return true;
}

void SkinnedWindow::drawOnFace(QPoint at, const QImage &image, const QRect &source)
{
    const QRect from = source.isNull() ? image.rect() : source;
    if (from.isEmpty() || m_canvas.isNull() || m_faceAsleep)
        return;
    if (image.format() == m_canvas.format() && image.depth() == 32) {
        // An opaque copy between images of one format is a copy of rows; a painter for it
        // costs more than the copy at the meter's rate.
        copyRows(m_canvas, at, image, from);
    } else {
        QPainter painter(&m_canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, image, from);
    }
    showFace(QRect(at, from.size()));
}

bool SkinnedWindow::loadSkinBitmaps(const QString &skinFolder)
{
    if (!m_bitmaps.LoadSkinBitmaps(skinFolder))
        return false;
    setFaceSize(background().size());
    return true;
}

void SkinnedWindow::adoptSkinBitmaps(SkinBitmaps &&bitmaps)
{
    m_bitmaps = std::move(bitmaps);
    setFaceSize(background().size());
}

void SkinnedWindow::FreeSkinBitmaps()
{
    m_bitmaps.FreeSkinBitmaps();
}

bool SkinnedWindow::replaceSkinBitmaps(const QString &skinFolder)
{
    SkinBitmaps fresh(m_skin.bitmaps);
    if (!fresh.LoadSkinBitmaps(skinFolder)) {
        m_failedReload = fresh.failedFile();
        return false;
    }
    m_failedReload.clear();
    adoptSkinBitmaps(std::move(fresh));
    return true;
}

void SkinnedWindow::reshape()
{
    m_shape = SkinShape();
    m_shaped = false;
    clearMask();
    ApplySkinRegion();
}

bool SkinnedWindow::reloadSkin(const QString &skinFolder)
{
    if (!replaceSkinBitmaps(skinFolder))
        return false;
    reshape();
    FormPaint();
    return true;
}

void SkinnedWindow::FormPaint()
{
    if (m_bitmaps.isLoaded())
        drawOnFace(QPoint(0, 0), background());
}

const SkinLayout &SkinnedWindow::layout() const
{
    // Before the layout is opened every value reads as its default.
    static const SkinLayout noFile;
    const SkinLayout *file = layoutFile();
    return file ? *file : noFile;
}

QPoint SkinnedWindow::origin(const QString &section) const
{
    const skinfiles::ImageSection *defaults = findSection(m_skin.images, section);
    return QPoint(layout().ReadInteger(section, QStringLiteral("X1"), defaults ? defaults->x1 : 0),
        layout().ReadInteger(section, QStringLiteral("Y1"), defaults ? defaults->y1 : 0));
}

bool SkinnedWindow::HitElement(int x, int y, bool perform)
{
    const QPointer<SkinnedWindow> self(this);
    const std::span<const SkinElement> table = elements();
    bool hit = false;
    for (size_t i = 0; i < table.size(); ++i) {
        // A close frees the images that give the later boxes their size.
        if (!m_bitmaps.isLoaded())
            break;
        const SkinElement &element = table[i];
        if (!element.takesPresses())
            continue;
        const QRect box = elementBox(element);
        // The box's far edges belong to it, which QRect::contains would miss.
        if (x < box.left() || x > box.left() + box.width() - 1 || y < box.top()
            || y > box.top() + box.height() - 1)
            continue;
        hit = true;
        if (!perform)
            continue;
        performElement(int(i), QPoint(x, y));
        // A dialog's event loop may have closed and freed the window.
        if (!self)
            return hit;
    }
    return hit;
}

QRect SkinnedWindow::elementBox(const SkinElement &element) const
{
    if (!m_bitmaps.isLoaded())
        return QRect();
    const QString section = QLatin1String(element.section);
    switch (element.box) {
    case ElementBox::Image: {
        const QImage &boxImage = m_bitmaps.at(element.image);
        return QRect(
            origin(section), QSize(boxImage.width() * element.spread + 1, boxImage.height() + 1));
    }
    case ElementBox::TextRows: {
        const QRect first = textBox(section);
        return QRect(
            first.topLeft(), QSize(first.width() + 1, first.height() * element.spread + 1));
    }
    case ElementBox::Text:
        break;
    }
    return textBox(section);
}

bool SkinnedWindow::drawButton(int number)
{
    for (const SkinElement &element : elements()) {
        if (element.number != number || !element.isButton())
            continue;
        if (m_bitmaps.isLoaded())
            DrawButton(buttonFlag(number), QLatin1String(element.section),
                m_bitmaps.at(element.image), m_bitmaps.at(element.clearImage));
        return true;
    }
    return false;
}

QRect SkinnedWindow::textBox(const QString &section) const
{
    const skinfiles::TextSection none {nullptr, 0, 0, 0, 0};
    const skinfiles::TextSection *found = findSection(m_skin.texts, section);
    const skinfiles::TextSection &defaults = found ? *found : none;
    const SkinLayout &l = layout();
    const int x1 = l.ReadInteger(section, QStringLiteral("X1"), defaults.x1);
    const int y1 = l.ReadInteger(section, QStringLiteral("Y1"), defaults.y1);
    const int x2 = l.ReadInteger(section, QStringLiteral("X2"), defaults.x2);
    const int y2 = l.ReadInteger(section, QStringLiteral("Y2"), defaults.y2);
    // Right and bottom edges are excluded, as the layout's rectangles are.
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

QFont SkinnedWindow::textFont(const QString &section) const
{
    const SkinLayout &l = layout();
    QFont font(
        l.ReadString(section, QStringLiteral("Font"), QLatin1String(skinfiles::DefaultFont)));
    const int size = l.ReadInteger(section, QStringLiteral("Size"), skinfiles::DefaultSize);
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(-size); // a negative size gives the character height in pixels
    font.setBold(l.ReadBool(section, QStringLiteral("Bold"), skinfiles::DefaultBold));
    return font;
}

QColor SkinnedWindow::backgroundPixel(QPoint point) const
{
    if (!m_bitmaps.isLoaded())
        return QColor(Qt::white);
    const QImage &image = background();
    return image.valid(point) ? QColor(image.pixel(point)) : QColor(Qt::white);
}

void SkinnedWindow::drawText(
    const QRect &box, const QFont &font, const QString &text, const QColor &fill, const QColor &ink)
{
    if (box.isEmpty() || m_canvas.isNull() || m_faceAsleep)
        return;
    {
        QPainter painter(&m_canvas);
        painter.setClipRect(box);
        painter.fillRect(box, fill);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QPointF(box.left(), box.top() + painter.fontMetrics().ascent()), text);
    }
    showFace(box);
}

void SkinnedWindow::drawTextField(const QString &section, const QString &text)
{
    if (!m_bitmaps.isLoaded())
        return;
    const QRect box = textBox(section);
    if (box.isEmpty())
        return;
    drawText(box, textFont(section), text, backgroundPixel(box.topLeft()));
}

void SkinnedWindow::DrawButton(
    bool flag, const QString &section, const QImage &flagImage, const QImage &clearImage)
{
    drawOnFace(origin(section), flag ? flagImage : clearImage);
}

void SkinnedWindow::ApplySkinRegion()
{
    if (!m_bitmaps.isLoaded())
        return;
    const QString section = QLatin1String(m_skin.transparency);
    if (layout().ReadInteger(section, QStringLiteral("Enabled"), 0) != 1)
        return;
    const QPoint key(layout().ReadInteger(section, QStringLiteral("X"), 0),
        layout().ReadInteger(section, QStringLiteral("Y"), 0));
    m_shape = SkinShape(background(), key);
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

void SkinnedWindow::setFaceShown(bool shown)
{
    if (shown == faceShown())
        return;
    m_faceAsleep = !shown;
    faceShownChanged();
}

void SkinnedWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const bool asleep = m_faceAsleep;
    setFaceShown(true);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
    else if (!asleep)
        return;
    if (m_bitmaps.isLoaded())
        FormPaint();
}

void SkinnedWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    setFaceShown(false);
}

void SkinnedWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Where the system keeps a minimized window mapped, no hide comes.
    if (isMinimized()) {
        setFaceShown(false);
    } else if (m_faceAsleep && isVisible()) {
        setFaceShown(true);
        if (m_bitmaps.isLoaded())
            FormPaint();
    }
}

void SkinnedWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void SkinnedWindow::paintEvent(QPaintEvent *event)
{
    // The meter's rows are painted some 23 times a second, and a painter costs more than the
    // copy: where the paint goes straight into a 32-bit image at the face's place and scale (the
    // window's backing store), the face's rows are copied there. The face is opaque, and an
    // opaque pixel has the same bytes with or without alpha, premultiplied or not.
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    if (device && device->devType() == QInternal::Image && offset.isNull() && !sharedPainter()) {
        auto *target = static_cast<QImage *>(device);
        const QImage::Format format = target->format();
        if ((format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                || format == QImage::Format_ARGB32_Premultiplied)
            && m_canvas.format() == QImage::Format_RGB32 && target->devicePixelRatio() == 1.0) {
            for (const QRect &rect : event->region())
                copyRows(*target, rect.topLeft(), m_canvas, rect);
            return;
        }
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void SkinnedWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = widgetToFace(event->position().toPoint());
    if (!onFace(point)) {
        event->ignore();
        return;
    }
    if (HitElement(point.x(), point.y(), false)) {
        FormMouseDown(event->button(), point);
        return;
    }
    if (event->button() == Qt::RightButton && m_menuHook) {
        m_menuHook(event->globalPosition().toPoint());
        return;
    }
    // Free points act as the caption: only the left button moves the window. The move starts
    // at the pointer's first motion: a window manager handed the move at the press takes it
    // late, and when the release of a quick click comes before that, the window stays glued
    // to the pointer with no button held.
    if (event->button() != Qt::LeftButton || !mayDrag())
        return;
    m_movePress = event->globalPosition().toPoint();
}

bool SkinnedWindow::startSystemMove()
{
    QWindow *handle = window()->windowHandle();
    return handle && handle->startSystemMove();
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_movePress) {
        const QPoint pressed = *m_movePress;
        m_movePress.reset();
        if ((event->buttons() & Qt::LeftButton) && !startSystemMove()) {
            // Without a window manager the system move is refused: follow the pointer by hand.
            m_dragOffset = pressed - pos();
        }
    }
    if (m_dragOffset) {
        if (event->buttons() & Qt::LeftButton) {
            move(event->globalPosition().toPoint() - *m_dragOffset);
            return;
        }
        m_dragOffset.reset();
    }
    const QPoint point = widgetToFace(event->position().toPoint());
    if (onFace(point) && mayDrag() && !HitElement(point.x(), point.y(), false))
        freePointHovered(point);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_movePress.reset();
        m_dragOffset.reset();
    }
}

void SkinnedWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_keyHook && m_keyHook(event->keyCombination())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinnedWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved(event->pos());
}

} // namespace zorvy
