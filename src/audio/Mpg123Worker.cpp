#include "audio/Mpg123Worker.h"

#include "audio/LengthScanner.h"
#include "platform/Dialogs.h"
#include "platform/FilePath.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEngine, "zorvy.audio")

namespace zorvy {

using std::chrono::milliseconds;

namespace {

constexpr const char *SilentDriver = "test";
// Audio written ahead of what is heard: enough to ride over scheduling hiccups, small enough
// that pause, seek and the time code stay close to what the listener hears.
constexpr milliseconds Lead {200};
// Longest sleep of the worker while playing, so time codes go out on time.
constexpr milliseconds MaxNap {50};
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

void raisePeak(std::atomic<int> &peak, int value)
{
    int seen = peak.load(std::memory_order_relaxed);
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) { }
}

} // namespace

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

void Mpg123Engine::Worker::run()
{
    m_decoder = newDecoder();
    openOutput();
    std::unique_lock lock(e.m_mutex);
    for (;;) {
        while (!e.m_commands.empty()) {
            const Command command = std::move(e.m_commands.front());
            e.m_commands.pop_front();
            lock.unlock();
            const bool goOn = handle(command);
            lock.lock();
            if (!goOn)
                return;
        }
        if (m_mode != Mode::Playing) {
            if (!m_timePending) {
                e.m_wake.wait(lock, [this] { return !e.m_commands.empty(); });
                continue;
            }
            // A time code held back by the rate limit still goes out while halted.
            e.m_wake.wait_for(lock, milliseconds(100));
            lock.unlock();
            reportTime(heardPosition(), false);
            lock.lock();
            continue;
        }
        lock.unlock();
        const Clock::duration nap = step();
        lock.lock();
        if (nap > Clock::duration::zero() && e.m_commands.empty())
            e.m_wake.wait_for(lock, nap);
    }
}

void Mpg123Engine::Worker::openOutput()
{
    m_output.reset(out123_new());
    if (!m_output) {
        qCWarning(lcEngine) << "out123_new failed";
        return;
    }
    out123_param_int(m_output.get(), OUT123_FLAGS, OUT123_QUIET);
    const char *device = m_device.isEmpty() ? nullptr : m_device.constData();
    if (out123_open(m_output.get(), m_drivers.constData(), device) == OUT123_OK) {
        m_silent = m_drivers == SilentDriver;
        char *driver = nullptr;
        out123_driver_info(m_output.get(), &driver, nullptr);
        std::lock_guard lock(e.m_mutex);
        e.m_driverName = driver ? QByteArray(driver) : m_drivers;
        return;
    }
    qCWarning(lcEngine) << "no output on" << m_drivers << ":" << out123_strerror(m_output.get());
    fallBackToSilence();
}

// No sound device: say so once, then play on a silent output paced to real time so that
// the player still works.
void Mpg123Engine::Worker::fallBackToSilence()
{
    if (!m_failureShown) {
        m_failureShown = true;
        e.postAlways([] {
            Dialogs::instance().showMessage(Dialogs::Icon::Critical, QStringLiteral("Error"),
                QStringLiteral("Cannot Start Xaudio Player"));
        });
    }
    m_outputStarted = false;
    if (m_output)
        out123_close(m_output.get());
    m_silent = true;
    if (m_output && out123_open(m_output.get(), SilentDriver, nullptr) != OUT123_OK)
        m_output.reset();
    std::lock_guard lock(e.m_mutex);
    e.m_driverName = SilentDriver;
}

bool Mpg123Engine::Worker::startOutput()
{
    if (m_outputStarted && m_startedRate == m_rate && m_startedChannels == m_channels)
        return true;
    stopOutput(true);
    for (int attempt = 0; attempt < 2 && m_output; ++attempt) {
        if (out123_start(m_output.get(), m_rate, m_channels, MPG123_ENC_SIGNED_16) == OUT123_OK) {
            m_outputStarted = true;
            m_startedRate = m_rate;
            m_startedChannels = m_channels;
            return true;
        }
        qCWarning(lcEngine) << "cannot start output:" << out123_strerror(m_output.get());
        if (m_silent)
            break;
        fallBackToSilence();
    }
    // Even without any output the input still plays, silently, at its own pace.
    return false;
}

