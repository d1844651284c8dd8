/*
 * Makes and reads files by byte paths with POSIX calls, so names never pass through Qt's encoding.
 * The path comes from a QTemporaryDir and is encoded once. The destructor walks the folder with
 * nftw and deletes everything inside it, leaving an empty folder for QTemporaryDir to remove.
 * shellWord spells bytes as printf octal escapes.
 */
#include "support/RawNameFolder.h"

#include <QFile>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy::test {

namespace {

// FTW_DEPTH visits children before their folder, so each folder is already empty when remove
// deletes it. Returning 0 keeps the walk going even when a removal fails.
int removeEntry(const char *path, const struct stat *, int, FTW *position)
{
    // The folder itself is left to QTemporaryDir.
    if (position->level > 0)
        ::remove(path);
    return 0;
}

} // namespace

RawNameFolder::RawNameFolder()
    : m_path(QFile::encodeName(m_dir.path()))
{ }

RawNameFolder::~RawNameFolder()
{
    if (isValid())
        ::nftw(m_path.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QByteArray RawNameFolder::makeFolder(const QByteArray &relative) const
{
    const QByteArray path = m_path + '/' + relative;
    // mkdir fails, and an empty result comes back, when the name exists or its parent folder is
    // missing.
    return ::mkdir(path.constData(), 0700) == 0 ? path : QByteArray();
}

QByteArray RawNameFolder::writeFile(const QByteArray &relative, const QByteArray &contents) const
{
    const QByteArray path = m_path + '/' + relative;
    // O_EXCL makes this fail on an existing name, so no file is ever overwritten.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    const bool written
        = ::write(fd, contents.constData(), size_t(contents.size())) == ssize_t(contents.size());
    ::close(fd);
    return written ? path : QByteArray();
}

QByteArray RawNameFolder::readFile(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    // AutoCloseHandle hands the descriptor to the QFile. If the open fails, ownership has not
    // passed, so it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return "<unreadable>";
    }
    return file.readAll();
}

QByteArray shellWord(const QByteArray &bytes)
{
    // Octal escapes in printf's format need no quoting. (The command substitution would cut
    // trailing line breaks; no test name ends in one.)
    QByteArray format;
    for (const char byte : bytes)
        format += '\\' + QByteArray::number(uchar(byte), 8).rightJustified(3, '0');
    return "\"$(printf '" + format + "')\"";
}

} // namespace zorvy::test
