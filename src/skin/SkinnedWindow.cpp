#include "skin/SkinnedWindow.h"

#include "platform/Application.h"
#include "platform/NativeWindow.h"
#include "skin/SkinAccessible.h"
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
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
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
    SkinAccessible::install();
}

bool SkinnedWindow::onFace(QPoint point) const
{
    return m_shaped ? m_shape.contains(point) : m_canvas.rect().contains(point);
}

void SkinnedWindow::setFaceSize(QSize size)
{
    m_canvas = QImage(size, QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
    applyWindowSize();
    faceChanged(m_canvas.rect());
}

void SkinnedWindow::showFace(const QRect &rect)
{
    present(rect);
    markShown(rect);
}

void SkinnedWindow::markShown(const QRect &faceRect)
{
    faceChanged(faceRect);
    if (m_heldBack)
        *m_heldBack += faceRect;
    else
        updateFace(faceRect);
}

void SkinnedWindow::showNow(const std::function<void()> &draw)
{
    m_heldBack = QRegion();
    draw();
    const QRegion drawn = *std::exchange(m_heldBack, std::nullopt);
    QRegion onWidget;
    for (const QRect &rect : drawn)
        onWidget += faceToWidget(rect);
    if (!onWidget.isEmpty() && !flushNow(onWidget))
        repaint(onWidget);
}

bool SkinnedWindow::flushNow(const QRegion &widgetRegion)
{
    // At the meter's rate the repaint machinery (dirty regions, a paint event, the flush's
    // bookkeeping) costs more than the copy: where the window's backing store is a 32-bit image,
    // the drawn pixels go straight there and to the screen. Anything the machinery still owes
    // is painted from the same face at the event loop's next pass.
    QBackingStore *store = backingStore();
    QWindow *handle = windowHandle();
    // The focus mark is painted over the face by the paint event, so it takes that way.
    if (!store || !handle || !handle->isExposed() || store->size() != size() || m_focus.shown())
        return false;
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image
        || !takesFaceCopy(*static_cast<QImage *>(device)))
        return false;
    store->beginPaint(widgetRegion);
    // The store may hand out another image for the paint.
    device = store->paintDevice();
    const bool copied = device && device->devType() == QInternal::Image
        && copyFaceTo(*static_cast<QImage *>(device), widgetRegion);
    store->endPaint();
    if (!copied)
        return false;
    store->flush(widgetRegion, handle);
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
    const std::span<const SkinElement> table = elements();
    for (size_t i = 0; i < table.size(); ++i) {
        const SkinElement &element = table[i];
        if (element.number != number || !element.isButton())
            continue;
        if (m_bitmaps.isLoaded())
            DrawButton(buttonFlag(number), QLatin1String(element.section),
                m_bitmaps.at(element.image), m_bitmaps.at(element.clearImage));
        elementChanged(int(i));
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
    if (!m_presented.isNull()) {
        // The same text in the same box, drawn at the scale: sharp letters, not big pixels.
        QPainter painter(&m_presented);
        painter.scale(m_scale.n, m_scale.n);
        painter.setClipRect(box);
        painter.fillRect(box, fill);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QPointF(box.left(), box.top() + painter.fontMetrics().ascent()), text);
    }
    markShown(box);
}

void SkinnedWindow::drawTextField(const QString &section, const QString &text)
{
    if (!m_bitmaps.isLoaded())
        return;
    const QRect box = textBox(section);
    if (box.isEmpty())
        return;
    drawText(box, textFont(section), text, backgroundPixel(box.topLeft()));
    if (!SkinAccessible::listening())
        return;
    const std::span<const SkinElement> table = elements();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind == ElementKind::Text && section == QLatin1String(table[i].section))
            elementChanged(int(i));
    }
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
    QRegion region = m_scale.faceToWidget(m_shape.region());
    // An empty mask means no mask at all to Qt; a pixel outside the window shows nothing.
    if (region.isEmpty())
        region = QRegion(-1, -1, 1, 1);
    setMask(region);
    fitDeviceShape();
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
    watchScreen();
    rescale();
    fitDeviceSize();
    fitDeviceShape();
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
    if (event->type() == QEvent::ScreenChangeInternal)
        rescale();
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
    // Where the paint goes straight into a 32-bit image at the window's corner (the window's
    // backing store), the face's pixels are copied there: a painter costs more than the copy
    // at the meter's rate.
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    if (device && device->devType() == QInternal::Image && offset.isNull() && !sharedPainter()
        && copyFaceTo(*static_cast<QImage *>(device), event->region())) {
        paintFocusMark();
        return;
    }
    // Elsewhere (a grab) the face is drawn with the device's own ratio, so that each of its
    // pixels is one device pixel.
    QImage view = presentedFace();
    view.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), view);
    painter.end();
    paintFocusMark();
}

