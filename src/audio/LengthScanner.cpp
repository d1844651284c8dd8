/*
 * Runs one background thread that takes length requests from three places under one mutex: the
 * newest first request, the newest next request, and a queue in arrival order. It decodes each
 * file with libmpg123 through a buffered reader to count its samples. A replaced first or next
 * request goes back into the queue by its arrival order. Destruction sets an exit flag and a
 * cancel flag; the reader checks the cancel flag on every read, so a running scan ends early and
 * its result is not reported.
 */
#include "audio/LengthScanner.h"

#include "audio/Mpg123Handle.h"
#include "platform/FilePath.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace zorvy {

namespace {

// The decoder reads through these, buffered as the player's decoder reads, so that a cancelled
// scan stops at its next read.
struct ScanSource
{
    BufferedInput input;
    const std::atomic<bool> *cancel;
};

mpg123_ssize_t readSource(void *handle, void *buffer, size_t bytes)
{
    auto *source = static_cast<ScanSource *>(handle);
    // Failing the read with ECANCELED makes the decoder give up at the read after the destructor
    // sets the flag.
    if (source->cancel->load(std::memory_order_relaxed)) {
        errno = ECANCELED;
        return -1;
    }
    return BufferedInput::read(&source->input, buffer, bytes);
}

off_t seekSource(void *handle, off_t offset, int whence)
{
    return BufferedInput::seek(&static_cast<ScanSource *>(handle)->input, offset, whence);
}

} // namespace

LengthScanner::LengthScanner(Result result)
    : m_result(std::move(result))
    , m_thread([this] { run(); })
{ }

LengthScanner::~LengthScanner()
{
    {
        std::lock_guard lock(m_mutex);
        m_exit = true;
        // Waiting requests are cleared under the lock, so the thread cannot pick another one after
        // the current scan.
        m_first.reset();
        m_next.reset();
        m_pending.clear();
    }
    m_cancel = true;
    m_wake.notify_all();
    m_thread.join();
}

// The one replaced takes its place among the others again.
void LengthScanner::demote(std::optional<Request> &request)
{
    if (!request)
        return;
    // upper_bound on order keeps the queue sorted by arrival: with orders 2, 5, 7 waiting, a
    // demoted request of order 4 goes between 2 and 5.
    const auto place = std::upper_bound(m_pending.begin(), m_pending.end(), request->order,
        [](quint64 order, const Request &pending) { return order < pending.order; });
    m_pending.insert(place, std::move(*request));
    request.reset();
}

void LengthScanner::scanFirst(const QString &path, quint64 generation)
{
    {
        std::lock_guard lock(m_mutex);
        demote(m_first);
        m_first = Request {path, generation, ++m_requests};
    }
    m_wake.notify_all();
}

void LengthScanner::scanNext(const QString &path, quint64 generation)
{
    {
        std::lock_guard lock(m_mutex);
        demote(m_next);
        m_next = Request {path, generation, ++m_requests};
    }
    m_wake.notify_all();
}

void LengthScanner::scan(const QString &path, quint64 generation)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(Request {path, generation, ++m_requests});
    }
    m_wake.notify_all();
}

void LengthScanner::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The predicate also covers a notify sent before the thread began to wait.
        m_wake.wait(lock, [this] { return m_exit || m_first || m_next || !m_pending.empty(); });
        if (m_exit)
            return;
        Request request;
        if (m_first) {
            request = std::move(*m_first);
            m_first.reset();
        } else if (m_next) {
            request = std::move(*m_next);
            m_next.reset();
        } else {
            request = std::move(m_pending.front());
            m_pending.pop_front();
        }
        // The mutex is released during the scan so requests can arrive meanwhile; a new first
        // request waits for the current scan to end.
        lock.unlock();
        scanOne(request);
        lock.lock();
    }
}

void LengthScanner::scanOne(const Request &request)
{
    const int fd = openRegularFile(pathToBytes(request.path));
    if (fd < 0)
        return;
    ScanSource source {{}, &m_cancel};
    source.input.reset(fd);
    Mpg123Ptr decoder = newDecoder();
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Stays -1 unless a positive rate was found, so the result callback never sees a zero rate.
    std::int64_t samples = -1;
    if (decoder
        && mpg123_replace_reader_handle(decoder.get(), readSource, seekSource, nullptr) == MPG123_OK
        && mpg123_open_handle(decoder.get(), &source) == MPG123_OK) {
        if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
            // A scan cut short by a read error still leaves the best estimate there is.
            mpg123_scan(decoder.get());
            // A negative length from the decoder becomes 0, so a file with a format still reports.
            samples = std::max<std::int64_t>(0, mpg123_length(decoder.get()));
        }
        mpg123_close(decoder.get());
    }
    ::close(fd);
    // A scan cut short by the destructor would give a too-low count, so its result is dropped.
    if (samples >= 0 && !m_cancel)
        m_result(request.generation, request.path, samples, rate);
}

} // namespace zorvy
