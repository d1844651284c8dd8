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
    syncPeakClock();
}

// The meter's reader works out what is heard with the same clock as the worker.
void Mpg123Engine::Worker::syncPeakClock()
{
    const bool running = m_mode == PlayerState::Playing && m_pacing == Pacing::RealTime;
    std::lock_guard lock(s.peakMutex);
    UnheardPeaks &u = s.unheard;
    u.running = running;
    u.anchorPosition = m_mode == PlayerState::Paused ? m_pausedPosition
        : running                                    ? m_anchorPosition
                                                     : m_written;
    u.anchorTime = m_anchorTime;
    u.rate = m_rate;
}

void Mpg123Engine::Worker::publishAllPeaks()
{
    std::lock_guard lock(s.peakMutex);
    for (const BlockPeak &block : s.unheard.blocks) {
        raisePeak(s.peakLeft, block.left);
        raisePeak(s.peakRight, block.right);
    }
    s.unheard.blocks.clear();
}

void Mpg123Engine::Worker::dropPeaks()
{
    std::lock_guard lock(s.peakMutex);
    s.unheard.blocks.clear();
}

// Time codes follow the heard position once per second of audio, as the time is shown in whole
// seconds, and never more than ten a second of wall time; a forced one (start, pause, seek,
// end) waits for that limit too.
void Mpg123Engine::Worker::reportTime(std::int64_t position, bool force)
{
    if (m_rate <= 0)
        return;
    // Within the heard input.
    position = std::max<std::int64_t>(position - m_inputStart, 0);
    const auto now = Clock::now();
    const bool newSecond = m_reportedPosition < 0
        || position / m_rate != m_reportedPosition / m_rate || position < m_reportedPosition;
    if (!force && !m_timePending && !newSecond)
        return;
    // The report that a new second began tells that second, as the worker wakes just after it.
    if (!force && !m_timePending && m_reportedPosition >= 0 && position > m_reportedPosition)
        position -= position % m_rate;
    if (m_reportedPosition >= 0 && now - m_reportedAt < TimeCodeInterval) {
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
    s.post(m_reportGeneration, false, [hours, minutes, seconds, fractions](AudioEngine &engine) {
        Q_EMIT engine.NotifyInputTimecode(hours, minutes, seconds, fractions);
    });
}

void Mpg123Engine::Worker::reportStreamInfo()
{
    if (!m_input->info)
        return;
    const StreamInfo i = *m_input->info;
    s.post(m_inputGeneration, true, [i](AudioEngine &engine) {
        Q_EMIT engine.NotifyInputStreamInfo(i.level, i.layer, i.bitrate, i.frequency, i.mode);
    });
}

void Mpg123Engine::Worker::reportState(PlayerState state)
{
    s.post(m_reportGeneration, false,
        [state](AudioEngine &engine) { Q_EMIT engine.NotifyPlayerState(int(state)); });
}

} // namespace zorvy