bool SkinnedWindow::takesFaceCopy(const QImage &target) const
{
    // The face is opaque, and an opaque pixel has the same bytes with or without alpha,
    // premultiplied or not.
    const QImage::Format format = target.format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
               || format == QImage::Format_ARGB32_Premultiplied)
        && presentedFace().format() == QImage::Format_RGB32;
}

bool SkinnedWindow::copyFaceTo(QImage &target, const QRegion &widgetRegion) const
{
    if (!takesFaceCopy(target))
        return false;
    // Device pixel for device pixel, whatever the target's ratio.
    const QImage &face = presentedFace();
    const FaceScale onTarget {m_scale.n, target.devicePixelRatio()};
    for (const QRect &rect : widgetRegion) {
        const QRect pixels = onTarget.widgetToDevice(rect) & face.rect();
        copyRows(target, pixels.topLeft(), face, pixels);
    }
    return true;
}

// Over the copied face, never on the canvas: the face stays what the skin draws.
void SkinnedWindow::paintFocusMark()
{
    if (!m_focus.shown())
        return;
    QPainter painter(this);
    m_focus.paint(painter);
}

void SkinnedWindow::mousePressEvent(QMouseEvent *event)
{
    m_focus.pointerUsed();
    const QPoint point = widgetToFace(event->position());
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
    const QPoint point = widgetToFace(event->position());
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
    if (m_focus.keyPress(event->keyCombination())) {
        event->accept();
        return;
    }
    if (m_keyHook && m_keyHook(event->keyCombination())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SkinnedWindow::focusNextPrevChild(bool next)
{
    m_focus.move(next);
    return true;
}

// The elements as a screen reader and the keyboard reach them.

QRect SkinnedWindow::partBox(const SkinElement &element, int part) const
{
    const QRect box = elementBox(element);
    if (element.parts() <= 1 || box.isEmpty())
        return box;
    const int width = (box.width() - 1) / element.spread;
    const bool last = part == element.parts() - 1;
    return QRect(box.left() + part * width, box.top(), width + (last ? 1 : 0), box.height());
}

std::optional<SkinnedWindow::SliderValue> SkinnedWindow::sliderValue(int index, int part) const
{
    Q_UNUSED(index)
    Q_UNUSED(part)
    return std::nullopt;
}

void SkinnedWindow::setSliderValue(int index, int part, double value)
{
    Q_UNUSED(index)
    Q_UNUSED(part)
    Q_UNUSED(value)
}

bool SkinnedWindow::elementChecked(int index) const
{
    return buttonFlag(elements()[size_t(index)].number);
}

QString SkinnedWindow::elementText(int index) const
{
    Q_UNUSED(index)
    return QString();
}

std::vector<SkinnedWindow::ListRow> SkinnedWindow::listRows(int index) const
{
    Q_UNUSED(index)
    return {};
}

void SkinnedWindow::activateElement(int index, int part)
{
    const QRect box = partBox(elements()[size_t(index)], part);
    if (!box.isEmpty())
        performElement(index, box.center());
}

void SkinnedWindow::elementChanged(int index)
{
    SkinAccessible::elementChanged(*this, index);
}

void SkinnedWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fitDeviceSize();
    Q_EMIT moved(event->pos());
}

// Whole-number scaling.

void SkinnedWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitDeviceSize();
}

void SkinnedWindow::setScaleSetting(int setting)
{
    m_scaleSetting = setting;
    rescale();
}