void Mpg123Engine::Worker::stopOutput(bool drop)
{
    if (!m_outputStarted || !m_output)
        return;
    if (drop)
        out123_drop(m_output.get());
    out123_stop(m_output.get());
    m_outputStarted = false;
}

bool Mpg123Engine::Worker::handle(const Command &command)
{
    switch (command.kind) {
    case Command::Kind::Open:
        open(command);
        break;
    case Command::Kind::Play:
        play();
        break;
    case Command::Kind::Pause:
        pause();
        break;
    case Command::Kind::Stop:
        m_reportGeneration = command.generation;
        stop();
        break;
    case Command::Kind::Seek:
        seek(command.fraction);
        break;
    case Command::Kind::Reset:
        if (m_mode == Mode::Playing || m_mode == Mode::Paused)
            stop();
        stopOutput(true);
        break;
    case Command::Kind::Exit:
        stopOutput(true);
        closeInput();
        if (m_output)
            out123_close(m_output.get());
        m_output.reset();
        return false;
    }
    return true;
}

void Mpg123Engine::Worker::open(const Command &command)
{
    m_reportGeneration = command.generation;
    m_inputGeneration = command.generation;
    closeInput();
    if (m_outputStarted)
        out123_drop(m_output.get());
    m_mode = Mode::Stopped;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    const QByteArray path = pathToBytes(command.path);
    if (m_decoder)
        m_file = openRegularFile(path);
    if (m_file < 0 || mpg123_open_fd(m_decoder.get(), m_file) != MPG123_OK) {
        qCDebug(lcEngine) << "cannot open:" << path;
        closeInput();
        reportState(0);
        return;
    }
    // Any file opens; whether it holds audio shows at the first frame.
    if (mpg123_getformat(m_decoder.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || (channels != 1 && channels != 2)) {
        qCDebug(lcEngine) << "not audio:" << path << mpg123_strerror(m_decoder.get());
        closeInput();
        reportState(0);
        return;
    }
    m_hasInput = true;
    m_rate = rate;
    m_channels = channels;
    e.m_channels = channels;
    applySound(true);

    mpg123_frameinfo info {};
    if (mpg123_info(m_decoder.get(), &info) == MPG123_OK) {
        int bitrate = info.bitrate;
        if (info.vbr == MPG123_ABR)
            bitrate = info.abr_rate;
        const double spf = mpg123_spf(m_decoder.get());
        // Free format: the frame size (header included) gives the rate.
        if (bitrate <= 0 && spf > 0)
            bitrate = int(std::lround(info.framesize * 8.0 * double(info.rate) / spf / 1000));
        const int level = int(info.version) + 1;
        const int layer = info.layer;
        const int frequency = int(info.rate);
        const int mode = int(info.mode);
        e.post(m_inputGeneration, true, [&engine = e, level, layer, bitrate, frequency, mode] {
            Q_EMIT engine.NotifyInputStreamInfo(level, layer, bitrate, frequency, mode);
        });
    }
    e.m_scanner->scan(command.path, command.generation);
}

void Mpg123Engine::Worker::closeInput()
{
    // The length scan of this input goes on: its length is wanted even once it is replaced.
    if (m_file >= 0) {
        mpg123_close(m_decoder.get());
        ::close(m_file);
        m_file = -1;
    }
    m_hasInput = false;
    m_decoderDone = false;
    m_idleReads = 0;
    m_written = 0;
    m_unheardPeaks.clear();
    m_pausedPosition = 0;
    m_reportedPosition = -1;
    m_timePending = false;
}

void Mpg123Engine::Worker::play()
{
    if (!m_hasInput) {
        reportState(0);
        return;
    }
    if (m_mode == Mode::Paused) {
        if (m_outputStarted)
            out123_continue(m_output.get());
        anchorClock(m_pausedPosition);
    } else if (m_mode != Mode::Playing) {
        if (m_mode == Mode::Ended)
            seek(0);
        startOutput();
        anchorClock(m_written);
    }
    m_mode = Mode::Playing;
    reportState(1);
    reportTime(heardPosition(), true);
}

void Mpg123Engine::Worker::pause()
{
    if (m_mode != Mode::Playing)
        return;
    m_pausedPosition = heardPosition();
    if (m_outputStarted)
        out123_pause(m_output.get());
    m_mode = Mode::Paused;
    reportState(2);
    reportTime(m_pausedPosition, true);
}

void Mpg123Engine::Worker::stop()
{
    stopOutput(true);
    m_mode = Mode::Stopped;
    if (m_hasInput)
        seek(0);
    reportState(0);
}

void Mpg123Engine::Worker::scanned(quint64 generation, std::int64_t samples)
{
    // Older inputs are scanned after the newest one: keep the newest length for seeking.
    std::lock_guard lock(e.m_mutex);
    if (generation < e.m_scannedGeneration)
        return;
    e.m_scannedGeneration = generation;
    e.m_scannedSamples = samples;
}

void Mpg123Engine::Worker::seek(double fraction)
{
    if (!m_hasInput)
        return;
    std::int64_t total = -1;
    {
        std::lock_guard lock(e.m_mutex);
        if (e.m_scannedGeneration == m_inputGeneration)
            total = e.m_scannedSamples;
    }
    if (total < 0)
        total = mpg123_length(m_decoder.get());
    const std::int64_t target = total > 0
        ? std::clamp<std::int64_t>(std::llround(fraction * double(total)), 0, total)
        : 0;
    const off_t landed = mpg123_seek(m_decoder.get(), off_t(target), SEEK_SET);
    if (m_outputStarted)
        out123_drop(m_output.get());
    m_written = landed >= 0 ? std::int64_t(landed) : 0;
    m_unheardPeaks.clear();
    m_decoderDone = false;
    m_idleReads = 0;
    m_pausedPosition = m_written;
    anchorClock(m_written);
    if (m_mode == Mode::Ended)
        m_mode = Mode::Stopped;
    reportTime(m_written, true);
}

Clock::duration Mpg123Engine::Worker::step()
{
    applySound(false);
    const std::int64_t heard = heardPosition();
    reportTime(heard, false);
    publishPeaks(heard);
    if (m_decoderDone) {
        if (heard >= m_written) {
            endOfInput();
            return Clock::duration::zero();
        }
        return std::min<Clock::duration>(
            MaxNap, milliseconds((m_written - heard) * 1000 / m_rate + 1));
    }
    const std::int64_t ahead = m_written - heard;
    const std::int64_t lead = Lead.count() * m_rate / 1000;
    if (ahead > lead)
        return std::min<Clock::duration>(MaxNap, milliseconds((ahead - lead) * 1000 / m_rate + 1));

    // A position the clock passed without audio (a slow read) is never heard late.
    if (heard == m_written)
        anchorClock(m_written);
    m_buffer.resize(std::max<size_t>(mpg123_outblock(m_decoder.get()), 4608));
    size_t done = 0;
    const int result = mpg123_read(m_decoder.get(), m_buffer.data(), m_buffer.size(), &done);
    // The last bytes can come together with MPG123_DONE: use them first.
    if (done > 0) {
        writeBlock(m_buffer.data(), done);
        m_idleReads = 0;
    }
    switch (result) {
    case MPG123_OK:
        if (done == 0 && ++m_idleReads > ReadsWithoutProgress)
            m_decoderDone = true;
        break;
    case MPG123_NEW_FORMAT: {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_decoder.get(), &rate, &channels, &encoding) != MPG123_OK
            || rate <= 0) {
            m_decoderDone = true;
            break;
        }
        // Positions are counted in samples of the new rate from here on.
        const std::int64_t position = heardPosition() * rate / m_rate;
        m_rate = rate;
        m_channels = channels;
        e.m_channels = channels;
        applySound(true);
        if (m_outputStarted)
            out123_drain(m_output.get());
        publishPeaks(m_written);
        startOutput();
        m_written = position;
        m_unheardPeaks.clear();
        anchorClock(position);
        break;
    }
    case MPG123_DONE:
        m_decoderDone = true;
        break;
    default:
        // A read error (file cut short or gone) ends the input like its end.
        qCDebug(lcEngine) << "decoding ends:" << mpg123_strerror(m_decoder.get());
        m_decoderDone = true;
        break;
    }
    return Clock::duration::zero();
}

