#include "audio/Mpg123Worker.h"

#include <algorithm>

namespace zorvy {

using std::chrono::milliseconds;

std::int64_t Mpg123Engine::Worker::heardPosition() const
{
    if (m_mode == PlayerState::Paused)
        return m_pausedPosition;
    if (m_mode != PlayerState::Playing || m_pacing == Pacing::Unpaced)
        return m_written;
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_anchorTime);
    const std::int64_t position = m_anchorPosition + elapsed.count() * m_rate / 1000000;
    return std::min(position, m_written);
}

void Mpg123Engine::Worker::anchorClock(std::int64_t position)
{
    m_anchorPosition = position;
    m_anchorTime = Clock::now();
}

// Time codes follow the heard position every quarter second of audio, never more than ten a
// second of wall time; a forced one (start, seek, end) waits for that limit too.
void Mpg123Engine::Worker::reportTime(std::int64_t position, bool force)
{
    if (m_rate <= 0)
        return;
    const auto now = Clock::now();
    const bool due = force || m_timePending || m_reportedPosition < 0
        || position - m_reportedPosition >= m_rate / 4 || position < m_reportedPosition;
    if (!due)
        return;
    if (m_reportedPosition >= 0 && now - m_reportedAt < milliseconds(100)) {
        m_timePending = true;
        return;
    }
    m_timePending = false;
    m_reportedPosition = position;
    m_reportedAt = now;
    const std::int64_t ms = position * 1000 / m_rate;
    const int hours = int(std::min<std::int64_t>(ms / 3600000, 255));
    const int minutes = int(ms / 60000 % 60);
    const int seconds = int(ms / 1000 % 60);
    const int fractions = int(ms % 1000 / 10);
    e.post(m_reportGeneration, false, [&engine = e, hours, minutes, seconds, fractions] {
        Q_EMIT engine.NotifyInputTimecode(hours, minutes, seconds, fractions);
    });
}

void Mpg123Engine::Worker::reportState(PlayerState state)
{
    e.post(m_reportGeneration, false,
        [&engine = e, state] { Q_EMIT engine.NotifyPlayerState(int(state)); });
}

} // namespace zorvy