void SkinnedWindow::rescale()
{
    const double ratio = devicePixelRatioF();
    const FaceScale next {faceScaleFor(m_scaleSetting, ratio), ratio};
    if (next.n == m_scale.n && next.ratio == m_scale.ratio)
        return;
    m_scale = next;
    if (m_canvas.isNull())
        return;
    applyWindowSize();
    if (m_bitmaps.isLoaded()) {
        reshape();
        // The texts are drawn at the scale, not copied from the canvas: draw them again.
        if (!m_faceAsleep)
            FormPaint();
    }
    update();
    Q_EMIT scaled();
}

void SkinnedWindow::applyWindowSize()
{
    // The smallest logical size that holds the face. Under a fractional ratio the face's device
    // size may lie between two logical sizes: the window may then take either, so that a window
    // manager, which holds it to these bounds, lets fitDeviceSize give it the exact size.
    const QSize widget = m_scale.widgetSize(m_canvas.size());
    const QSizeF exact = QSizeF(m_scale.deviceSize(m_canvas.size())) / m_scale.ratio;
    setMinimumSize(int(std::floor(exact.width())), int(std::floor(exact.height())));
    setMaximumSize(widget);
    resize(widget);
    if (m_scale.n > 1) {
        m_presented = QImage(m_scale.deviceSize(m_canvas.size()), QImage::Format_RGB32);
        present(m_canvas.rect());
    } else {
        m_presented = QImage();
    }
    fitDeviceSize();
}

void SkinnedWindow::fitDeviceSize()
{
    if (!isVisible() || m_canvas.isNull())
        return;
    const QSize device = m_scale.deviceSize(m_canvas.size());
    const double ratio = devicePixelRatioF();
    if (QSize(qRound(width() * ratio), qRound(height() * ratio)) != device)
        fitNativeWindowSize(*this, device);
}

void SkinnedWindow::fitDeviceShape()
{
    if (!isVisible() || !m_shaped || devicePixelRatioF() == 1.0)
        return;
    QList<QRect> rects;
    for (const QRect &rect : m_shape.region())
        rects.append(m_scale.faceToDevice(rect));
    QRegion device;
    device.setRects(rects.constData(), int(rects.size()));
    fitNativeWindowShape(*this, device);
}

void SkinnedWindow::present(const QRect &faceRect)
{
    if (m_presented.isNull())
        return;
    const QRect rect = faceRect & m_canvas.rect();
    const int n = m_scale.n;
    const size_t rowBytes = size_t(rect.width()) * size_t(n) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto *from
            = reinterpret_cast<const quint32 *>(m_canvas.constScanLine(y)) + rect.left();
        auto *first = reinterpret_cast<quint32 *>(m_presented.scanLine(y * n)) + rect.left() * n;
        for (int x = 0; x < rect.width(); ++x)
            std::fill_n(first + x * n, n, from[x]);
        for (int copy = 1; copy < n; ++copy)
            std::memcpy(
                m_presented.scanLine(y * n + copy) + size_t(rect.left() * n) * 4, first, rowBytes);
    }
}

void SkinnedWindow::updateFace(const QRect &faceRect)
{
    update(faceToWidget(faceRect));
}

void SkinnedWindow::watchScreen()
{
    QWindow *handle = windowHandle();
    if (m_watchingScreen || !handle)
        return;
    m_watchingScreen = true;
    // The ratio changes with the screen, or with the screen's resolution.
    const auto follow = [this](QScreen *screen) {
        if (!screen)
            return;
        for (auto change :
            {&QScreen::logicalDotsPerInchChanged, &QScreen::physicalDotsPerInchChanged})
            connect(screen, change, this, &SkinnedWindow::rescale, Qt::UniqueConnection);
    };
    follow(handle->screen());
    // Queued: as the signal comes, the widget may still report the old screen's ratio.
    connect(
        handle, &QWindow::screenChanged, this,
        [this, follow](QScreen *screen) {
            follow(screen);
            rescale();
        },
        Qt::QueuedConnection);
}

} // namespace zorvy
