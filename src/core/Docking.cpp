/*
 * Moves each shown, docked window so it sits directly above its base window, keeping the base's
 * left edge; closed or free windows keep their frames.
 */
#include "core/Docking.h"

namespace zorvy {

namespace {

void dockOnto(DockedWindow &window, const QRect &base)
{
    if (window.shown && window.docked)
        window.frame.moveTopLeft(QPoint(base.left(), base.top() - window.frame.height()));
}

} // namespace

DockFrames dockedFrames(DockFrames frames)
{
    dockOnto(frames.playlist, frames.main);
    dockOnto(frames.equalizer, frames.playlist.shown ? frames.playlist.frame : frames.main);
    return frames;
}

} // namespace zorvy
