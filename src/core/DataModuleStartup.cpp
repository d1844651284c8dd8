#include "core/DataModule.h"

#include "core/FolderScan.h"
#include "core/MainView.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zorvy {

void TDataModule1::DataModule1Create(const SettingsStore &settings)
{
    // The one start of the player: what saves killed midway left beside the settings goes.
    removeStaleSaves(settings);
    if (const QString message = Vumeter1.OpenMixer(); !message.isEmpty())
        Dialogs::instance().showMessage(Dialogs::Icon::Information, QString(), message);
    // The meter ticks from the first playback on (runMeter).
    m_meterStarted = true;
    runMeter();
    VULeftLevel = 0;
    VURightLevel = 0;
    if (m_state.UseTimer)
        WakeUpTimer.start();
    const Session session = readSession(settings);
    restoreSound(session);
    const QStringList stored = storedPlaylist(settings);
    const bool scan = m_state.UseMP3Directory && !m_state.MP3Directory.isEmpty();
    if (scan) {
        ScanMusicFolder(m_state.MP3Directory);
        if (m_runEnded)
            return;
    }
    restorePlaylist(stored, session.current, scan);
    if (!m_state.PlaylistFiles.isEmpty()) {
        m_state.PlayButtonUp = true;
        m_mainView.RedrawElement(MainView::PlayButton);
    }
    const OpenWindows open = readOpenWindows(settings);
    if (open.playlist)
        m_mainView.ShowPlaylist();
    if (open.equalizer)
        m_mainView.ShowEqualizer();
}

void TDataModule1::ScanMusicFolder(const QString &folder)
{
    // Each folder's files join as soon as it is read, and "Total" follows, so a long scan shows
    // its progress; pending events are handled between folders, so the window repaints and
    // reacts. A close of the main window meanwhile ends the scan: the lists are gone.
    QElapsedTimer sinceShown;
    int shownCount = -1;
    scanMusicFolder(folder, [&](const QStringList &files) {
        m_state.PlaylistFiles.addMany(files);
        if (m_state.ExtLoad) {
            for (const QString &path : files)
                ProbeLength(path);
        }
        // At most 25 times a second: no one reads a count faster, and a draw costs more than
        // reading a folder.
        const int count = m_state.PlaylistFiles.count();
        if (count != shownCount && (!sinceShown.isValid() || sinceShown.elapsed() >= 40)) {
            showTotal();
            shownCount = count;
            sinceShown.start();
        }
        QCoreApplication::processEvents();
        return !m_runEnded;
    });
    if (m_runEnded)
        return;
    showTotal();
    if (!m_state.PlaylistFiles.isEmpty())
        OpenCurrent();
}

void TDataModule1::endRun()
{
    m_runEnded = true;
    for (QTimer *timer : {&WakeUpTimer, &VUTimer, &ScrollTimer})
        timer->stop();
    BarTimer.stop();
    LightsOutTimer.stop();
}

} // namespace zorvy
