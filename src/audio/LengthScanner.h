#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvy {

/// Finds the exact length of an input by walking all its frames, on a thread of its own: a
/// VBR file without a length header has no other reliable length. Every request is scanned,
/// one at a time: the newest first, since its length is shown, then the older ones in order.
/// Requests still waiting when the scanner is destroyed are dropped.
class LengthScanner
{
public:
    /// Called on the scanner's thread with the request's generation and path, the length in
    /// samples and the sample rate; not called when the input is not a regular file, holds no
    /// audio, or the scanner is being destroyed.
    using Result = std::function<void(
        quint64 generation, const QString &path, std::int64_t samples, long rate)>;

    explicit LengthScanner(Result result);
    ~LengthScanner();

    void scan(const QString &path, quint64 generation);

private:
    struct Request
    {
        QString path;
        quint64 generation = 0;
    };
    void run();
    void scanOne(const Request &request);

    Result m_result;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_pending;
    bool m_newestWaits = false; // the last request in m_pending is the newest of all
    bool m_exit = false;
    std::atomic<bool> m_cancel {false};
    std::thread m_thread;
};

} // namespace zorvy