void Mpg123Engine::Worker::endOfInput()
{
    if (m_outputStarted)
        out123_drain(m_output.get());
    publishPeaks(m_written);
    reportTime(m_written, true);
    m_mode = Mode::Ended;
    reportState(3);
}

void Mpg123Engine::Worker::writeBlock(unsigned char *data, size_t bytes)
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
    m_unheardPeaks.push_back({m_written + std::int64_t(frames), peak[0], peak[1]});

    if (m_outputStarted) {
        const size_t played = out123_play(m_output.get(), data, frames * frameBytes);
        if (played < frames * frameBytes)
            qCDebug(lcEngine) << "output took" << played << "of" << frames * frameBytes;
    }
    m_written += std::int64_t(frames);
}

void Mpg123Engine::Worker::publishPeaks(std::int64_t heard)
{
    while (!m_unheardPeaks.empty() && m_unheardPeaks.front().end <= heard + m_rate / 100) {
        raisePeak(e.m_peakLeft, m_unheardPeaks.front().left);
        raisePeak(e.m_peakRight, m_unheardPeaks.front().right);
        m_unheardPeaks.pop_front();
    }
}

// The decoder's equalizer factors are linear, so the output gains of volume, balance and mute
// ride on them: a gain on every band is a gain on the output, and no pass over the samples is
// needed for it.
void Mpg123Engine::Worker::applySound(bool force)
{
    const quint32 changes = e.m_soundChanges.load();
    if (!force && changes == m_soundSeen)
        return;
    m_soundSeen = changes;
    std::optional<EqualizerInfo> bands;
    {
        std::lock_guard lock(e.m_mutex);
        bands = e.m_equalizer;
    }
    const quint32 volume = e.m_volume.load();
    const auto [balanceLeft, balanceRight] = balanceGains(e.m_balance.load());
    double gain[2] = {double(volume & 0xFFFF) / 65535.0 * balanceLeft,
        double(volume >> 16) / 65535.0 * balanceRight};
    // A mono stream has one channel, on the left volume, which balance does not move.
    if (m_channels == 1)
        gain[0] = gain[1] = double(volume & 0xFFFF) / 65535.0;
    if (e.m_muted.load())
        gain[0] = gain[1] = 0;
    m_silenced[0] = gain[0] == 0;
    m_silenced[1] = gain[1] == 0;
    if (!m_decoder)
        return;
    if (!bands && gain[0] == 1 && gain[1] == 1) {
        mpg123_reset_eq(m_decoder.get());
        return;
    }
    for (int band = 0; band < 32; ++band) {
        const double left = bands ? equalizerFactor((*bands)[size_t(band)]) : 1.0;
        const double right = bands ? equalizerFactor((*bands)[size_t(band) + 32]) : 1.0;
        mpg123_eq(m_decoder.get(), MPG123_LEFT, band, left * gain[0]);
        mpg123_eq(m_decoder.get(), MPG123_RIGHT, band, right * gain[1]);
    }
}

std::int64_t Mpg123Engine::Worker::heardPosition() const
{
    if (m_mode == Mode::Paused)
        return m_pausedPosition;
    // Unpaced on the silent output, a block counts as heard once written.
    if (m_mode != Mode::Playing || (m_silent && m_pacing == Pacing::Unpaced))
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

void Mpg123Engine::Worker::reportState(int state)
{
    e.post(m_reportGeneration, false,
        [&engine = e, state] { Q_EMIT engine.NotifyPlayerState(state); });
}

} // namespace zorvy
