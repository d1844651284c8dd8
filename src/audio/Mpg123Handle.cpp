/*
 * Makes mpg123 decoders that output only signed 16-bit samples, feeds them file bytes through a
 * buffered reader, and opens only regular files. BufferedInput's read and seek are static
 * callbacks that share one object's position and window. Each read copies from the window while
 * the position lies inside it, and otherwise refills the window with pread at that position, so
 * seek only moves the position.
 */
#include "audio/Mpg123Handle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy {

Mpg123Ptr newDecoder()
{
    Mpg123Ptr decoder(mpg123_new(nullptr, nullptr));
    if (!decoder)
        return decoder;
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every format is cleared first, so the loop below leaves signed 16-bit, mono or stereo, at
    // each rate the library lists.
    mpg123_format_none(decoder.get());
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(decoder.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return decoder;
}

void BufferedInput::reset(int fd)
{
    m_fd = fd;
    m_position = 0;
    m_start = 0;
    m_length = 0;
}

mpg123_ssize_t BufferedInput::read(void *self, void *to, size_t bytes)
{
    auto &in = *static_cast<BufferedInput *>(self);
    auto *out = static_cast<unsigned char *>(to);
    size_t done = 0;
    while (done < bytes) {
        const off_t end = in.m_start + off_t(in.m_length);
        // A hit copies from the window: with m_start 8192, m_length 8192 and m_position 10000,
        // bytes come from buffer offset 1808, at most 6384 of them.
        if (in.m_position >= in.m_start && in.m_position < end) {
            const size_t part = std::min(bytes - done, size_t(end - in.m_position));
            std::memcpy(out + done, in.m_buffer.get() + (in.m_position - in.m_start), part);
            done += part;
            in.m_position += off_t(part);
            continue;
        }
        if (!in.m_buffer)
            in.m_buffer = std::make_unique<unsigned char[]>(Size);
        ssize_t got;
        do
            got = ::pread(in.m_fd, in.m_buffer.get(), Size, in.m_position);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return done > 0 ? mpg123_ssize_t(done) : -1;
        // At end of file the loop stops with a short count, possibly zero.
        if (got == 0)
            break;
        in.m_start = in.m_position;
        in.m_length = size_t(got);
    }
    return mpg123_ssize_t(done);
}

off_t BufferedInput::seek(void *self, off_t offset, int whence)
{
    auto &in = *static_cast<BufferedInput *>(self);
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = in.m_position;
    } else if (whence == SEEK_END) {
        struct stat info = {};
        if (::fstat(in.m_fd, &info) != 0)
            return -1;
        base = info.st_size;
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    // Keeps the new position non-negative: base 100 with offset -101 fails.
    if (offset < -base) {
        errno = EINVAL;
        return -1;
    }
    in.m_position = base + offset;
    return in.m_position;
}

int openRegularFile(const QByteArray &path)
{
    // Look before opening: the open itself can block (FIFO) or act (some devices).
    struct stat named = {};
    if (::stat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return -1;
    // Non-blocking and checked again, in case another file took the name in between.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat opened = {};
    // O_NONBLOCK is cleared only after the type check, so later reads block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace zorvy
