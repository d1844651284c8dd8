#pragma once

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zorvy {

/// Finds the exact length of an input by walking all its frames, on a thread of its own: a
/// VBR file without a length header has no other reliable length. A newer request cancels the
/// scan in progress, so opening many files in a row costs only the last full scan.
class LengthScanner
{
public:
    /// Called on the scanner's thread with the request's generation, the length in samples
    /// and the sample rate; not called when the input holds no audio or the scan was
    /// cancelled.
    using Result = std::function<void(quint64 generation, std::int64_t samples, long rate)>;

    explicit LengthScanner(Result result);
    ~LengthScanner();

    void scan(const QByteArray &path, quint64 generation);
    void cancel();

private:
    struct Request
    {
        QByteArray path;
        quint64 generation;
    };
    void run();
    void scanOne(const Request &request);

    Result m_result;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending;
    bool m_exit = false;
    std::atomic<bool> m_cancel {false};
    std::thread m_thread;
};

} // namespace zorvy
