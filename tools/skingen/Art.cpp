/*
 * Paints the skin artwork for a themed window as QImages. windowBody builds the keyed window
 * silhouette with its body and title strip. paintPanel, paintGroove and paintText then draw onto
 * that background in place. The control functions each copy a rectangle of the finished background
 * and paint one state of a button, switch, logo, diode, meter, gauge or slider over it, so the
 * background must be complete before any control is cut from it. Colours, corner sizes and button
 * radius all come from the Theme.
 */
#include "Art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zorvy::skingen {

namespace {

// Rounded themes get a rounded rectangle; any other shape becomes an octagon with each corner cut
// `corner` pixels along both edges, e.g. rect 0..100 wide with corner 4 runs its top edge from x 4
// to 96.
QPainterPath shapePath(const Theme &theme, const QRectF &rect, qreal corner)
{
    QPainterPath path;
    if (theme.shape == WindowShape::Rounded) {
        path.addRoundedRect(rect, corner, corner);
        return path;
    }
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.addPolygon(QPolygonF({QPointF(l + corner, t), QPointF(r - corner, t),
        QPointF(r, t + corner), QPointF(r, b - corner), QPointF(r - corner, b),
        QPointF(l + corner, b), QPointF(l, b - corner), QPointF(l, t + corner)}));
    path.closeSubpath();
    return path;
}

// The gradient runs from the rect's top edge to its bottom edge, so the rect must be in the same
// coordinates as the area it fills.
QLinearGradient vertical(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Linear blend per channel, with t 0 giving a and 1 giving b; the result is built from RGB only
// and is always opaque.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A negative buttonRadius means a pill shape, e.g. a 20-pixel button has outer height 19 and so
// radius 9.5.
qreal buttonRadius(const Theme &theme, const QRectF &rect)
{
    return theme.buttonRadius < 0 ? rect.height() / 2 : theme.buttonRadius;
}

// The face of a button without its content; returns the box for the content.
QRectF paintFace(QPainter &painter, const Theme &theme, QSize size, Face face)
{
    // The half-pixel inset puts the 1-pixel outline on pixel centres, e.g. a 20x20 button outlines
    // 0.5..19.5.
    const QRectF outer(0.5, 0.5, size.width() - 1, size.height() - 1);
    const qreal radius = buttonRadius(theme, outer);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled faces are flat, with edge and fill pulled halfway toward the body colour.
    if (face == Face::Disabled) {
        painter.setPen(QPen(mix(theme.buttonEdge, theme.bodyBottom, 0.5), 1));
        painter.setBrush(mix(theme.buttonBottom, theme.bodyBottom, 0.5));
        painter.drawRoundedRect(outer, radius, radius);
        return outer.adjusted(1, 1, -1, -1);
    }
    if (face == Face::Raised) {
        painter.setPen(QPen(theme.buttonEdge, 1));
        painter.setBrush(vertical(outer, theme.buttonTop, theme.buttonBottom));
        painter.drawRoundedRect(outer, radius, radius);
        painter.setPen(QPen(withAlpha(theme.bodyHighlight, 150), 1));
        // The highlight stops `radius` pixels (at least 2) from each side so it stays inside the
        // rounded corners.
        const qreal inset = std::max<qreal>(radius, 2);
        painter.drawLine(QPointF(inset, 1.5), QPointF(size.width() - inset, 1.5));
        return outer.adjusted(1, 1, -1, -1);
    }
    painter.setPen(QPen(theme.pressedEdge, 1));
    painter.setBrush(vertical(outer, theme.pressedTop, theme.pressedBottom));
    painter.drawRoundedRect(outer, radius, radius);
    // A dark line under the top edge reads as an inner shadow on the pressed face.
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    const qreal inset = std::max<qreal>(radius, 2);
    painter.drawLine(QPointF(inset, 1.5), QPointF(size.width() - inset, 1.5));
    // A lit strip along the bottom says "on" even where the icon is small.
    const qreal stripWidth = std::max<qreal>(6, size.width() * 0.4);
    const QRectF strip((size.width() - stripWidth) / 2, size.height() - 3.5, stripWidth, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.accent);
    painter.drawRoundedRect(strip, 0.75, 0.75);
    // Same height as the raised content box but one pixel lower, so content seems pushed in.
    return outer.adjusted(1, 2, -1, 0);
}

void paintContent(QPainter &painter, const QRectF &box, const Icon &icon, const QString &label,
    const QColor &colour)
{
    // save and restore keep the caller's pen and font unchanged after the content is drawn.
    painter.save();
    painter.setPen(Qt::NoPen);
    if (label.isEmpty()) {
        // Small buttons give the icon nearly all their room.
        const qreal room = std::min(box.width(), box.height());
        const qreal side = std::max<qreal>(8, room - (room < 18 ? 3 : 6));
        icon(painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
            colour);
        painter.restore();
        return;
    }
    // With a label the icon is box height less 7 (at least 8), 4 pixels in from the left; without
    // an icon its width drops to zero, so text starts 8 pixels into the box instead of after the
    // icon.
    const qreal side = std::max<qreal>(8, box.height() - 7);
    QRectF iconBox(box.left() + 4, box.center().y() - side / 2, side, side);
    if (icon) {
        icon(painter, iconBox, colour);
    } else {
        iconBox.setWidth(0);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    // Text fills from 4 pixels after the icon to 6 pixels short of the box's right edge,
    // vertically centred.
    const QRectF text(
        iconBox.right() + 4, box.top(), box.right() - iconBox.right() - 6, box.height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label);
    painter.restore();
}

} // namespace

QImage windowBody(const Theme &theme, QSize size, int stripHeight)
{
    // The key colour fills everything outside the silhouette.
    QImage image(size, QImage::Format_RGB32);
    image.fill(theme.key);
    QPainter painter(&image);
    // The silhouette has a hard edge: a pixel blended with the key colour would show as a fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(shapePath(theme, QRectF(QPointF(0, 0), size), theme.corner), theme.bodyEdge);
    painter.setRenderHint(QPainter::Antialiasing);
    // The body is drawn one pixel inside with its corner one smaller, leaving a one-pixel bodyEdge
    // rim.
    const QRectF inner(1, 1, size.width() - 2, size.height() - 2);
    const QPainterPath body = shapePath(theme, inner, theme.corner - 1);
    // Clipping makes the body and strip gradients follow the silhouette instead of filling square
    // corners.
    painter.setClipPath(body);
    painter.fillRect(inner, vertical(inner, theme.bodyTop, theme.bodyBottom));
    // The strip covers rows 1 through stripHeight-1; the highlight line then lands on row
    // stripHeight.
    const QRectF strip(1, 1, size.width() - 2, stripHeight - 1);
    painter.fillRect(strip, vertical(strip, theme.stripTop, theme.stripBottom));
    painter.setClipping(false);
    painter.setPen(QPen(withAlpha(theme.bodyHighlight, 200), 1));
    painter.drawLine(QPointF(1, stripHeight + 0.5), QPointF(size.width() - 1, stripHeight + 0.5));
    return image;
}

void paintPanel(QImage &background, const Theme &theme, const QRect &rect)
{
    QPainter painter(&background);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withAlpha(theme.bodyHighlight, 160), 1));
    // The highlight is drawn one pixel lower first and the panel over it, so only its bottom edge
    // shows as a lit lip.
    painter.drawRoundedRect(outer.translated(0, 1), 4, 4);
    painter.setPen(QPen(theme.panelEdge, 1));
    painter.setBrush(theme.panel);
    painter.drawRoundedRect(outer, 4, 4);
    // A shadow line on the panel's second row gives it a sunken look.
    painter.setPen(QPen(theme.panelShadow, 1));
    painter.drawLine(
        QPointF(rect.left() + 3, rect.top() + 1.5), QPointF(rect.right() - 2, rect.top() + 1.5));
}

