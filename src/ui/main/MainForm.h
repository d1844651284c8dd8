#pragma once

#include "core/EqualizerPresets.h"
#include "core/MainView.h"
#include "core/SharedState.h"
#include "skin/SkinFiles.h"
#include "skin/SkinnedWindow.h"
#include "ui/MissingSkin.h"
#include "ui/WindowContext.h"

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace zorvy {

class AudioEngine;
class SettingsStore;
class SkinLayout;
class TAboutForm;
class TConfigForm;
class TDataModule1;
class JumpBox;

/// The main window's elements, in the order in which a point is tested against them.
enum class MainElement
{
    Volume,
    Mute,
    Balance,
    Shuffle,
    Repeat,
    Config,
    Equalizer,
    Previous,
    Playlist,
    Stop,
    Play,
    Pause,
    Next,
    Diod,
    Minimize,
    Exit,
    Count
};

class StartUpReads;

/// The main window: transport buttons, mode buttons, the diode bar, the VU meter and nine texts,
/// all painted from the skin.
class TMainForm : public SkinnedWindow, public MainView, public WindowContext
{
    Q_OBJECT
public:
    explicit TMainForm(SharedState &state, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Creation, show and close. FormCreate answers false when the skin's bitmaps are missing;
    // the caller then shows showMissingSkinFiles and ends without storing anything.
    // programFolder holds Skins/; empty means the executable's folder.
    bool FormCreate(SettingsStore &settings, const QString &programFolder = QString());
    /// The settings file and the folder that holds Skins/, as FormCreate was given them; the
    /// configuration dialog edits and lists these.
    void setSettings(SettingsStore &settings, const QString &programFolder = QString())
    {
        m_settings = &settings;
        m_programFolder = programFolder;
    }
    const QString &programFolder() const override { return m_programFolder; }
    void InitState();
    void FormShow() override;
    void FormClose() override;
    /// Writes what the next start restores: the run state, the sound and the playlist. The
    /// close does it; so does the desktop session's end, which may never close the window.
    void storeSession();

    /// A file handed over by a second start (or given to the first one): a song joins the
    /// playlist and plays when nothing plays; any other file is loaded as a playlist. Files
    /// wait, in order, until the start-up is done.
    void openHandedOverFile(const QString &path);
    /// The start-up is done (the controller exists and has run its creation): the files that
    /// came meanwhile are taken.
    void startUpDone();
    /// At the close: files handed over that still wait their turn join the playlist, which is
    /// stored for the next run.
    void keepHandedOverFiles();
    /// A command handed over by a second start (or given to the first one), run by the
    /// command runner in its turn among the handed-over files.
    void runHandedOverCommand(const QString &name, const QString &argument);
    using CommandRunner = std::function<void(const QString &name, const QString &argument)>;
    void setCommandRunner(CommandRunner runner) { m_commandRunner = std::move(runner); }

    // Skin steps of the window's creation, in this order, then ApplySkinRegion.
    // LoadSkinBitmaps answers false when a file is missing or damaged (failedSkinFile() names
    // it); the caller then shows showMissingSkinFiles and ends.
    bool LoadSkinBitmaps();
    /// The first LoadSkinBitmaps takes the bitmaps these read at start when they are of the
    /// window's skin folder. reads must outlive that call.
    void takeStartUpReads(StartUpReads &reads) { m_startUpReads = &reads; }
    void OpenSkinLayout();
    /// The skin of skinFolder at once: bitmaps, this window's layout file (which the other
    /// windows read too), size, shape and the whole face.
    bool reloadSkin(const QString &skinFolder) override;
    /// Every open skinned window takes the skin of SkinFolder, this one first since it owns
    /// the layout, and the docked ones move to the new sizes. A folder that lacks a bitmap of
    /// any window changes nothing and answers false.
    bool reloadSkins() override;

    // Drawing.
    void RedrawElement(int element) override;
    void ShowText(const QString &section, int field, const QString &text) override;
    void DrawDiode(int segment, int state) override;
    void setCaptions(const QString &caption) override;
    void DrawVU(double left, double right) override;
    /// Rebuilds the whole face from the stored state.
    void FormPaint() override;

    std::span<const SkinElement> elements() const override;
    std::optional<SliderValue> sliderValue(int index, int part) const override;
    void setSliderValue(int index, int part, double value) override;
    QString elementText(int index) const override;
    /// How far the Left and Right keys move within the song.
    static constexpr qint64 SeekStepMs = 5000;

    // Notification area.
    /// The minimize element's action: closes the playlist and configuration windows, hides the
    /// window and adds the icon. Where the desktop has no notification area the window is
    /// minimized instead, so it can always be found again.
    void hideToTray();
    void RemoveTrayIcon() override;
    void applyScale() override;
    void showMainWindow() override;
    void raiseMainWindow() override;
    void closeMainWindow() override;
    /// The icon while the window is hidden to the notification area; nullptr otherwise.
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.data(); }
    /// Whether the desktop has a notification area (asked at each hide).
    void setTrayAvailable(std::function<bool()> available)
    {
        m_trayAvailable = std::move(available);
    }
    /// The application's icon; one drawn for the player when the application has none.
    static QIcon applicationIcon();
    /// Open the playlist or the equalizer window unless it is open.
    void ShowPlaylist() override;
    void ShowEqualizer() override;
    /// Opens another about box; each is its own window and frees itself when closed.
    void showAbout() override;
    /// The Repeat button's action.
    void toggleRepeat();
    /// What a key asks of the player in any of its windows; false for a key that means
    /// nothing to it.
    bool keyCommand(QKeyCombination key);
    /// The player's menu (the tray menu's items) at a point of the screen.
    void openPlayerMenu(QPoint globalPosition);
    /// Gives a window of the player its keys and its menu.
    void hookCommands(SkinnedWindow &window);
    /// A playlist or equalizer window just made takes the Size setting, before its skin loads,
    /// and the docked windows follow whenever its size changes.
    void followScale(SkinnedWindow &window);
    /// Opens the box that finds an entry by the words typed, over the playlist window, which
    /// opens first when it is closed (over this window should it not open).
    void showJumpBox();
    /// That box while it is open.
    JumpBox *jumpBox() const;
    /// The Config button's action: opens the configuration dialog unless it is open.
    void showConfig();
    /// The equalizer presets the equalizer window saves and loads; they outlive the window so
    /// that a damaged file is reported once.
    EqualizerPresets &equalizerPresets() override { return m_equalizerPresets; }
    /// Puts a docked playlist window on top of this one and a docked equalizer on top of the
    /// playlist window when that is open, else on top of this one (dockedFrames).
    void dockWindows() override;

    // What the other windows take from this one.
    TDataModule1 *controller() const override { return DataModule1; }
    const zorvy::SkinLayout *skinLayout() const override { return SkinLayout.get(); }
    AudioEngine *engine() const override { return XaudioPlayer1.get(); }
    QWidget *mainWindow() override { return this; }

    /// Binds the engine's reports to the four handlers below; called once the engine exists.
    void connectEngine(AudioEngine &engine);

    // The engine's reports.
    void XaudioPlayer1NotifyPlayerState(int state);
    void XaudioPlayer1NotifyInputTimecode(int hours, int minutes, int seconds, int fractions);
    void XaudioPlayer1NotifyInputDuration(quint32 duration);
    void XaudioPlayer1NotifyInputStreamInfo(
        int level, int layer, int bitrate, int frequency, int mode);

    /// The stored text of field number field (1 to 9); empty for any other number.
    QString storedText(int field) const;

    // The texts of the nine fields.
    QString FrequencyText = QStringLiteral("0");
    QString HelpText;
    QString TitleText = QStringLiteral("...");
    QString TotalText = QStringLiteral("0");
    QString ArtistText = QStringLiteral("...");
    QString LengthText = QStringLiteral("00:00");
    QString TimeText = QStringLiteral("00:00");
    QString CurrentText = QStringLiteral("0");
    QString BitrateText = QStringLiteral("0");

    std::unique_ptr<zorvy::SkinLayout> SkinLayout;
    /// The audio engine; the window owns it and ends it when it closes.
    std::unique_ptr<AudioEngine> XaudioPlayer1;
    /// The controller, once it exists: it is created after the window has been shown.
    TDataModule1 *DataModule1 = nullptr;
    /// The playlist and equalizer windows while they exist, for docking.
    QPointer<QWidget> PlayListForm;
    QPointer<QWidget> EQForm;
    /// The configuration dialog while it is open.
    QPointer<TConfigForm> ConfigForm;
    /// The about box opened last, while it is open.
    QPointer<TAboutForm> AboutForm;

protected:
    /// Carries out a press on one element (the walk of HitElement calls it for each element
    /// under the point, in table order).
    virtual void pressElement(MainElement element, QPoint point);
    void performElement(int index, QPoint point) override;
    bool buttonFlag(int number) const override;

    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    /// One volume segment per notch.
    void wheelEvent(QWheelEvent *event) override;
    void freePointHovered(QPoint point) override;
    const zorvy::SkinLayout *layoutFile() const override { return SkinLayout.get(); }
    void faceChanged(const QRect &rect) override;
    void faceShownChanged() override;

private:
    void takeInstanceFiles();
    void takeInstanceFile(const QString &path);

    SharedState &m_state;
    SettingsStore *m_settings = nullptr;
    QString m_programFolder;
    StartUpReads *m_startUpReads = nullptr;
    // The caption that playback last set; empty until a song sets one. A playlist window opened
    // later takes it, as the one open then did.
    QString m_songCaption;
    bool m_closed = false;
    /// Set once the native window was minimized: X keeps that in the window's hints, so the
    /// next map after a hide would come up minimized again.
    bool m_minimizedOnce = false;
    // Handed-over files wait while a start is under way, so that the next one does not reopen
    // the current entry before the engine has reported that it plays.
    struct InstanceRequest
    {
        QString path; // a file, or a command's argument
        QString command; // empty for a file
    };
    QList<InstanceRequest> m_instanceFiles;
    CommandRunner m_commandRunner;
    int m_wheelAngle = 0; // eighths of a degree not yet turned into volume steps
    bool m_startingUp = true;
    bool m_awaitingStart = false;
    bool m_instanceStarted = false; // a handed-in song was started
    int m_startToken = 0;
    QPointer<QSystemTrayIcon> m_trayIcon;
    std::function<bool()> m_trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    QList<QPointer<TAboutForm>> m_aboutBoxes; // each frees itself when closed
    QPointer<JumpBox> m_jumpBox;
    EqualizerPresets m_equalizerPresets;
    // What the last DrawVU left on the face (lit rows of each bar, -1 unknown), so that the next
    // tick draws only the rows that change; and the box the time text was last drawn in. Both
    // are forgotten when anything else draws over them.
    QRect m_vuArea;
    std::pair<qint64, qint64> m_vuImages {0, 0};
    int m_vuRows[2] = {-1, -1};
    QRect m_timeBox;
};

} // namespace zorvy
