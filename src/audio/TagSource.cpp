#include "audio/TagSource.h"

#include "platform/FilePath.h"

#include <fcntl.h>
#include <unistd.h>

namespace zorvy {

QByteArray BufferSource::read(qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || offset >= size())
        return {};
    return m_bytes.sliced(offset, std::min(length, size() - offset)).toByteArray();
}

FileSource::FileSource(const QString &path)
{
    // Only regular files: a FIFO or a device could block or read without end.
    if (pathKind(path) != PathKind::File)
        return;
    const int fd = openPath(path, O_RDONLY);
    if (fd < 0)
        return;
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    m_size = m_file.size();
}

QByteArray FileSource::read(qint64 offset, qint64 length)
{
    if (!isOpen() || offset < 0 || length <= 0 || offset >= m_size || !m_file.seek(offset))
        return {};
    return m_file.read(std::min(length, m_size - offset));
}

} // namespace zorvy
