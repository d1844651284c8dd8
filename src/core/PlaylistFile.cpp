#include "core/PlaylistFile.h"

#include "platform/FilePath.h"

#include <QFile>

#include <fcntl.h>
#include <stdexcept>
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
    // Opened through the name's bytes: QFile given the name would lose those that are not UTF-8.
    QFile file;
    const int fd = openPath(fileName, O_RDONLY);
    if (fd >= 0 && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(fd);
    if (!file.isOpen())
        throw std::runtime_error(
            QString(QStringLiteral("Cannot open file ") + displayPath(fileName)).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QString(QStringLiteral("Cannot open file ") + displayPath(fileName)).toStdString());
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