void paintGroove(QImage &background, const Theme &theme, const QRect &rect)
{
    QPainter painter(&background);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // Same lit lip as a panel, with a smaller radius and no inner shadow.
    painter.setPen(QPen(withAlpha(theme.bodyHighlight, 160), 1));
    painter.drawRoundedRect(outer.translated(0, 1), 3, 3);
    painter.setPen(QPen(theme.grooveEdge, 1));
    painter.setBrush(theme.groove);
    painter.drawRoundedRect(outer, 3, 3);
}

void paintText(QImage &background, const QRect &rect, const QString &text, int pixelSize, bool bold,
    const QColor &colour, Qt::Alignment alignment)
{
    QPainter painter(&background);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    // Draws straight onto the background, so text becomes part of every control later cut from it.
    painter.drawText(rect, int(alignment), text);
}

QImage buttonImage(const QImage &background, const QRect &rect, const Theme &theme, Face face,
    const Icon &icon, const QString &label)
{
    // Starting from the background copy lets anti-aliased corners blend with whatever lies behind
    // the button.
    QImage image = background.copy(rect);
    QPainter painter(&image);
    const QRectF box = paintFace(painter, theme, rect.size(), face);
    // Raised uses the icon colour, pressed the accent, and any other face the icon colour 62% of
    // the way toward the button's bottom colour.
    const QColor colour = face == Face::Raised ? theme.icon
        : face == Face::Pressed                ? theme.accent
                                               : mix(theme.icon, theme.buttonBottom, 0.62);
    paintContent(painter, box, icon, label, colour);
    return image;
}

