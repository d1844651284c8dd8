#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "platform/Application.h"
#include "platform/FilePath.h"
#include "ui/main/MainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace zorvy {

namespace {

const QString UriList = QStringLiteral("text/uri-list");

// The local path of one line of a URI list, empty for anything else. Read from the bytes, not
// through QUrl: its local file decodes the name as UTF-8 and loses bytes that are not.
QString localPath(QByteArray line)
{
    line = line.trimmed();
    const QByteArray scheme("file:");
    if (line.isEmpty() || line.startsWith('#') || line.size() <= scheme.size()
        || line.left(scheme.size()).toLower() != scheme)
        return {};
    QByteArray rest = line.mid(scheme.size());
    if (rest.startsWith("//")) {
        // Only this machine's files: no host, or "localhost".
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0)
            return {};
        const QByteArray host = rest.mid(2, slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost")
            return {};
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/'))
        return {};
    // A name's own '?' and '#' come percent-encoded; bare ones end the path.
    for (const char stop : {'?', '#'}) {
        if (const qsizetype at = rest.indexOf(stop); at >= 0)
            rest.truncate(at);
    }
    return pathFromBytes(QByteArray::fromPercentEncoding(rest));
}

} // namespace

QStringList TPlayListForm::droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasFormat(UriList))
        return files;
    const QList<QByteArray> lines = data->data(UriList).split('\n');
    for (const QByteArray &line : lines) {
        const QString path = localPath(line);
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
