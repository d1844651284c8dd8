#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zorvy {

/// Finds the exact length of an input by walking all its frames, on a thread of its own: a
/// VBR file without a length header has no other reliable length. Every request is scanned,
/// one at a time: the newest of scanFirst first, since its length is shown, then the newest of
/// scanNext (the input that follows), then all others in the order they came. Requests still
/// waiting when the scanner is destroyed are dropped.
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

    /// Scans path before every request that waits.
    void scanFirst(const QString &path, quint64 generation);
    /// Scans path right after the scanFirst one, before the others that wait; replaces the
    /// one given before, which takes its place among the others.
    void scanNext(const QString &path, quint64 generation);
    /// Scans path after the requests that wait.
    void scan(const QString &path, quint64 generation);

private:
    struct Request
    {
        QString path;
        quint64 generation = 0;
        quint64 order = 0; // when it came
    };
    void run();
    void scanOne(const Request &request);

    Result m_result;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    void demote(std::optional<Request> &request);

    std::optional<Request> m_first;
    std::optional<Request> m_next;
    std::deque<Request> m_pending; // in the order they came
    quint64 m_requests = 0;
    bool m_exit = false;
    std::atomic<bool> m_cancel {false};
    std::thread m_thread;
};

} // namespace zorvy