QImage switchImage(
    const QImage &background, const QRect &rect, const Theme &theme, bool on, const QString &label)
{
    QImage image = background.copy(rect);
    QPainter painter(&image);
    // An on switch shows the raised face and an off switch the pressed face; the lamp sits 7
    // pixels into the content box.
    const QRectF box = paintFace(painter, theme, rect.size(), on ? Face::Raised : Face::Pressed);
    const QPointF lamp(box.left() + 7, box.center().y());
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(theme.accentLight, 110));
        painter.drawEllipse(lamp, 5, 5);
        painter.setBrush(theme.accent);
        painter.drawEllipse(lamp, 3.2, 3.2);
        painter.setBrush(QColor(255, 255, 255, 170));
        painter.drawEllipse(lamp - QPointF(0.9, 0.9), 1, 1);
    } else {
        painter.setPen(QPen(theme.ledOffEdge, 1));
        painter.setBrush(theme.ledOff);
        painter.drawEllipse(lamp, 3.2, 3.2);
    }
    // The label is shifted 10 pixels right to clear the lamp, and an empty Icon sends it down the
    // label path with no icon.
    paintContent(painter, box.adjusted(10, 0, 0, 0), Icon(), label,
        on ? theme.icon : theme.caption.lighter(115));
    return image;
}

