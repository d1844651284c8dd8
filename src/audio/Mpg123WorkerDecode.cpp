#include "audio/Mpg123Worker.h"

#include <algorithm>
#include <cstring>

namespace zorvy {

using std::chrono::milliseconds;

namespace {

// Audio written ahead of what is heard: at least Lead, enough to ride over scheduling hiccups;
// once below it, blocks are decoded and written until Refill more is ahead, so the worker
// wakes a few times a second instead of once a block. Pause, seek and the time code follow
// the clock, not what was written, so the lead does not move them.
constexpr milliseconds Lead {200};
constexpr milliseconds Refill {300};
// Longest sleep of the worker while playing: a safety net, since commands wake it at once.
constexpr milliseconds MaxNap {500};
// Far more than is ever written ahead of what is heard (Lead, Refill and the output's buffer).
constexpr std::int64_t StalePeakSeconds = 5;
constexpr int ReadsWithoutProgress = 64;

// The largest magnitude of each channel, 0 to 32768, in one branch-free pass over the block:
// the extremes are kept in eight 16-bit lanes, lane k holding channel k % channels, so each
// step takes eight samples at once.
void measurePeaks(const std::int16_t *samples, size_t frames, int channels, int peak[2])
{
    using Lanes = std::int16_t __attribute__((vector_size(16)));
    constexpr size_t Width = sizeof(Lanes) / sizeof(std::int16_t);
    Lanes high = {};
    Lanes low = {};
    const size_t count = frames * size_t(channels);
    size_t i = 0;
    for (; i + Width <= count; i += Width) {
        Lanes next;
        std::memcpy(&next, samples + i, sizeof next);
        high = next > high ? next : high;
        low = next < low ? next : low;
    }
    for (size_t k = 0; i + k < count; ++k) {
        high[k] = std::max(high[k], samples[i + k]);
        low[k] = std::min(low[k], samples[i + k]);
    }
    peak[0] = peak[1] = 0;
    for (size_t k = 0; k < Width; ++k) {
        int &channelPeak = peak[k % size_t(channels)];
        channelPeak = std::max({channelPeak, int(high[k]), -int(low[k])});
    }
}

} // namespace

// The time until the heard position reaches target, at least a millisecond.
Clock::duration Mpg123Engine::Worker::untilHeard(std::int64_t heard, std::int64_t target) const
{
    return milliseconds(std::max<std::int64_t>(target - heard, 0) * 1000 / m_rate + 1);
}

Clock::duration Mpg123Engine::Worker::step()
{
    applySound(false);
    const std::int64_t heard = heardPosition();
    if (m_joinAt >= 0 && heard >= m_joinAt)
        changeInput(m_joinAt);
    reportTime(heard, false);
    // Wake for the next displayed second, for a time code held back by the rate limit, or for
    // the first sample of the next input.
    Clock::duration nap
        = m_timePending ? Clock::duration(TimeCodeInterval) : Clock::duration(MaxNap);
    if (m_pacing == Pacing::RealTime) {
        const std::int64_t second = (heard - m_inputStart) / m_rate + 1;
        nap = std::min(nap, untilHeard(heard, m_inputStart + second * m_rate));
        if (m_joinAt >= 0)
            nap = std::min(nap, untilHeard(heard, m_joinAt));
    }
    if (m_decoderDone) {
        // One change at a time: a next input shorter than what is written ahead waits until
        // its own start is heard, with its end still to be heard.
        if (m_joinAt < 0 && joinQueued())
            return Clock::duration::zero();
        if (heard >= m_written) {
            endOfInput();
            return Clock::duration::zero();
        }
        return std::min(nap, untilHeard(heard, m_written));
    }
    const std::int64_t ahead = m_written - heard;
    const std::int64_t lead = Lead.count() * m_rate / 1000;
    const std::int64_t high = lead + Refill.count() * m_rate / 1000;
    if (ahead <= lead)
        m_filling = true;
    else if (ahead >= high)
        m_filling = false;
    if (!m_filling)
        return std::min(nap, untilHeard(heard, m_written - lead));

    // A position the clock passed without audio (a slow read) is never heard late.
    if (heard == m_written)
        anchorClock(m_written);
    // The blocks up to the high mark go to the output in one write: each write wakes the
    // sound server's client thread, whatever its size.
    const size_t block = std::max<size_t>(mpg123_outblock(decoder()), LargestFrameBytes);
    m_buffer.resize(block * BlocksPerWrite);
    size_t filled = 0;
    size_t done = 0;
    int result = MPG123_OK;
    do {
        done = 0;
        result = mpg123_read(decoder(), m_buffer.data() + filled, block, &done);
        // The last bytes can come together with MPG123_DONE: use them first.
        if (done > 0) {
            takeBlock(m_buffer.data() + filled, done);
            filled += done;
            m_idleReads = 0;
        }
    } while (result == MPG123_OK && done > 0 && filled + block <= m_buffer.size()
        && m_written - heard < high);
    playBlocks(m_buffer.data(), filled);
    switch (result) {
    case MPG123_OK:
        if (done == 0 && ++m_idleReads > ReadsWithoutProgress)
            m_decoderDone = true;
        break;
    case MPG123_NEW_FORMAT: {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(decoder(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
            m_decoderDone = true;
            break;
        }
        const std::int64_t heardBefore = heardPosition();
        if (m_outputStarted)
            out123_drain(m_output.get());
        publishAllPeaks();
        // All written is heard now, the start of this input too.
        if (m_joinAt >= 0)
            changeInput(m_joinAt);
        // Positions are counted in samples of the new rate from here on.
        const std::int64_t position
            = std::max<std::int64_t>(heardBefore - m_inputStart, 0) * rate / m_rate;
        m_inputStart = 0;
        m_rate = rate;
        m_channels = channels;
        s.channels = channels;
        applySound(true);
        startOutput();
        m_written = position;
        anchorClock(position);
        break;
    }
    case MPG123_DONE:
        m_decoderDone = true;
        break;
    default:
        // A read error (file cut short or gone) ends the input like its end.
        qCDebug(lcEngine) << "decoding ends:" << mpg123_strerror(decoder());
        m_decoderDone = true;
        break;
    }
    return Clock::duration::zero();
}

void Mpg123Engine::Worker::endOfInput()
{
    if (m_outputStarted)
        out123_drain(m_output.get());
    publishAllPeaks();
    if (m_queued && m_queued->isOpen()) {
        // The queued input has another format (else it was joined): once the input is played
        // out, the output starts again in the new format. A file output then starts a new
        // file, as a WAV header holds one format.
        std::swap(m_input, m_queued);
        closeInput(*m_queued);
        m_rate = m_input->rate;
        m_channels = m_input->channels;
        s.channels = m_channels;
        applySound(true);
        m_decoderDone = false;
        m_idleReads = 0;
        m_written = 0;
        startOutput();
        anchorClock(0);
        changeInput(0);
        return;
    }
    reportTime(m_written, true);
    m_mode = PlayerState::Ended;
    syncPeakClock();
    reportState(PlayerState::Ended);
}

void Mpg123Engine::Worker::takeBlock(unsigned char *data, size_t bytes)
{
    const size_t frameBytes = size_t(m_channels) * 2;
    const size_t frames = bytes / frameBytes;
    auto *samples = reinterpret_cast<std::int16_t *>(data);

    // Volume, balance and mute are already in the samples: the decoder applied them.
    int peak[2] = {0, 0};
    measurePeaks(samples, frames, m_channels, peak);
    for (int c = 0; c < m_channels; ++c) {
        if (!m_silenced[c])
            continue;
        for (size_t i = 0; i < frames; ++i)
            samples[i * size_t(m_channels) + size_t(c)] = 0;
        peak[c] = 0;
    }
    if (m_pacing == Pacing::Unpaced) {
        // A block counts as heard once written.
        raisePeak(s.peakLeft, peak[0]);
        raisePeak(s.peakRight, peak[1]);
    } else {
        std::lock_guard lock(s.peakMutex);
        // The meter sleeps while its window is hidden, and nobody takes the heard blocks then:
        // those written this long before the new one were heard long since and go, so the
        // queue stays as short as what is written ahead.
        const std::int64_t heardLongAgo = m_written - StalePeakSeconds * m_rate;
        while (!s.unheard.blocks.empty() && s.unheard.blocks.front().end < heardLongAgo)
            s.unheard.blocks.pop_front();
        s.unheard.blocks.push_back({m_written + std::int64_t(frames), peak[0], peak[1]});
    }

    m_written += std::int64_t(frames);
}

void Mpg123Engine::Worker::playBlocks(unsigned char *data, size_t bytes)
{
    if (!m_outputStarted || bytes == 0)
        return;
    const size_t played = out123_play(m_output.get(), data, bytes);
    if (played < bytes)
        qCDebug(lcEngine) << "output took" << played << "of" << bytes;
}

} // namespace zorvy
