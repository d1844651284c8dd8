#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>

namespace zorvy {

// File names are bytes, and not every name is valid UTF-8 (collections copied from other
// systems). The program holds paths as QString in a lossless form: bytes that are valid UTF-8
// become their characters, and every other byte b becomes the lone surrogate U+DC00 + b, which
// no valid UTF-8 produces. Qt's own file classes would re-encode such a path lossily, so a path
// reaches the file system only through pathToBytes().

/// The path of these file-system bytes; pathToBytes() gives them back exactly.
QString pathFromBytes(const QByteArray &bytes);
/// The file-system bytes of a path made by pathFromBytes() (or of any text: a lone surrogate
/// outside the byte range becomes U+FFFD).
QByteArray pathToBytes(const QString &path);
/// The path as shown to the user: each byte that was not UTF-8 shows as U+FFFD.
QString displayPath(const QString &path);
/// Whether the path holds bytes that are not UTF-8.
bool hasRawBytes(QStringView path);
/// The path's bytes that are not UTF-8, in order (empty for most paths).
QByteArray rawBytes(QStringView path);

/// A name as Qt's file classes decode it (a file dialog's answer), back in the lossless form:
/// where a byte that is not UTF-8 became U+FFFD, the one entry of that folder that Qt shows
/// under the same name is taken. Unchanged when the name exists as it is, or when no entry or
/// more than one fits (the last part of a new file's name stays as typed).
QString pathFromQtName(const QString &name);

/// The local path of a "file:" URI (no host, or "localhost"), read from its bytes so that a name
/// that is not UTF-8 keeps them; empty for anything else. A bare '?' or '#' ends the path.
QString pathFromFileUri(QByteArray uri);

/// The program's arguments after the program name, as paths. Read after the application object
/// has taken its own options out of argv.
QStringList pathArguments(int argc, const char *const *argv);
/// The path made absolute against the current folder (read as bytes), with "." and ".." and
/// doubled slashes removed as QDir::cleanPath does.
QString absolutePath(const QString &path);

enum class PathKind
{
    Missing,
    File,
    Folder,
    Other
};
/// What the path names, following links; a dangling link is Missing.
PathKind pathKind(const QString &path);
/// ::open() of the path's bytes, close-on-exec; -1 with errno set on failure.
int openPath(const QString &path, int flags);
/// Replaces the file's content atomically (QSaveFile's way, which cannot take such paths): the
/// bytes go to a new file in the same folder, which then takes the name, so a failed write
/// leaves the old file whole. A replaced file keeps its permissions; a link keeps pointing to
/// the file it names. False when it could not be done; the reason then goes to stderr.
bool replaceFile(const QString &path, const QByteArray &bytes);
/// Removes from folder what saves that were killed midway left there: replaceFile()'s
/// temporaries, and QSaveFile's of the files named (the name, a dot and six letters or
/// digits), once last written longer than olderThan ago. Other files, and whatever is no
/// regular file, stay. A file that cannot be removed stays too, silently.
void removeStaleTemporaries(
    const QString &folder, const QStringList &names, std::chrono::seconds olderThan);
/// Tells on stderr that a file the program keeps could not be written, and why: the one trace
/// left where no window can show it (a close at logout, a run from a script).
void reportFailedWrite(const QString &path, const QString &reason);

} // namespace zorvy
