/*
 * Turns file names between the raw bytes the system uses and QString without losing any byte, and
 * does the file system work that needs those bytes. pathFromBytes() decodes valid UTF-8 and turns
 * each other byte b from 0x80 to 0xFF into the lone low surrogate EscapeBase + b; pathToBytes()
 * reverses this, so every system call here takes pathToBytes(path). displayPath(), hasRawBytes()
 * and rawBytes() inspect those escapes, and pathFromQtName() recovers names that Qt decoded with
 * U+FFFD. replaceFile() writes through a temporary that it renames over the target, and
 * removeStaleTemporaries() deletes leftover temporaries of its own kind and of QSaveFile's.
 */
#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy {

namespace {

// Byte b (0x80 to 0xFF) is stored as EscapeBase + b, from 0xDC80 to 0xDCFF. These are low
// surrogates, which the UTF-8 decoding here never yields alone.
constexpr char16_t EscapeBase = 0xDC00;
// replaceFile()'s temporaries: this, then a random 32-bit number in base 36 (at most seven
// digits).
constexpr char TemporaryPrefix[] = ".zorvy-";
// 36^6 is about 2.2 billion, below the largest 32-bit value, so some numbers need all seven
// digits. isTemporaryName() uses this count as its upper bound.
constexpr qsizetype TemporaryDigits = 7;
// QSaveFile's: the file's name, a dot, then six random letters or digits.
constexpr qsizetype SaveFileLetters = 6;
// U+FFFD, written for a surrogate that is neither half of a pair nor an escaped byte.
constexpr char16_t Replacement = 0xFFFD;

bool isContinuation(uchar byte)
{
    // Matches 10xxxxxx, the form of the second and later bytes of a multi-byte sequence.
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when the byte
// there starts none (overlong forms, encoded surrogates and values past U+10FFFF included).
int validSequence(const QByteArray &bytes, qsizetype i, char32_t &codePoint)
{
    const auto at = [&bytes](qsizetype k) { return static_cast<uchar>(bytes[k]); };
    const uchar lead = at(i);
    int length;
    char32_t minimum;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name is invalid, so its bytes are escaped one at a
    // time.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
        // Adds six payload bits for each continuation byte. Example: E2 82 AC gives 0x2, then
        // 0x82, then 0x20AC.
        codePoint = codePoint << 6 | (at(i + k) & 0x3F);
    }
    // Catches the overlong forms the lead-byte ranges let through (E0 80 80 gives 0, below 0x800),
    // encoded surrogates (ED A0 80 gives 0xD800) and F4 90 80 80, which gives 0x110000.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isEscapedByte(char16_t unit)
{
    // Only 0xDC80 to 0xDCFF count: pathFromBytes escapes bytes of 0x80 and up only, so 0xDC00 to
    // 0xDC7F never stands for a byte.
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    // Encodes without checks. pathToBytes() passes a joined pair, a non-surrogate unit or
    // Replacement, never a lone surrogate.
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | c >> 6));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | c >> 12));
        out.append(char(0x80 | (c >> 6 & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | c >> 18));
        out.append(char(0x80 | (c >> 12 & 0x3F)));
        out.append(char(0x80 | (c >> 6 & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString pathFromBytes(const QByteArray &bytes)
{
    // Most names are valid UTF-8: Qt's decoder is much faster, and gives the same text then.
    // The BOM is kept, as it is part of the name.
    QStringDecoder utf8(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = utf8.decode(bytes);
    // On error, decoded is discarded and the name is decoded again byte by byte below, keeping
    // every byte that Qt would have replaced.
    if (!utf8.hasError())
        return decoded;

    QString path;
    // There are never more units than bytes: a sequence of two to four bytes gives one or two
    // units, and an escaped byte gives one.
    path.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar byte = static_cast<uchar>(bytes[i]);
        if (byte < 0x80) {
            path.append(QChar(byte));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        // Example: 61 E9 62 gives 'a', U+DCE9, 'b', because E9 leads a three-byte form but 62 is
        // not a continuation byte.
        if (const int length = validSequence(bytes, i, codePoint)) {
            // fromUcs4 yields a surrogate pair for code points above U+FFFF.
            path.append(QChar::fromUcs4(codePoint));
            i += length;
        } else {
            path.append(QChar(char16_t(EscapeBase + byte)));
            ++i;
        }
    }
    return path;
}

QByteArray pathToBytes(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // A proper pair is one code point and is written as four bytes.
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size()
            && QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, path[i + 1].unicode()));
            ++i;
        } else if (isEscapedByte(unit)) {
            bytes.append(char(unit - EscapeBase));
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, Replacement);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString displayPath(const QString &path)
{
    if (!hasRawBytes(path))
        return path;
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Pairs are stepped over whole. Each lone surrogate, whether an escaped byte or not, is
        // shown as U+FFFD, so the shown name is well-formed UTF-16.
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size()
            && shown.at(i + 1).isLowSurrogate())
            ++i;
        else if (shown.at(i).isSurrogate())
            shown[i] = QChar(Replacement);
    }
    return shown;
}

bool hasRawBytes(QStringView path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate())
            ++i;
        else if (path[i].isSurrogate())
            return true;
    }
    return false;
}

