/*
 * Saves and restores the session: the output volume, balance, mute flag and current entry, along
 * with the playlist kept beside the settings. At start, restoreSound applies the sound settings,
 * storedPlaylist reads the saved list, and restorePlaylist merges that list with any folder scan
 * and opens the entry that was current.
 */
#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/Dialogs.h"
#include "platform/FilePath.h"

#include <algorithm>
#include <exception>

namespace zorvy {

Session TDataModule1::currentSession() const
{
    Session session;
    const quint32 volume = m_engine.outputVolume();
    // The engine packs both channels into one value, left in the low 16 bits and right in the high
    // 16: 0x00C80064 gives left 100 and right 200.
    session.volumeLeft = int(volume & 0xFFFFu);
    session.volumeRight = int(volume >> 16);
    session.balance = m_state.BalanceLevel;
    session.muted = m_state.Muted;
    const int count = m_state.PlaylistFiles.count();
    // An empty list gives -1; otherwise a stale index is clamped into range.
    session.current = count == 0 ? -1 : std::clamp(CurrentIndex, 0, count - 1);
    return session;
}

void TDataModule1::storeSession(SettingsStore &settings) const
{
    saveSession(settings, currentSession(), m_state.PlaylistFiles.items());
}

void TDataModule1::restoreSound(const Session &session)
{
    applyReplayGain();
    m_engine.setOutputVolume(quint32(session.volumeLeft) | quint32(session.volumeRight) << 16);
    m_state.BalanceLevel = session.balance;
    m_engine.SetOutputVolume(session.balance, 255, 255);
    // Mute is only switched on here; a false flag leaves the current state as it is.
    if (session.muted) {
        m_state.Muted = true;
        m_engine.OutputMute();
        m_mainView.RedrawElement(MainView::MuteButton);
    }
}

QStringList TDataModule1::storedPlaylist(const SettingsStore &settings)
{
    const QString file = sessionPlaylistFile(settings);
    if (pathKind(file) == PathKind::Missing)
        return {};
    try {
        return readPlaylistFile(file);
    } catch (const std::exception &error) {
        // A damaged list costs the last playlist, never the start.
        Dialogs::instance().showMessage(
            Dialogs::Icon::Warning, QString(), QString::fromUtf8(error.what()));
        return {};
    }
}

void TDataModule1::restorePlaylist(const QStringList &stored, int storedCurrent, bool scanned)
{
    // The scan builds the list itself; the stored one would only double its entries.
    if (!scanned && !stored.isEmpty()) {
        m_state.PlaylistFiles.addMany(stored);
        if (m_state.ExtLoad) {
            for (const QString &path : stored)
                ProbeLength(path);
        }
        showTotal();
    }
    if (m_state.PlaylistFiles.isEmpty())
        return;
    // The stored entry is found again by its path, because adding may sort the list or refuse
    // duplicates and so move it. indexOf takes the first occurrence.
    const int found = storedCurrent >= 0 && storedCurrent < stored.size()
        ? int(m_state.PlaylistFiles.items().indexOf(stored.at(storedCurrent)))
        : -1;
    // The scan has opened its first entry already.
    if (found >= 0 && (found != CurrentIndex || !scanned)) {
        SelectEntry(found);
        OpenCurrent();
    } else if (!scanned) {
        OpenCurrent();
    }
}

} // namespace zorvy
