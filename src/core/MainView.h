#pragma once

#include <QString>

namespace zorvy {

/// What the controller asks of the main window: redraw a button or the face, show a text,
/// draw a diode segment or the VU bars, set the captions, open the other windows, and show,
/// raise, close or untray the window.
/// The main window implements it; controller tests use a recording one.
class MainView
{
public:
    /// Text field numbers of the main window.
    enum Field
    {
        TimeField = 1,
        LengthField = 2,
        TitleField = 3,
        ArtistField = 4,
        TotalField = 5,
        CurrentField = 6,
        BitrateField = 7,
        FrequencyField = 8,
        HelpField = 9,
    };

    /// Element numbers of the main window's buttons (0 is the whole face).
    enum Element
    {
        WholeFace = 0,
        VolumeButton = 1,
        MuteButton = 2,
        BalanceButton = 3,
        ShuffleButton = 4,
        ConfigButton = 5,
        PreviousButton = 6,
        PlaylistButton = 7,
        StopButton = 8,
        PlayButton = 9,
        NextButton = 10,
        EqualizerButton = 11,
        PauseButton = 12,
        RepeatButton = 13,
    };

    virtual ~MainView() = default;

    virtual void RedrawElement(int element) = 0;
    /// Stores the text of field number field (1 to 9) and draws it in the section's box.
    virtual void ShowText(const QString &section, int field, const QString &text) = 0;
    virtual void DrawDiode(int segment, int state) = 0;
    /// Draws the two VU bars, levels as fractions of a bar's height; a level of 0 leaves its
    /// bar as it was.
    virtual void DrawVU(double left, double right) = 0;
    /// The caption of the main window, the application's title and the captions of the
    /// other open windows.
    virtual void setCaptions(const QString &caption) = 0;
    /// Open the playlist or the equalizer window unless it is open.
    virtual void ShowPlaylist() = 0;
    virtual void ShowEqualizer() = 0;
    /// Opens another about box (every call opens one more, none modal).
    virtual void showAbout() = 0;
    /// Shows the window again after it was hidden to the notification area.
    virtual void showMainWindow() = 0;
    /// Puts the window above the others and gives it the keyboard.
    virtual void raiseMainWindow() = 0;
    /// Closes the window, which ends the program.
    virtual void closeMainWindow() = 0;
    /// Removes the notification-area icon; nothing happens when there is none.
    virtual void RemoveTrayIcon() = 0;
    /// Every skinned window takes the Size setting of the shared state at once.
    virtual void applyScale() = 0;
};

} // namespace zorvy