QImage logoImage(const QImage &background, const QRect &rect, const Theme &theme)
{
    QImage image = background.copy(rect);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc is height less 2 square at (1,1); unit is a fourteenth of it, e.g. height 16 gives
    // side 14 and unit 1, so bars start at x 4.6, 7.2 and 9.8, 1.7 wide, 4, 8 and 5.5 tall and
    // centred.
    const qreal side = rect.height() - 2;
    const QRectF mark(1, 1, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(mark, theme.accentLight, theme.accent));
    painter.drawEllipse(mark);
    // Three bars of a sound wave inside the disc.
    const qreal unit = side / 14;
    const qreal heights[] = {4, 8, 5.5};
    for (int i = 0; i < 3; ++i) {
        const qreal h = heights[i] * unit;
        const QRectF bar(
            mark.left() + (3.6 + i * 2.6) * unit, mark.center().y() - h / 2, 1.7 * unit, h);
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.drawRoundedRect(bar, 0.8 * unit, 0.8 * unit);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    // Text is 3 pixels shorter than the image and starts 5 pixels after the disc.
    font.setPixelSize(rect.height() - 3);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    painter.setFont(font);
    painter.setPen(theme.title);
    painter.drawText(QRectF(side + 5, 0, rect.width() - side - 5, rect.height()),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("zorvy"));
    return image;
}

QImage diodeImage(const QImage &background, const QRect &rect, const Theme &theme, bool lit)
{
    QImage image = background.copy(rect);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The segment is inset 1.5 pixels at each side and 0.5 at top and bottom so its outline sits
    // on pixel centres.
    const QRectF segment(1.5, 0.5, rect.width() - 3, rect.height() - 1);
    if (lit) {
        painter.setPen(QPen(theme.accent.darker(130), 1));
        painter.setBrush(vertical(segment, theme.accentLight, theme.accent));
        painter.drawRoundedRect(segment, 1.5, 1.5);
        painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
        painter.drawLine(QPointF(3, 1.5), QPointF(rect.width() - 3, 1.5));
    } else {
        painter.setPen(QPen(theme.ledOffEdge, 1));
        painter.setBrush(theme.ledOff);
        painter.drawRoundedRect(segment, 1.5, 1.5);
    }
    return image;
}

QImage vuImage(const QImage &background, const QRect &rect, const Theme &theme, bool lit)
{
    QImage image = background.copy(rect);
    QPainter painter(&image);
    // Bars are laid from the bottom up; e.g. height 20 gives bottoms 20, 16, 12, 8, 4, levels 0,
    // 0.2, 0.4, 0.6, 0.8, and colours low, low, low, mid, high, stopping once a bar would start
    // above row 0.
    const int step = 4; // 3 pixel lines lit, 1 dark
    const int width = rect.width() - 3;
    for (int bottom = rect.height(); bottom - 3 >= 0; bottom -= step) {
        const qreal level = 1.0 - qreal(bottom) / rect.height();
        QColor colour = theme.panelShadow;
        if (lit) {
            colour = level < 0.55 ? theme.vuLow : level < 0.8 ? theme.vuMid : theme.vuHigh;
        }
        painter.fillRect(QRect(1, bottom - 3, width, 3), colour);
    }
    return image;
}

QImage gaugeImage(const QImage &background, const QRect &rect, const Theme &theme, bool filled)
{
    QImage image = background.copy(rect);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = 8;
    // An 8-pixel track centred across the image, with radius 4 so both ends are round; when
    // filled, the gradient runs left to right across it.
    const QRectF track((rect.width() - width) / 2, 0.5, width, rect.height() - 1);
    painter.setPen(QPen(theme.grooveEdge, 1));
    if (filled) {
        QLinearGradient gradient(track.topLeft(), track.topRight());
        gradient.setColorAt(0, theme.accentLight);
        gradient.setColorAt(1, theme.accent);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(theme.groove);
    }
    painter.drawRoundedRect(track, width / 2, width / 2);
    return image;
}

QImage sliderImage(const QImage &background, const QRect &rect, const Theme &theme, bool filled)
{
    QImage image = background.copy(rect);
    QPainter painter(&image);
    const int w = rect.width(), h = rect.height();
    const int middle = h / 2;
    // Scale ticks on both sides, the middle one longest.
    for (int row : {1, h / 4, middle, h - h / 4, h - 2}) {
        const int length = row == middle ? 6 : 3;
        const QColor colour = row == middle ? theme.caption : theme.panelShadow.darker(110);
        painter.fillRect(QRect(0, row, length, 1), colour);
        painter.fillRect(QRect(w - length, row, length, 1), colour);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = 6;
    // A 6-pixel track centred across the image, inset half a pixel at the top and bottom.
    const QRectF track((w - width) / 2, 0.5, width, h - 1);
    painter.setPen(QPen(theme.grooveEdge, 1));
    if (filled) {
        painter.setBrush(vertical(track, theme.accentLight, theme.accent));
    } else {
        painter.setBrush(theme.groove);
    }
    painter.drawRoundedRect(track, 2, 2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A hard one-pixel line across the track marks the middle, e.g. width 20 puts the track at x 7
    // and the line at x 8..12.
    painter.fillRect(QRect(int(track.left()) + 1, middle, int(width) - 1, 1),
        filled ? QColor(255, 255, 255, 200) : theme.caption);
    return image;
}

} // namespace zorvy::skingen
