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

/// Opens path for reading when it names a regular file, else returns -1: opening a FIFO waits
/// for a writer that may never come, and a device reads without end.
int openRegularFile(const QByteArray &path);

} // namespace zorvy
