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
/// The entries of the playlist file fileName holding these bytes. An extended list (its first
/// line "#EXTM3U", or a name ending in ".m3u8", which is read as UTF-8) skips empty lines and
/// those starting with '#'; a ".pls" file gives its FileN= values in the order of N. Both
/// resolve relative paths against the playlist file's folder and take "file:" URIs as paths.
/// Any other file is read by parsePlaylist().
QStringList parsePlaylistFile(const QByteArray &bytes, const QString &fileName);
/// Whether the bytes hold no text: a zero byte before the first line end (a WAV, most images,
/// an archive), or the signature of a PNG image.
bool isBinaryData(const QByteArray &bytes);
/// The playlist file's bytes: every entry followed by CR LF, nothing else.
QByteArray formatPlaylist(const QStringList &entries);

/// The most a playlist file may hold: far beyond any real list (about 100,000 paths), yet
/// small enough that a wrong file is refused at once.
constexpr qint64 MaxPlaylistFileSize = 16 * 1024 * 1024;

/// Reads a playlist file (parsePlaylistFile()); throws std::runtime_error "Cannot open file
/// <name>", followed by the reason when the file is not a regular file (a FIFO, a device, a
/// folder), holds more than MaxPlaylistFileSize bytes or is binary data.
QStringList readPlaylistFile(const QString &fileName);
/// Replaces the file atomically, so a failed write leaves the old one whole; throws
/// std::runtime_error "Cannot create file <name>".
void writePlaylistFile(const QString &fileName, const QStringList &entries);

} // namespace zorvy
