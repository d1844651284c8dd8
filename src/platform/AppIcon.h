#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace zorvy {

// The program's mark: a dark rounded square with an amber Z and a note head resting on its
// foot. The window and tray icons and the icon files of the installed program are all drawn
// from the one description in AppIcon.cpp, so they cannot drift apart.

/// The mark as a square image of this many pixels a side, transparent around it.
QImage appIconImage(int size);
/// The mark in the sizes a window manager and a tray ask for.
QIcon appIcon();
/// The mark as an SVG document.
QByteArray appIconSvg();

} // namespace zorvy
