#pragma once

#include "Icons.h"
#include "Theme.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace zorvy::skingen {

// Raised: off or available; Pressed: on or engaged; Disabled: not available now.
enum class Face
{
    Raised,
    Pressed,
    Disabled
};

// A window background: the body inside the key colour, with a dark title strip on top.
QImage windowBody(const Theme &theme, QSize size, int stripHeight);

// A flat, inset field on the background; text fields must lie on its flat inside.
void paintPanel(QImage &background, const Theme &theme, const QRect &rect);
// A dark recessed groove, for the diode bar.
void paintGroove(QImage &background, const Theme &theme, const QRect &rect);
void paintText(QImage &background, const QRect &rect, const QString &text, int pixelSize, bool bold,
    const QColor &colour, Qt::Alignment alignment);

// Element images are cut from the background at their place, so anti-aliased edges blend in.
QImage buttonImage(const QImage &background, const QRect &rect, const Theme &theme, Face face,
    const Icon &icon, const QString &label = {});
// A switch with a lamp: lit while on.
QImage switchImage(
    const QImage &background, const QRect &rect, const Theme &theme, bool on, const QString &label);
QImage logoImage(const QImage &background, const QRect &rect, const Theme &theme);
QImage diodeImage(const QImage &background, const QRect &rect, const Theme &theme, bool lit);
QImage vuImage(const QImage &background, const QRect &rect, const Theme &theme, bool lit);
// A vertical gauge; filled shows the accent.
QImage gaugeImage(const QImage &background, const QRect &rect, const Theme &theme, bool filled);
// One equalizer slider column; the middle row is marked in both images.
QImage sliderImage(const QImage &background, const QRect &rect, const Theme &theme, bool filled);

} // namespace zorvy::skingen
