#include "audio/Mpg123Handle.h"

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
    mpg123_format_none(decoder.get());
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(decoder.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return decoder;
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
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace zorvy
