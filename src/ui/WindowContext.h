#pragma once

#include <QString>

class QWidget;

namespace zorvy {

class AudioEngine;
class EqualizerPresets;
class SkinLayout;
class TDataModule1;

/// What the playlist, equalizer and configuration windows need of the player around them: the
/// controller, the layout file, the engine, the presets, the program's folder and a few of the
/// main window's own acts. The main window provides it, so its siblings never include it.
class WindowContext
{
public:
    virtual ~WindowContext() = default;

    /// The controller, once it exists; nullptr before.
    virtual TDataModule1 *controller() const = 0;
    /// The layout file every window of the skin reads; nullptr until it is opened.
    virtual const SkinLayout *skinLayout() const = 0;
    /// The audio engine, while it exists.
    virtual AudioEngine *engine() const = 0;
    virtual EqualizerPresets &equalizerPresets() = 0;
    /// The folder that holds Skins/.
    virtual const QString &programFolder() const = 0;
    /// The main window, as the parent of a window that goes with it and to be activated.
    virtual QWidget *mainWindow() = 0;
    /// Puts every shown docked window in its place.
    virtual void dockWindows() = 0;
    /// Redraws one of the main window's buttons (a MainView::Element).
    virtual void RedrawElement(int element) = 0;
    /// Every open window takes the skin of SkinFolder; false when a bitmap is missing.
    virtual bool reloadSkins() = 0;
};

} // namespace zorvy
