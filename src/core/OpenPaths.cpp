/*
 * Sorts an opened path into folder, song or playlist file, by what pathKind reports and then by
 * the name's extension.
 */
#include "core/OpenPaths.h"

#include "platform/FilePath.h"

#include <QFileInfo>

namespace zorvy {

bool IsMpegFile(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name with no dot has an empty extension; "x.Mp3u" still counts as a song.
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
    return extension.startsWith(u"MP2") || extension.startsWith(u"MP3");
}

PathClass classifyPath(const QString &path)
{
    if (pathKind(path) == PathKind::Folder)
        return PathClass::Folder;
    return IsMpegFile(path) ? PathClass::Song : PathClass::PlaylistFile;
}

} // namespace zorvy
