#include "core/PlaylistFile.h"

#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy {

QString FileDialogSettings::qtFilter() const
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// The lines of the text: each ends at CR, LF or CR LF, and a zero byte ends the text.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (p < end && *p != '\0') {
        const char *const start = p;
        while (p < end && *p != '\0' && *p != '\r' && *p != '\n')
            ++p;
        lines.append(QByteArray(start, p - start));
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return lines;
}

bool isExtendedHeader(const QByteArray &line)
{
    const QByteArray header("#EXTM3U");
    return line.startsWith(header)
        && (line.size() == header.size() || QChar::isSpace(uchar(line.at(header.size()))));
}

// "http://host/x.mp3" names no file here, and resolving it as a relative path would only hide
// what it is: such entries stay as written.
bool hasUriScheme(const QByteArray &entry)
{
    const qsizetype colon = entry.indexOf("://");
    if (colon <= 0 || !std::isalpha(uchar(entry.at(0))))
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const uchar c = uchar(entry.at(i));
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// How an extended list or a .pls file names a song.
class EntryResolver
{
public:
    EntryResolver(const QString &fileName, bool utf8)
        : m_folder(absolutePath(fileName).section(u'/', 0, -2))
        , m_utf8(utf8)
    { }

    QString operator()(const QByteArray &entry) const
    {
        if (entry.size() > 5 && entry.left(5).toLower() == "file:") {
            if (const QString path = pathFromFileUri(entry); !path.isEmpty())
                return path;
        }
        const QString text = m_utf8 ? QString::fromUtf8(entry) : pathFromBytes(entry);
        if (text.startsWith(u'/') || hasUriScheme(entry))
            return text;
        return QDir::cleanPath(m_folder + u'/' + text);
    }

private:
    QString m_folder;
    bool m_utf8;
};

QStringList parseExtended(const QList<QByteArray> &lines, const EntryResolver &resolve)
{
    QStringList entries;
    for (const QByteArray &line : lines) {
        if (!line.isEmpty() && !line.startsWith('#'))
            entries.append(resolve(line));
    }
    return entries;
}

// [playlist] with File1=..., Title1=..., Length1=..., NumberOfEntries=, Version=: only the
// files count, in the order of their numbers, whatever order the lines come in.
QStringList parsePls(const QList<QByteArray> &lines, const EntryResolver &resolve)
{
    std::vector<std::pair<qulonglong, QByteArray>> files;
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        bool numbered = false;
        const qulonglong number
            = key.size() > 4 && key.left(4).toLower() == "file" && std::isdigit(uchar(key.at(4)))
            ? key.mid(4).toULongLong(&numbered)
            : 0;
        const QByteArray value = line.mid(equals + 1);
        if (numbered && !value.isEmpty())
            files.emplace_back(number, value);
    }
    std::stable_sort(
        files.begin(), files.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList entries;
    for (const auto &file : files)
        entries.append(resolve(file.second));
    return entries;
}

} // namespace

QStringList parsePlaylist(const QByteArray &bytes)
{
    QStringList entries;
    for (const QByteArray &line : splitLines(bytes))
        entries.append(pathFromBytes(line));
    return entries;
}

QStringList parsePlaylistFile(const QByteArray &bytes, const QString &fileName)
{
    const bool utf8 = fileName.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
    const bool pls = fileName.endsWith(QLatin1String(".pls"), Qt::CaseInsensitive);
    // Lists written on other systems often open with a byte-order mark.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray text = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    const QList<QByteArray> lines = splitLines(text);
    const bool extended = utf8 || (!lines.isEmpty() && isExtendedHeader(lines.first()));
    if (!pls && !extended)
        return parsePlaylist(bytes);
    const EntryResolver resolve(fileName, utf8);
    return pls ? parsePls(lines, resolve) : parseExtended(lines, resolve);
}

bool isBinaryData(const QByteArray &bytes)
{
    // The one common format whose signature puts a line end before any zero byte, made so to
    // catch transfers that alter line ends.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return true;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n')
            return false;
        if (c == '\0')
            return true;
    }
    return false;
}

QByteArray formatPlaylist(const QStringList &entries)
{
    QByteArray bytes;
    for (const QString &entry : entries) {
        bytes.append(pathToBytes(entry));
        bytes.append("\r\n", 2);
    }
    return bytes;
}

QStringList readPlaylistFile(const QString &fileName)
{
    const auto cannotOpen = [&fileName](const char *reason = nullptr) {
        QString message = QStringLiteral("Cannot open file ") + displayPath(fileName);
        if (reason)
            message += QStringLiteral(": ") + QLatin1String(reason);
        return std::runtime_error(message.toStdString());
    };
    const char *const tooLarge = "larger than 16 MiB, the most a playlist file may hold";
    static_assert(MaxPlaylistFileSize == 16 * 1024 * 1024, "the message names the limit");

    // Opened without blocking, so that a FIFO cannot hold the player until some writer comes;
    // then refused unless it is a regular file, since a FIFO or a device (/dev/zero) may never
    // end.
    const int fd = openPath(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen();
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw cannotOpen();
    if (!S_ISREG(st.st_mode))
        throw cannotOpen("not a regular file");
    if (st.st_size > MaxPlaylistFileSize)
        throw cannotOpen(tooLarge);

    // Read to the end rather than to the size fstat gave: the file may grow meanwhile, and some
    // (those of /proc) report none.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > MaxPlaylistFileSize)
                throw cannotOpen(tooLarge);
            bytes.resize(qMin<qsizetype>(2 * filled, MaxPlaylistFileSize + 1));
        }
        const ssize_t count = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw cannotOpen();
        if (count == 0)
            break;
        filled += qsizetype(count);
    }
    bytes.truncate(filled);
    // Whatever is neither a song nor text would fill the list with its header bytes.
    if (isBinaryData(bytes))
        throw cannotOpen("neither a song nor a playlist file");
    return parsePlaylistFile(bytes, fileName);
}

void writePlaylistFile(const QString &fileName, const QStringList &entries)
{
    // The old file is replaced only once the new one is completely on disk.
    if (!replaceFile(fileName, formatPlaylist(entries)))
        throw std::runtime_error(
            QString(QStringLiteral("Cannot create file ") + displayPath(fileName)).toStdString());
}

} // namespace zorvy
