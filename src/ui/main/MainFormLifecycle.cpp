#include "ui/main/MainForm.h"

#include "audio/AudioEngine.h"
#include "core/DataModule.h"
#include "core/Settings.h"
#include "platform/Application.h"
#include "platform/Screens.h"
#include "platform/Version.h"
#include "skin/SkinLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace zorvy {

bool TMainForm::FormCreate(SettingsStore &settings, const QString &programFolder)
{
    setSettings(settings, programFolder);
    m_state.PlaylistFiles.clear();
    m_state.PlaylistLengths.clear();
    InitState();
    guarded([&] {
        LoadSettings(
            m_state, settings, [this](QPoint position) { move(position); }, programFolder);
    });
    setScaleSetting(m_state.Scale);
    if (!LoadSkinBitmaps())
        return false;
    OpenSkinLayout();
    ApplySkinRegion();
    // A screen unplugged since the last run would leave the window where no one sees it.
    move(keptOnScreens(pos(), size(), screenAreas()));
    if (m_state.AlwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!XaudioPlayer1)
        XaudioPlayer1 = createAudioEngine();
    connectEngine(*XaudioPlayer1);
    // The task bar shows this title: the application's, until a song sets the captions.
    setWindowTitle(QStringLiteral("[Zorvy]"));
    return true;
}

void TMainForm::InitState()
{
    SharedState &s = m_state;
    s.FirstShow = true;
    // The shuffle draw uses Qt's generator, which seeds itself from the system.
    for (bool *flag : {&s.CurrentFileMissing, &s.VolumeMode, &s.ShuffleMode, &s.BalanceMode,
             &s.Muted, &s.ConfigShown, &s.PreviousButtonUp, &s.PlayButtonUp, &s.StopButtonUp,
             &s.NextButtonUp, &s.PlaylistShown, &s.SavePlaylistEnabled, &s.RemoveFilesEnabled,
             &s.ScrollUpEnabled, &s.ScrollDownEnabled, &s.EqualizerShown, &s.PauseButtonUp,
             &s.RepeatMode, &s.IsPlaying, &s.IsPaused})
        *flag = false;
    s.DiodeStates.fill(0);
    s.PlaylistSelection.fill(-1);
    s.EqualizerBands.fill(0);
    // Selecting entry 0 of the still empty playlist would change nothing.
    s.CurrentFileMissing = false;
    s.BalanceLevel = 50;
    TitleText = QStringLiteral("...");
    ArtistText = QStringLiteral("...");
    LengthText = QStringLiteral("00:00");
    TimeText = QStringLiteral("00:00");
    CurrentText = QStringLiteral("0");
    TotalText = QStringLiteral("0");
    BitrateText = QStringLiteral("0");
    FrequencyText = QStringLiteral("0");
    HelpText = QLatin1String(ProgramTitle) + QStringLiteral(" by the Zorvy developers");
}

void TMainForm::FormShow()
{
    if (!m_state.FirstShow)
        return;
    // The controller does not exist yet at the first show and the playlist is still empty, so
    // preparing the first entry would change nothing.
    if (DataModule1)
        DataModule1->PrepareFirstEntry();
    if (m_settings)
        readShuffleRepeat(*m_settings, m_state);
    m_state.FirstShow = false;
}

void TMainForm::FormClose()
{
    if (m_closed)
        return;
    // The second start that handed these over has been told they arrived.
    keepHandedOverFiles();
    m_closed = true;
    if (XaudioPlayer1) {
        XaudioPlayer1->Stop();
        XaudioPlayer1->OutputReset();
        XaudioPlayer1->Exit();
    }
    // Taken while the playlist is still there.
    storeSession();
    m_state.PlaylistFiles.clear();
    m_state.PlaylistLengths.clear();
    FreeSkinBitmaps();
    SkinLayout.reset();
    // The controller goes with the window; until then (a start-up scan handles events) it must
    // start nothing more.
    if (DataModule1)
        DataModule1->endRun();
}

void TMainForm::storeSession()
{
    if (!m_settings)
        return;
    // A failed write is shown, but never keeps the user from leaving the program.
    guarded([this] { saveRunState(*m_settings, m_state, pos()); });
    if (DataModule1)
        guarded([this] { DataModule1->storeSession(*m_settings); });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    SkinnedWindow::closeEvent(event);
    // Closing the main window ends the program, whatever other windows are open.
    QCoreApplication::quit();
}

} // namespace zorvy