QByteArray rawBytes(QStringView path)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // Collects only the escaped bytes, in order, and drops all other text; lone surrogates
        // outside 0xDC80 to 0xDCFF add nothing.
        if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate())
            ++i;
        else if (isEscapedByte(path[i].unicode()))
            bytes.append(char(path[i].unicode() - EscapeBase));
    }
    return bytes;
}

namespace {

// The one entry of folder whose name Qt decodes to name; empty when none or several do.
QString entryShownAs(const QString &folder, const QString &name)
{
    // readdir() gives raw names. Each one is decoded twice: as Qt would, to compare with name, and
    // losslessly, to return.
    DIR *dir = ::opendir(pathToBytes(folder).constData());
    if (!dir)
        return {};
    QString found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        // QFile::decodeName() is Qt's own lossy decoding, so it reproduces the U+FFFD-bearing name
        // that Qt handed out.
        if (QFile::decodeName(entry->d_name) == name) {
            found = pathFromBytes(entry->d_name);
            ++matches;
        }
    }
    ::closedir(dir);
    // When Qt shows two raw names the same way they cannot be told apart, so neither one is
    // chosen.
    return matches == 1 ? found : QString();
}

} // namespace

QString pathFromQtName(const QString &name)
{
    // Only names that contain U+FFFD and do not exist as given are rebuilt. A name that really
    // holds U+FFFD and exists passes straight through.
    if (!name.contains(QChar(Replacement)) || pathKind(name) != PathKind::Missing)
        return name;
    // Walks the path one component at a time, so each folder listed is already the name on disk.
    // Example: "/home/a" U+FFFD "b/x" splits into "", "home", "a" U+FFFD "b" and "x"; the empty
    // first part makes the next folder "/".
    const QStringList parts = name.split(QLatin1Char('/'));
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // The first part of a relative name is looked up in the current folder.
        const QString folder
            = i == 0 ? QStringLiteral(".") : (path.isEmpty() ? QStringLiteral("/") : path);
        QString next = i == 0 ? part : path + QLatin1Char('/') + part;
        // A component without U+FFFD, or one that exists as written, is kept. An unresolved one is
        // kept too, and the rest of the path is built on it.
        if (part.contains(QChar(Replacement)) && pathKind(next) == PathKind::Missing) {
            if (const QString entry = entryShownAs(folder, part); !entry.isEmpty())
                next = (i == 0 ? QString() : path + QLatin1Char('/')) + entry;
        }
        path = next;
    }
    return path;
}

QString pathFromFileUri(QByteArray uri)
{
    uri = uri.trimmed();
    const QByteArray scheme("file:");
    // The scheme is matched without regard to case, and a bare "file:" is refused.
    if (uri.size() <= scheme.size() || uri.left(scheme.size()).toLower() != scheme)
        return {};
    QByteArray rest = uri.mid(scheme.size());
    if (rest.startsWith("//")) {
        // Only this machine's files.
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0)
            return {};
        const QByteArray host = rest.mid(2, slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost")
            return {};
        rest = rest.mid(slash);
    }
    // Only absolute paths are accepted, so "file:tmp/x" is refused.
    if (!rest.startsWith('/'))
        return {};
    // A name's own '?' and '#' come percent-encoded.
    for (const char stop : {'?', '#'}) {
        // Cut before percent-decoding, so only a literal '?' or '#' ends the path.
        if (const qsizetype at = rest.indexOf(stop); at >= 0)
            rest.truncate(at);
    }
    return pathFromBytes(QByteArray::fromPercentEncoding(rest));
}

QStringList pathArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    // argv[0] is skipped. Each argument is read as raw bytes, so it gives the same bytes back
    // through pathToBytes().
    for (int i = 1; i < argc; ++i)
        arguments.append(pathFromBytes(argv[i]));
    return arguments;
}

QString absolutePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    // cleanPath() folds "." and ".." in the text without following links.
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // QDir::currentPath() would decode the folder lossily.
    char *current = ::getcwd(nullptr, 0);
    // When the current folder cannot be read, the path is returned cleaned but still relative.
    if (!current)
        return QDir::cleanPath(path);
    const QString folder = pathFromBytes(current);
    std::free(current);
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

