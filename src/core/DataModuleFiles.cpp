#include "core/DataModule.h"

#include "core/FolderScan.h"
#include "core/MainView.h"
#include "core/SharedState.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QSet>

namespace zorvy {

void TDataModule1::LoadPlaylist(bool fromDialog, const QString &fileName)
{
    QStringList chosen {fileName};
    if (fromDialog)
        chosen = Dialogs::instance().askOpenFiles(
            OpenDialog2.title, OpenDialog2.qtFilter(), OpenDialog2.multiSelect);
    // A cancelled dialog keeps the entries, and the refresh below still runs.
    if (!chosen.isEmpty()) {
        // Read first: a file that cannot be read leaves the playlist as it was.
        const QStringList entries = readPlaylistFile(chosen.first());
        m_state.PlaylistFiles.assign(entries);
        // The jump box searches the tags of the list's entries only.
        if (!m_knownTags.isEmpty()) {
            const QSet<QString> kept(entries.cbegin(), entries.cend());
            m_knownTags.removeIf([&](QHash<QString, EntryTags>::iterator known) {
                return !kept.contains(known.key());
            });
        }
        // The list is new: CurrentIndex keeps its number, and the entry there follows it.
        m_currentTookOver = false;
        requeue();
    }
    if (m_state.PlaylistFiles.isEmpty()) {
        // An empty file read in leaves none of the old rows, counts or buttons behind.
        if (!chosen.isEmpty())
            showEmptyList();
        clampTopIndex();
        return;
    }
    afterEntriesChanged();
    UpdateTotals();
}

void TDataModule1::AddFiles(bool fromDialog, const QString &fileName)
{
    if (fromDialog) {
        AddFiles(Dialogs::instance().askOpenFiles(
            OpenDialog1.title, OpenDialog1.qtFilter(), OpenDialog1.multiSelect));
    } else {
        AddFiles(QStringList {fileName});
    }
}

void TDataModule1::AddFiles(const QStringList &files)
{
    // A sorted list may take new entries in before the current one: it stays current.
    keepCurrentEntry([&] { m_state.PlaylistFiles.addMany(files); });
    if (m_state.ExtLoad) {
        for (const QString &file : files)
            ProbeLength(file);
    }
    if (m_state.PlaylistFiles.isEmpty())
        return;
    afterEntriesChanged();
}

void TDataModule1::afterEntriesChanged()
{
    if (!keepCurrentIndexInList())
        SelectEntry(CurrentIndex);
    if (!m_state.IsPlaying) {
        m_state.PlayButtonUp = true;
        m_mainView.RedrawElement(MainView::PlayButton);
        OpenCurrent();
    }
    RefreshPlaylist();
    showTotal();
    UpdateNextButton();
    Q_EMIT currentEntryChanged();
}

bool TDataModule1::openPaths(const QStringList &paths, OpenMode mode)
{
    QStringList songs;
    QString first;
    const auto addSongs = [&] {
        if (songs.isEmpty())
            return;
        if (first.isEmpty())
            first = songs.first();
        guarded([&] { AddFiles(songs); });
        songs.clear();
    };
    for (const QString &path : paths) {
        switch (classifyPath(path)) {
        case PathClass::Folder:
            songs.append(scanMusicFolder(path).files);
            break;
        case PathClass::Song:
            songs.append(path);
            break;
        case PathClass::PlaylistFile:
            // The songs before it go in first, so that it replaces them.
            addSongs();
            guarded([&] { LoadPlaylist(false, path); });
            break;
        }
        // A path may have taken long (a folder's scan) or shown a message: the program may
        // have ended meanwhile.
        if (m_runEnded)
            return false;
    }
    addSongs();
    if (mode != OpenMode::AddAndPlay || first.isEmpty() || m_state.IsPlaying)
        return false;
    const int index = m_state.PlaylistFiles.indexOf(first);
    if (index < 0)
        return false;
    return PlayEntry(1, index, 1);
}

void TDataModule1::SavePlaylist()
{
    const QString name = Dialogs::instance().askSaveFile(
        SaveDialog1.title, SaveDialog1.qtFilter(), SaveDialog1.defaultExt);
    if (name.isEmpty())
        return;
    writePlaylistFile(name, m_state.PlaylistFiles.items());
}

} // namespace zorvy
