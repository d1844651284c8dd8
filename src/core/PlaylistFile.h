#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorvy {

/// One of the controller's file dialogs: its title, its filter in the "Name|patterns|..." form,
/// the extension added to a name typed without one, and whether several files may be chosen.
struct FileDialogSettings
{
    QString title;
    QString filter;
    QString defaultExt;
    bool multiSelect = false;

    /// The filter as Qt's dialogs take it: "Name (patterns);;...".
    QString qtFilter() const;
};

/// The lines of a playlist file: a line ends at CR, LF or CR LF, a zero byte ends the text,
/// and every line is one entry as it stands (no trimming, no comments).
QStringList parsePlaylist(const QByteArray &bytes);
/// The playlist file's bytes: every entry followed by CR LF, nothing else.
QByteArray formatPlaylist(const QStringList &entries);

/// The most a playlist file may hold: far beyond any real list (about 100,000 paths), yet
/// small enough that a wrong file is refused at once.
constexpr qint64 MaxPlaylistFileSize = 16 * 1024 * 1024;

/// Reads a playlist file; throws std::runtime_error "Cannot open file <name>", followed by the
/// reason when the file is not a regular file (a FIFO, a device, a folder) or holds more than
/// MaxPlaylistFileSize bytes.
QStringList readPlaylistFile(const QString &fileName);
/// Replaces the file atomically, so a failed write leaves the old one whole; throws
/// std::runtime_error "Cannot create file <name>".
void writePlaylistFile(const QString &fileName, const QStringList &entries);

} // namespace zorvy
