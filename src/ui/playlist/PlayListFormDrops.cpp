/*
 * Accepts files dragged onto the playlist: droppedFiles turns a text/uri-list payload into local
 * paths, drag-enter is accepted only when at least one path results, and a drop hands the paths to
 * the controller to be added.
 */
#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "platform/FilePath.h"
#include "ui/WindowContext.h"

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

void TPlayListForm::dropFiles(const QStringList &files)
{
    if (TDataModule1 *module = m_context.controller())
        module->openPaths(files, OpenMode::Add);
}

void TPlayListForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TPlayListForm::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    // An empty drop is not accepted, so the source sees it refused.
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    dropFiles(files);
}

} // namespace zorvy