PathKind pathKind(const QString &path)
{
    struct stat st;
    // stat() follows links, so a link to a file counts as File and a dangling link as Missing.
    if (path.isEmpty() || ::stat(pathToBytes(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

int openPath(const QString &path, int flags)
{
    // Mode 0666 applies only with O_CREAT and is narrowed by the umask. O_CLOEXEC is always added,
    // so the descriptor does not pass to programs started from here.
    return ::open(pathToBytes(path).constData(), flags | O_CLOEXEC, 0666);
}

bool replaceFile(const QString &path, const QByteArray &bytes)
{
    QByteArray target = pathToBytes(path);
    struct stat existing;
    // For an existing target, writes beside the file that the link resolves to and keeps that
    // file's mode, so a symbolic link stays a link and the file behind it is replaced.
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists) {
        if (char *resolved = ::realpath(target.constData(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const qsizetype slash = target.lastIndexOf('/');
    // Keeps the trailing '/'. A bare name gives an empty folder, so the temporary lands in the
    // current folder, as the target does.
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);

    // Reads errno when it is called, so each failing step must leave its own error there first.
    const auto fail = [&path]() {
        // A short write sets no errno: a full disk or the file size limit.
        reportFailedWrite(path,
            errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                       : QStringLiteral("the disk is full or the file too large"));
        return false;
    };
    QByteArray temporary;
    int fd = -1;
    // O_EXCL makes open() fail on a name already taken. Only that case retries with a new random
    // name, up to 100 times; any other error ends the write.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + TemporaryPrefix
            + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail();
    }
    if (fd < 0)
        return fail();
    // A new file keeps the mode open() gave it; an existing file's permission bits are copied to
    // the temporary before any data is written.
    bool written = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    for (qsizetype done = 0; written && done < bytes.size();) {
        errno = 0;
        // A write may be partial, so done advances by whatever each call took.
        const ssize_t step = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Interrupted by a signal before anything was written: try again.
        if (step < 0 && errno == EINTR)
            continue;
        // A write of zero bytes ends the loop as a failure with errno still 0, which fail()
        // reports as a full disk or a size limit.
        written = step > 0;
        done += step > 0 ? step : 0;
    }
    // The data reaches the disk before the rename, so the name never points at a file whose
    // content has not been stored.
    written = written && ::fsync(fd) == 0;
    // Kept apart from errno, which close() may change; a failure before the rename reports this
    // value.
    const int writeError = errno;
    written = ::close(fd) == 0 && written;
    // rename() replaces the target in one step, so readers see either the old file or the new one.
    // On any failure the temporary is removed and the error is restored for fail().
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.constData());
        errno = error;
        return fail();
    }
    return true;
}

namespace {

bool allOf(QByteArrayView text, bool (*test)(char))
{
    // An empty tail is no match, so the bare prefix, or a name followed by '.', is left alone.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), test);
}

bool isTemporaryName(const QByteArray &name, const QList<QByteArray> &saved)
{
    const QByteArrayView prefix(TemporaryPrefix);
    if (name.startsWith(prefix)) {
        // ".zorvy-" followed by one to seven lowercase base-36 digits, as
        // QByteArray::number(value, 36) writes them.
        return name.size() - prefix.size() <= TemporaryDigits
            && allOf(QByteArrayView(name).sliced(prefix.size()),
                [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
    }
    // Otherwise a QSaveFile temporary of one of the saved names: exactly that name, a '.', and six
    // letters or digits, as in "skin.ini.Ab3xYz" for "skin.ini".
    for (const QByteArray &file : saved) {
        if (name.size() == file.size() + 1 + SaveFileLetters && name.startsWith(file)
            && name.at(file.size()) == '.'
            && allOf(QByteArrayView(name).sliced(file.size() + 1), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')
                       || (c >= 'A' && c <= 'Z');
               }))
            return true;
    }
    return false;
}

} // namespace

void removeStaleTemporaries(
    const QString &folder, const QStringList &names, std::chrono::seconds olderThan)
{
    // names are bare file names within folder, compared as raw bytes because readdir() gives
    // bytes.
    const QByteArray path = pathToBytes(folder) + '/';
    QList<QByteArray> saved;
    for (const QString &name : names)
        saved.append(pathToBytes(name));
    DIR *directory = ::opendir(path.constData());
    if (!directory)
        return;
    // Read once for the whole pass.
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryName(name, saved))
            continue;
        const QByteArray file = path + name;
        // lstat() means a link with a temporary's name is never followed, and only regular files
        // are removed. With olderThan at 3600 s, a file modified 3601 s ago is removed and one
        // modified exactly 3600 s ago stays.
        struct stat st;
        // A temporary in the future (the clock was set back) may still be written: it stays.
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime <= now
            && now - st.st_mtime > olderThan.count())
            ::unlink(file.constData());
    }
    ::closedir(directory);
}

void reportFailedWrite(const QString &path, const QString &reason)
{
    // Built as bytes, so the name reaches stderr exactly as it is on disk, escaped bytes included;
    // the reason is in the locale's encoding.
    const QByteArray line
        = "zorvy: cannot write " + pathToBytes(path) + ": " + reason.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

} // namespace zorvy
