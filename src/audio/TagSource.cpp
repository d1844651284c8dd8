#include "audio/TagSource.h"

#include "platform/FilePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy {

QByteArray BufferSource::read(qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || offset >= size())
        return {};
    return m_bytes.sliced(offset, std::min(length, size() - offset)).toByteArray();
}

namespace {

constexpr qint64 WindowSize = 4096;

// Up to length bytes at offset; fewer only at the end of the file or on an error.
QByteArray readAt(int fd, qint64 offset, qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t step = ::pread(fd, bytes.data() + done, size_t(length - done), offset + done);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        done += step;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

FileSource::FileSource(const QString &path)
{
    // Only regular files: a FIFO or a device could block or read without end.
    if (pathKind(path) != PathKind::File)
        return;
    m_fd = openPath(path, O_RDONLY);
    struct stat status;
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0)
        m_size = status.st_size;
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray FileSource::read(qint64 offset, qint64 length)
{
    if (!isOpen() || offset < 0 || length <= 0 || offset >= m_size)
        return {};
    length = std::min(length, m_size - offset);
    const bool inWindow
        = offset >= m_windowOffset && offset + length <= m_windowOffset + m_window.size();
    if (!inWindow) {
        // Large reads (a picture) go straight through; small ones fill the window.
        if (length > WindowSize)
            return readAt(m_fd, offset, length);
        m_windowOffset = offset;
        m_window = readAt(m_fd, offset, std::min(WindowSize, m_size - offset));
        if (length > m_window.size())
            return m_window;
    }
    return m_window.sliced(offset - m_windowOffset, length);
}

} // namespace zorvy
