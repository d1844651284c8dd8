#pragma once

#include <QString>

namespace zorvy {

/// What a path given to the player is taken as.
enum class PathClass
{
    /// An MPEG audio file by its name (IsMpegFile).
    Song,
    /// Its songs come as the music folder scan finds them.
    Folder,
    /// Any other file: its lines replace the playlist.
    PlaylistFile,
};

PathClass classifyPath(const QString &path);
/// Whether a file is taken as a song by its name: the extension (after the last dot of the name
/// part) begins with "MP2" or "MP3" in any case.
bool IsMpegFile(const QString &fileName);

/// How opened paths join the playlist.
enum class OpenMode
{
    /// Added only (a drop, an enqueue, the Open Files dialog).
    Add,
    /// Added, and the first song among them starts when nothing plays (a second start's files,
    /// files on the command line, a desktop request to open a file).
    AddAndPlay,
};

} // namespace zorvy
