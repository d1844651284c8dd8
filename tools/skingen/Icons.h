/*
 * Declares the Icon callable and the named icon drawers. Each drawer has exactly Icon's signature,
 * so a function name can be stored or passed wherever an Icon is expected. Each drawer paints into
 * the given box in a single colour, scaled to the box.
 */
#pragma once

#include <QColor>
#include <QRectF>

#include <functional>

// A forward declaration is enough here because QPainter appears only by reference. Files that draw
// must include it themselves.
class QPainter;

namespace zorvy::skingen {

// An icon paints itself into a box in one colour; every icon is drawn with paths, at any size.
using Icon = std::function<void(QPainter &, const QRectF &, const QColor &)>;

namespace icons {
// These plain functions convert to Icon directly, which is how the element builders and button
// tables hold them.
void play(QPainter &, const QRectF &, const QColor &);
void pause(QPainter &, const QRectF &, const QColor &);
void stop(QPainter &, const QRectF &, const QColor &);
void previous(QPainter &, const QRectF &, const QColor &);
void next(QPainter &, const QRectF &, const QColor &);
void shuffle(QPainter &, const QRectF &, const QColor &);
void repeat(QPainter &, const QRectF &, const QColor &);
void speaker(QPainter &, const QRectF &, const QColor &);
void mute(QPainter &, const QRectF &, const QColor &);
void balance(QPainter &, const QRectF &, const QColor &);
void equalizer(QPainter &, const QRectF &, const QColor &);
void list(QPainter &, const QRectF &, const QColor &);
void gear(QPainter &, const QRectF &, const QColor &);
void close(QPainter &, const QRectF &, const QColor &);
void minimize(QPainter &, const QRectF &, const QColor &);
void folder(QPainter &, const QRectF &, const QColor &);
void addFile(QPainter &, const QRectF &, const QColor &);
void disk(QPainter &, const QRectF &, const QColor &);
void remove(QPainter &, const QRectF &, const QColor &);
void sort(QPainter &, const QRectF &, const QColor &);
void chevronUp(QPainter &, const QRectF &, const QColor &);
void chevronDown(QPainter &, const QRectF &, const QColor &);
void reset(QPainter &, const QRectF &, const QColor &);
void power(QPainter &, const QRectF &, const QColor &);
} // namespace icons

} // namespace zorvy::skingen
