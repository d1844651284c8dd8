#pragma once

#include <mpg123.h>
#include <out123.h>

#include <QByteArray>

#include <memory>

namespace zorvy {

struct Mpg123Deleter
{
    void operator()(mpg123_handle *handle) const { mpg123_delete(handle); }
};
struct Out123Deleter
{
    void operator()(out123_handle *handle) const { out123_del(handle); }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, Mpg123Deleter>;
using Out123Ptr = std::unique_ptr<out123_handle, Out123Deleter>;

/// A quiet decoder that puts out signed 16-bit samples at the stream's own rate, mono or
/// stereo as the stream is; nullptr when the library cannot make one.
Mpg123Ptr newDecoder();

/// A regular file read for the decoder in large pieces, at the offsets it asks for: left to
/// itself the decoder reads each frame's header and body apart, two system calls a frame.
/// Give read and seek to mpg123_replace_reader_handle, then the object to mpg123_open_handle.
class BufferedInput
{
public:
    /// Reads fd (which the caller keeps and closes) from its start.
    void reset(int fd);
    static mpg123_ssize_t read(void *self, void *to, size_t bytes);
    static off_t seek(void *self, off_t offset, int whence);

private:
    // Some twenty frames a read; small enough that a file cut short while it plays ends
    // about where it was cut.
    static constexpr size_t Size = 8 * 1024;
    int m_fd = -1;
    off_t m_position = 0; // where the next read starts
    off_t m_start = 0; // the file offset of the buffer's first byte
    size_t m_length = 0; // bytes held
    std::unique_ptr<unsigned char[]> m_buffer;
};

/// Opens path for reading when it names a regular file, else returns -1: opening a FIFO waits
/// for a writer that may never come, and a device reads without end.
int openRegularFile(const QByteArray &path);

} // namespace zorvy
