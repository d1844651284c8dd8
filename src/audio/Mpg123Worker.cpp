#include "audio/Mpg123Worker.h"

#include "audio/LengthScanner.h"
#include "platform/FilePath.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEngine, "zorvy.audio")

namespace zorvy {

using std::chrono::milliseconds;

void Mpg123Engine::Worker::run()
{
    // The output opens at the first play: a start without a song loads no output module.
    m_decoder = newDecoder();
    if (m_decoder
        && mpg123_replace_reader_handle(
               m_decoder.get(), BufferedInput::read, BufferedInput::seek, nullptr)
            != MPG123_OK)
        m_decoder.reset();
    std::unique_lock lock(s.mutex);
    for (;;) {
        while (!s.commands.empty()) {
            const Command command = std::move(s.commands.front());
            s.commands.pop_front();
            lock.unlock();
            const bool goOn = handle(command);
            lock.lock();
            if (!goOn)
                return;
        }
        if (m_mode != PlayerState::Playing) {
            if (!m_timePending) {
                s.wake.wait(lock, [this] { return !s.commands.empty(); });
                continue;
            }
            // A time code held back by the rate limit still goes out while halted.
            s.wake.wait_for(lock, TimeCodeInterval);
            lock.unlock();
            reportTime(heardPosition(), false);
            lock.lock();
            continue;
        }
        lock.unlock();
        const Clock::duration nap = step();
        lock.lock();
        if (nap > Clock::duration::zero() && s.commands.empty())
            s.wake.wait_for(lock, nap);
    }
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
        if (m_mode == PlayerState::Playing || m_mode == PlayerState::Paused)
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
    m_mode = PlayerState::Stopped;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    const QByteArray path = pathToBytes(command.path);
    if (m_decoder)
        m_file = openRegularFile(path);
    m_input.reset(m_file);
    if (m_file < 0 || mpg123_open_handle(m_decoder.get(), &m_input) != MPG123_OK) {
        qCDebug(lcEngine) << "cannot open:" << path;
        closeInput();
        reportState(PlayerState::Stopped);
        return;
    }
    // Any file opens; whether it holds audio shows at the first frame.
    if (mpg123_getformat(m_decoder.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || (channels != 1 && channels != 2)) {
        qCDebug(lcEngine) << "not audio:" << path << mpg123_strerror(m_decoder.get());
        closeInput();
        reportState(PlayerState::Stopped);
        return;
    }
    m_hasInput = true;
    m_rate = rate;
    m_channels = channels;
    s.channels = channels;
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
        s.post(
            m_inputGeneration, true, [level, layer, bitrate, frequency, mode](AudioEngine &engine) {
                Q_EMIT engine.NotifyInputStreamInfo(level, layer, bitrate, frequency, mode);
            });
    }
    s.scanner->scanFirst(command.path, command.generation);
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
    dropPeaks();
    m_pausedPosition = 0;
    m_reportedPosition = -1;
    m_timePending = false;
}

void Mpg123Engine::Worker::play()
{
    if (!m_hasInput) {
        reportState(PlayerState::Stopped);
        return;
    }
    if (m_mode == PlayerState::Paused) {
        if (m_outputStarted)
            out123_continue(m_output.get());
        anchorClock(m_pausedPosition);
    } else if (m_mode != PlayerState::Playing) {
        if (m_mode == PlayerState::Ended)
            seek(0);
        startOutput();
        anchorClock(m_written);
    }
    m_mode = PlayerState::Playing;
    syncPeakClock();
    reportState(PlayerState::Playing);
    reportTime(heardPosition(), true);
}

void Mpg123Engine::Worker::pause()
{
    if (m_mode != PlayerState::Playing)
        return;
    m_pausedPosition = heardPosition();
    if (m_outputStarted)
        out123_pause(m_output.get());
    m_mode = PlayerState::Paused;
    syncPeakClock();
    reportState(PlayerState::Paused);
    reportTime(m_pausedPosition, true);
}

void Mpg123Engine::Worker::stop()
{
    stopOutput(true);
    m_mode = PlayerState::Stopped;
    if (m_hasInput)
        seek(0);
    syncPeakClock();
    reportState(PlayerState::Stopped);
}

void Mpg123Engine::Worker::scanned(quint64 generation, std::int64_t samples)
{
    // Older inputs are scanned after the newest one: keep the newest length for seeking.
    std::lock_guard lock(s.mutex);
    if (generation < s.scannedGeneration)
        return;
    s.scannedGeneration = generation;
    s.scannedSamples = samples;
}

void Mpg123Engine::Worker::seek(double fraction)
{
    if (!m_hasInput)
        return;
    std::int64_t total = -1;
    {
        std::lock_guard lock(s.mutex);
        if (s.scannedGeneration == m_inputGeneration)
            total = s.scannedSamples;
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
    dropPeaks();
    m_decoderDone = false;
    m_idleReads = 0;
    m_pausedPosition = m_written;
    anchorClock(m_written);
    if (m_mode == PlayerState::Ended)
        m_mode = PlayerState::Stopped;
    reportTime(m_written, true);
}

} // namespace zorvy
