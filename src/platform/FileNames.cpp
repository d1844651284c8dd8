#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace zorvy {

QString pathIgnoringCase(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.exists())
        return path;
    // Only when the exact name is missing: a skin folder holds a few dozen names.
    const QDir folder = info.dir();
    const QString name = info.fileName();
    const QStringList entries
        = folder.entryList(QStringList(), QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return path;
}

} // namespace zorvy
