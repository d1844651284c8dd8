#include "core/PlaylistFile.h"

#include "platform/FilePath.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <stdexcept>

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

QStringList parsePlaylist(const QByteArray &bytes)
{
    QStringList entries;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (p < end && *p != '\0') {
        const char *const start = p;
        while (p < end && *p != '\0' && *p != '\r' && *p != '\n')
            ++p;
        entries.append(pathFromBytes(QByteArray(start, p - start)));
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return entries;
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
    return parsePlaylist(bytes);
}

void writePlaylistFile(const QString &fileName, const QStringList &entries)
{
    // The old file is replaced only once the new one is completely on disk.
    if (!replaceFile(fileName, formatPlaylist(entries)))
        throw std::runtime_error(
            QString(QStringLiteral("Cannot create file ") + displayPath(fileName)).toStdString());
}

} // namespace zorvy
