#pragma once

#include <QRect>

namespace zorvy {

/// A window that may sit docked on top of another: whether it is open, whether it docks and
/// where it is.
struct DockedWindow
{
    bool shown = false;
    bool docked = false;
    QRect frame;
};

/// The three windows' frames; the main window never moves for docking.
struct DockFrames
{
    QRect main;
    DockedWindow playlist;
    DockedWindow equalizer;
};

/// Where docking puts the windows: a shown docked playlist on top of the main window, a shown
/// docked equalizer on top of the open playlist window (docked or not), else on top of the
/// main window. Windows that are closed or free keep their frames.
DockFrames dockedFrames(DockFrames frames);

} // namespace zorvy
