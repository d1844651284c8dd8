#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvy {

/// What one music folder scan found.
struct FolderScanResult
{
    /// The folders searched, depth-first pre-order: a folder comes before its sub-folders, and
    /// the sub-folders of one folder come before that folder's next sibling. The first entry is
    /// the start folder exactly as given; the others are their parent's path, a "/" if that path
    /// lacks one, and the folder's name.
    QStringList FoundFiles;
    /// The "*.mp3" files, folder by folder in the order of FoundFiles (so a folder's own files
    /// come before those of its sub-folders), each as its folder's path, a "/" if that path
    /// lacks one, and the file name. This is the order in which they join the playlist.
    QStringList files;
};

/// Searches Folder and all its sub-folders for "*.mp3" files.
///
/// - Entries whose name starts with "." are hidden: neither searched nor added.
/// - The ".mp3" suffix is matched without regard to case; only regular files (or links to them)
///   count, so a folder named "x.mp3", a FIFO or a dangling link is never a file.
/// - The entries of one folder are taken in name order, compared without regard to case (ties by
///   bytes), so the result does not depend on the file system's directory order.
/// - Links to folders are followed, but a folder already searched (same device and inode, however
///   it was reached) is not searched or listed again: link loops end, and no file comes twice.
/// - A folder that cannot be read adds nothing; the scan goes on with the next one.
/// - An empty Folder finds nothing.
///
/// folderRead, when given, is called after each folder of FoundFiles has been read, with the
/// files it adds (often none), so the caller can take them, show its progress and handle
/// pending events during a long scan. The scan goes on while it returns true; when it returns
/// false the scan ends there, and the result holds what was found so far.
///
/// The controller's ScanMusicFolder(Folder) is then:
///     scanMusicFolder(Folder, [](const QStringList &files) {
///         PlaylistFiles.addMany(files);          // sorted in when sorting is on
///         if (ExtLoad) ProbeLength each of files;
///         ShowText(Total, PlaylistFiles.count()); // the progress
///         processEvents();
///         return the program goes on;
///     });
///     ShowText(Total, PlaylistFiles.count());     // shown even when nothing was found
///     if (!PlaylistFiles.isEmpty()) OpenCurrent();
using FolderScanStep = std::function<bool(const QStringList &folderFiles)>;

FolderScanResult scanMusicFolder(const QString &Folder, const FolderScanStep &folderRead = {});

} // namespace zorvy
