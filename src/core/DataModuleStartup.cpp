#include "core/DataModule.h"

#include "core/FolderScan.h"
#include "core/MainView.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace zorvy {

void TDataModule1::DataModule1Create(const SettingsStore &settings)
{
    if (const QString message = Vumeter1.OpenMixer(); !message.isEmpty())
        Dialogs::instance().showMessage(Dialogs::Icon::Information, QString(), message);
    VUTimer.start();
    VULeftLevel = 0;
    VURightLevel = 0;
    if (m_state.UseTimer)
        WakeUpTimer.start();
    if (m_state.UseMP3Directory && !m_state.MP3Directory.isEmpty()) {
        ScanMusicFolder(m_state.MP3Directory);
        if (!m_state.PlaylistFiles.isEmpty()) {
            m_state.PlayButtonUp = true;
            m_mainView.RedrawElement(MainView::PlayButton);
        }
    }
    const OpenWindows open = ReadOpenWindows(settings);
    if (open.playlist)
        m_mainView.ShowPlaylist();
    if (open.equalizer)
        m_mainView.ShowEqualizer();
}

void TDataModule1::ScanMusicFolder(const QString &folder)
{
    // Pending events are handled as the scan goes, so the visible window repaints and reacts.
    const FolderScanResult scan
        = scanMusicFolder(folder, [] { QCoreApplication::processEvents(); });
    for (const QString &path : scan.files) {
        m_state.PlaylistFiles.add(path);
        if (m_state.ExtLoad)
            ProbeLength(path);
    }
    m_mainView.ShowText(QStringLiteral("Total"), MainView::TotalField,
        QString::number(m_state.PlaylistFiles.count()));
    if (!m_state.PlaylistFiles.isEmpty())
        OpenCurrent();
}

} // namespace zorvy
