#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "core/FolderScan.h"
#include "platform/Application.h"
#include "platform/FilePath.h"
#include "ui/main/MainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace zorvy {

namespace {

const QString UriList = QStringLiteral("text/uri-list");

} // namespace

QStringList TPlayListForm::droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasFormat(UriList))
        return files;
    const QList<QByteArray> lines = data->data(UriList).split('\n');
    for (const QByteArray &line : lines) {
        // Comment lines and other schemes give no path.
        const QString path = pathFromFileUri(line);
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

void TPlayListForm::DropFiles(const QStringList &files)
{
    TDataModule1 *module = m_mainForm.DataModule1;
    if (!module)
        return;
    // In the order given: a playlist file replaces what the songs before it added. The songs
    // between two playlist files go in together, with one refresh, which ends the same as
    // adding them one at a time. A file that fails is reported and the rest still come.
    QStringList songs;
    const auto addSongs = [&] {
        if (!songs.isEmpty())
            guarded([&] { module->AddFiles(songs); });
        songs.clear();
    };
    for (const QString &path : files) {
        // A folder brings its songs as the music folder scan finds them.
        if (pathKind(path) == PathKind::Folder) {
            songs.append(scanMusicFolder(path).files);
            continue;
        }
        if (TMainForm::IsMpegFile(path)) {
            songs.append(path);
            continue;
        }
        addSongs();
        guarded([&] { module->LoadPlaylist(false, path); });
    }
    addSongs();
}

void TPlayListForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TPlayListForm::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(files);
}

} // namespace zorvy
