/*
 * Draws single-colour vector icons with a QPainter, each sized to the box it is given. Every
 * public function maps a 16-unit design grid onto the largest square centred in the box, then
 * fills polygons and rects or strokes paths with a round-capped pen. fillPolygon and arrowHead are
 * shared, so arrow tips and solid shapes are built the same way everywhere. The stroked icons set
 * the painter's pen and brush and leave them set, so the painter's state after a call depends on
 * which icon was drawn. The filled shapes use fillRect and fillPath, which do not depend on that
 * state.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace zorvy::skingen::icons {

namespace {

// Icons are designed on a 16 x 16 grid centred in the box.
struct Grid
{
    QPointF origin;
    qreal unit;
    // p offsets by origin and scales by unit, while r scales only the width and height of the rect
    // it builds from p.
    QPointF p(qreal x, qreal y) const { return origin + QPointF(x * unit, y * unit); }
    QRectF r(qreal x, qreal y, qreal w, qreal h) const
    {
        return QRectF(p(x, y), QSizeF(w * unit, h * unit));
    }
};

// Using the shorter side keeps icons square. For a 24 x 20 box the side is 20, unit is 1.25, and
// the origin sits 2 px in from the left edge and flush with the top. An empty box gives a unit of
// 0, and every point collapses onto the centre.
Grid grid(const QRectF &box)
{
    const qreal side = std::min(box.width(), box.height());
    const QPointF origin = box.center() - QPointF(side / 2, side / 2);
    return Grid {origin, side / 16.0};
}

// Round caps reach half the pen width past each end point, which the icon coordinates keep clear
// of the grid edge.
QPen strokePen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// fillPath paints with colour as the fill and draws no outline, so the current pen does not affect
// the shape.
void fillPolygon(QPainter &painter, const QColor &colour, const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    painter.fillPath(path, colour);
}

// The direction is normalised, so only size sets the head's dimensions: the base lies size behind
// the tip, with half-width 0.6 * size. With direction (1, 0) and size 3.5 units, the base corners
// are 3.5 units left of the tip and 2.1 units above and below it. A zero-length direction divides
// by zero, so callers pass a non-zero one.
void arrowHead(QPainter &painter, const QColor &colour, QPointF tip, QPointF direction, qreal size)
{
    const qreal length = std::hypot(direction.x(), direction.y());
    const QPointF d = direction / length;
    const QPointF n(-d.y(), d.x());
    fillPolygon(
        painter, colour, {tip, tip - d * size + n * size * 0.6, tip - d * size - n * size * 0.6});
}

} // namespace

void play(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    fillPolygon(painter, colour, {g.p(4.5, 2.5), g.p(13.5, 8), g.p(4.5, 13.5)});
}

void pause(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.fillRect(g.r(4, 3, 3, 10), colour);
    painter.fillRect(g.r(9, 3, 3, 10), colour);
}

void stop(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    QPainterPath path;
    path.addRoundedRect(g.r(3.5, 3.5, 9, 9), g.unit, g.unit);
    painter.fillPath(path, colour);
}

void previous(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.fillRect(g.r(2.5, 3.5, 2, 9), colour);
    fillPolygon(painter, colour, {g.p(4.5, 8), g.p(9.5, 3.5), g.p(9.5, 12.5)});
    fillPolygon(painter, colour, {g.p(9, 8), g.p(14, 3.5), g.p(14, 12.5)});
}

void next(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    fillPolygon(painter, colour, {g.p(2, 3.5), g.p(7, 8), g.p(2, 12.5)});
    fillPolygon(painter, colour, {g.p(6.5, 3.5), g.p(11.5, 8), g.p(6.5, 12.5)});
    painter.fillRect(g.r(11.5, 3.5, 2, 9), colour);
}

void shuffle(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.5 * g.unit));
    QPainterPath up(g.p(1.5, 12));
    up.cubicTo(g.p(7, 12), g.p(7, 4.5), g.p(12, 4.5));
    QPainterPath down(g.p(1.5, 4.5));
    down.cubicTo(g.p(7, 4.5), g.p(7, 12), g.p(12, 12));
    painter.drawPath(up);
    painter.drawPath(down);
    painter.setPen(Qt::NoPen);
    // The curves end at x 12, and a head of size 3.5 with its tip at 15 has its base at 11.5. Each
    // head therefore overlaps its curve by half a unit, and no gap shows.
    arrowHead(painter, colour, g.p(15, 4.5), QPointF(1, 0), 3.5 * g.unit);
    arrowHead(painter, colour, g.p(15, 12), QPointF(1, 0), 3.5 * g.unit);
}

void repeat(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.5 * g.unit));
    QPainterPath top(g.p(2.5, 9));
    top.lineTo(g.p(2.5, 6.5));
    top.quadTo(g.p(2.5, 4), g.p(5, 4));
    top.lineTo(g.p(11.5, 4));
    QPainterPath bottom(g.p(13.5, 7));
    bottom.lineTo(g.p(13.5, 9.5));
    bottom.quadTo(g.p(13.5, 12), g.p(11, 12));
    bottom.lineTo(g.p(4.5, 12));
    painter.drawPath(top);
    painter.drawPath(bottom);
    painter.setPen(Qt::NoPen);
    // The head bases fall at x 11 and x 5, just past the line ends at 11.5 and 4.5, so each head
    // joins its line.
    arrowHead(painter, colour, g.p(14.5, 4), QPointF(1, 0), 3.5 * g.unit);
    arrowHead(painter, colour, g.p(1.5, 12), QPointF(-1, 0), 3.5 * g.unit);
}

namespace {
// Shared by speaker and mute so that both icons have the same cone.
void speakerBody(QPainter &painter, const Grid &g, const QColor &colour)
{
    fillPolygon(painter, colour,
        {g.p(1.5, 6), g.p(4.5, 6), g.p(8.5, 2.5), g.p(8.5, 13.5), g.p(4.5, 10), g.p(1.5, 10)});
}
} // namespace

void speaker(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    speakerBody(painter, g, colour);
    painter.setPen(strokePen(colour, 1.4 * g.unit));
    painter.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree. Starting at -50 degrees with a span of 100 centres
    // each arc on the 3 o'clock direction, so the waves open to the right of the cone. Both rects
    // are centred on row 8.
    painter.drawArc(g.r(6.5, 5, 5, 6), -50 * 16, 100 * 16);
    painter.drawArc(g.r(5.5, 2.5, 9, 11), -50 * 16, 100 * 16);
}

void mute(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    speakerBody(painter, g, colour);
    painter.setPen(strokePen(colour, 1.6 * g.unit));
    // The cross fills x 10.5 to 15, right of the cone's front edge at 8.5.
    painter.drawLine(g.p(10.5, 5.5), g.p(15, 10.5));
    painter.drawLine(g.p(15, 5.5), g.p(10.5, 10.5));
}

void balance(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.4 * g.unit));
    painter.drawLine(g.p(1.5, 8), g.p(14.5, 8));
    painter.drawLine(g.p(1.5, 4.5), g.p(1.5, 11.5));
    painter.drawLine(g.p(14.5, 4.5), g.p(14.5, 11.5));
    painter.drawLine(g.p(8, 10.5), g.p(8, 13.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The knob centre at x 10 sits right of the tick at 8. This overload takes a centre and two
    // radii, not a rect.
    painter.drawEllipse(g.p(10, 8), 2.6 * g.unit, 2.6 * g.unit);
}

void equalizer(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.3 * g.unit));
    // xs and knobs are parallel arrays. Each knob is a 4 by 2.4 rect centred on its line at its
    // knob row.
    const qreal xs[] = {3.5, 8, 12.5};
    const qreal knobs[] = {9.5, 5, 11};
    for (int i = 0; i < 3; ++i) {
        painter.drawLine(g.p(xs[i], 2), g.p(xs[i], 14));
    }
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.fillRect(g.r(xs[i] - 2, knobs[i] - 1.2, 4, 2.4), colour);
    }
}

void list(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3.5 + i * 4.5;
        painter.fillRect(g.r(1.5, y, 2.2, 2.2), colour);
        painter.fillRect(g.r(5.5, y + 0.3, 9, 1.6), colour);
    }
}

void gear(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    const QPointF c = g.p(8, 8);
    QPolygonF teeth;
    const int count = 8;
    // Builds 32 vertices 11.25 degrees apart, offset by half a step. The radius changes every two
    // vertices (indices 0 and 1 at 7, indices 2 and 3 at 5.2, and so on), which gives 8
    // flat-topped teeth.
    for (int i = 0; i < count * 4; ++i) {
        const qreal angle = (i - 0.5) * std::numbers::pi / (count * 2);
        const qreal radius = ((i / 2) % 2 == 0 ? 7.0 : 5.2) * g.unit;
        teeth << c + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    QPainterPath path;
    path.addPolygon(teeth);
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 2.2 * g.unit, 2.2 * g.unit);
    // Subtracting the hole leaves the centre unpainted, so the background shows through instead of
    // being drawn over.
    painter.fillPath(path.subtracted(hole), colour);
}

void close(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.8 * g.unit));
    painter.drawLine(g.p(4, 4), g.p(12, 12));
    painter.drawLine(g.p(12, 4), g.p(4, 12));
}

void minimize(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.8 * g.unit));
    painter.drawLine(g.p(4, 11.5), g.p(12, 11.5));
}

void folder(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    fillPolygon(painter, colour,
        {g.p(1.5, 3.5), g.p(6, 3.5), g.p(7.5, 5), g.p(14.5, 5), g.p(14.5, 13), g.p(1.5, 13)});
}

void addFile(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.2 * g.unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(
        QPolygonF({g.p(3, 1.5), g.p(9, 1.5), g.p(12.5, 5), g.p(12.5, 14.5), g.p(3, 14.5)}));
    painter.setPen(strokePen(colour, 1.6 * g.unit));
    painter.drawLine(g.p(7.75, 6.5), g.p(7.75, 12));
    painter.drawLine(g.p(5, 9.25), g.p(10.5, 9.25));
}

void disk(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    QPainterPath body;
    body.addPolygon(QPolygonF({g.p(2, 2), g.p(11.5, 2), g.p(14, 4.5), g.p(14, 14), g.p(2, 14)}));
    body.closeSubpath();
    QPainterPath cut;
    // The two cut rects open the top window and the lower label out of the body.
    cut.addRect(g.r(4.5, 2, 6, 4));
    cut.addRect(g.r(4, 9, 8, 5));
    painter.fillPath(body.subtracted(cut), colour);
    // This rect is painted back inside the top window, which spans x 4.5 to 10.5.
    painter.fillRect(g.r(8, 2.8, 1.6, 2.4), colour);
}

void remove(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.fillRect(g.r(2, 3, 12, 1.6), colour);
    painter.fillRect(g.r(6, 1.5, 4, 1.5), colour);
    QPainterPath bin;
    bin.addPolygon(QPolygonF({g.p(3.5, 5.5), g.p(12.5, 5.5), g.p(11.5, 14.5), g.p(4.5, 14.5)}));
    bin.closeSubpath();
    QPainterPath holes;
    holes.addRect(g.r(6, 7.5, 1.2, 5));
    holes.addRect(g.r(8.8, 7.5, 1.2, 5));
    // The two slots are subtracted so they stay unpainted inside the bin.
    painter.fillPath(bin.subtracted(holes), colour);
}

void sort(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.fillRect(g.r(1.5, 3, 7, 1.6), colour);
    painter.fillRect(g.r(1.5, 7.2, 5, 1.6), colour);
    painter.fillRect(g.r(1.5, 11.4, 3, 1.6), colour);
    painter.setPen(strokePen(colour, 1.5 * g.unit));
    painter.drawLine(g.p(12, 2.5), g.p(12, 11));
    painter.setPen(Qt::NoPen);
    // The shaft ends at y 11, and a head of size 4 with its tip at 14.5 has its base at 10.5,
    // which overlaps the shaft.
    arrowHead(painter, colour, g.p(12, 14.5), QPointF(0, 1), 4 * g.unit);
}

void chevronUp(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    fillPolygon(painter, colour, {g.p(3, 11), g.p(8, 5), g.p(13, 11)});
}

void chevronDown(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    fillPolygon(painter, colour, {g.p(3, 5), g.p(13, 5), g.p(8, 11)});
}

void reset(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.6 * g.unit));
    painter.setBrush(Qt::NoBrush);
    // A span of 280 degrees counter-clockwise from 100 degrees ends at 20, leaving a gap at the
    // upper right. The arrow tip lies just left of the arc's start point and points along that
    // counter-clockwise run.
    painter.drawArc(g.r(2.5, 2.5, 11, 11), 100 * 16, 280 * 16);
    painter.setPen(Qt::NoPen);
    arrowHead(painter, colour, g.p(5, 1.8), QPointF(-1, 0.55), 4 * g.unit);
}

void power(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const Grid g = grid(box);
    painter.setPen(strokePen(colour, 1.6 * g.unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(g.r(2.5, 3, 11, 11), 125 * 16, -250 * 16);
    painter.drawLine(g.p(8, 1.5), g.p(8, 8));
}

} // namespace zorvy::skingen::icons
