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
        stop(command.input);
        break;
    case Command::Kind::Seek:
        takeBackJoin(true);
        seek(command.fraction);
        break;
    case Command::Kind::Reset:
        if (m_mode == PlayerState::Playing || m_mode == PlayerState::Paused)
            stop(m_inputGeneration);
        stopOutput(true);
        break;
    case Command::Kind::Exit:
        stopOutput(true);
        closeInput();
        if (m_output)
            out123_close(m_output.get());
        m_output.reset();
        return false;
    case Command::Kind::Queue:
        queue(command);
        break;
    case Command::Kind::Gain:
        if (m_queued && m_queued->isOpen())
            takeReplayGain(*m_queued);
        break;
    }
    return true;
}

// Opens path on input's decoder (made on first use) and reads its format and stream
// information; false, with nothing left open, when it is not a regular file or holds no audio.
bool Mpg123Engine::Worker::openInput(Input &input, const QString &path, quint64 generation)
{
    closeInput(input);
    if (!input.decoder) {
        input.decoder = newDecoder();
        if (input.decoder
            && mpg123_replace_reader_handle(
                   input.decoder.get(), BufferedInput::read, BufferedInput::seek, nullptr)
                != MPG123_OK)
            input.decoder.reset();
        if (!input.decoder)
            return false;
    }
    const QByteArray bytes = pathToBytes(path);
    input.file = openRegularFile(bytes);
    input.reader.reset(input.file);
    if (input.file < 0 || mpg123_open_handle(input.decoder.get(), &input.reader) != MPG123_OK) {
        qCDebug(lcEngine) << "cannot open:" << bytes;
        closeInput(input);
        return false;
    }
    // Any file opens; whether it holds audio shows at the first frame.
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(input.decoder.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || (channels != 1 && channels != 2)) {
        qCDebug(lcEngine) << "not audio:" << bytes << mpg123_strerror(input.decoder.get());
        closeInput(input);
        return false;
    }
    input.path = path;
    input.generation = generation;
    input.rate = rate;
    input.channels = channels;
    input.info.reset();
    mpg123_frameinfo info {};
    if (mpg123_info(input.decoder.get(), &info) == MPG123_OK) {
        int bitrate = info.bitrate;
        if (info.vbr == MPG123_ABR)
            bitrate = info.abr_rate;
        const double spf = mpg123_spf(input.decoder.get());
        // Free format: the frame size (header included) gives the rate.
        if (bitrate <= 0 && spf > 0)
            bitrate = int(std::lround(info.framesize * 8.0 * double(info.rate) / spf / 1000));
        input.info = StreamInfo {
            int(info.version) + 1, info.layer, bitrate, int(info.rate), int(info.mode)};
    }
    takeReplayGain(input);
    return true;
}

void Mpg123Engine::Worker::closeInput(Input &input)
{
    if (input.file >= 0) {
        mpg123_close(input.decoder.get());
        ::close(input.file);
        input.file = -1;
    }
}

void Mpg123Engine::Worker::open(const Command &command)
{
    m_reportGeneration = command.generation;
    m_inputGeneration = command.generation;
    closeInput();
    if (m_outputStarted)
        out123_drop(m_output.get());
    m_mode = PlayerState::Stopped;
    if (!openInput(*m_input, command.path, command.generation)) {
        reportState(PlayerState::Stopped);
        return;
    }
    m_hasInput = true;
    m_rate = m_input->rate;
    m_channels = m_input->channels;
    s.channels = m_channels;
    applySound(true);
    reportStreamInfo();
    s.scanner->scanFirst(command.path, command.generation);
}

// Drops the input, what is queued and what is ending.
void Mpg123Engine::Worker::closeInput()
{
    // The length scan of this input goes on: its length is wanted even once it is replaced.
    closeInput(*m_input);
    if (m_queued)
        closeInput(*m_queued);
    if (m_ending)
        closeInput(*m_ending);
    m_joinAt = -1;
    m_hasInput = false;
    m_decoderDone = false;
    m_idleReads = 0;
    m_written = 0;
    m_inputStart = 0;
    dropPeaks();
    m_pausedPosition = 0;
    m_reportedPosition = -1;
    m_timePending = false;
}

// Opens the file to go on into while the input plays, so that its end finds it ready.
void Mpg123Engine::Worker::queue(const Command &command)
{
    if (!m_queued)
        m_queued = std::make_unique<Input>();
    closeInput(*m_queued);
    if (!command.path.isEmpty() && m_hasInput
        && openInput(*m_queued, command.path, command.generation))
        s.scanner->scanNext(command.path, command.generation);
}

// At the decoder's end: the queued input of the same format follows in the same output,
// without a gap. The ending input stays open until its last sample is heard.
bool Mpg123Engine::Worker::joinQueued()
{
    if (!m_queued || !m_queued->isOpen() || m_queued->rate != m_rate
        || m_queued->channels != m_channels)
        return false;
    if (!m_ending)
        m_ending = std::make_unique<Input>();
    closeInput(*m_ending);
    // The one ending; the queued one decodes; nothing is queued.
    std::swap(m_ending, m_input);
    std::swap(m_input, m_queued);
    m_joinAt = m_written;
    m_decoderDone = false;
    m_idleReads = 0;
    applySound(true);
    return true;
}

// A seek or Stop before the queued input was heard goes back to the ending one, as the player
// still shows it; the queued one is queued again from its start, or dropped.
void Mpg123Engine::Worker::takeBackJoin(bool keepQueued)
{
    if (m_joinAt < 0)
        return;
    std::swap(m_input, m_queued);
    std::swap(m_input, m_ending);
    closeInput(*m_ending);
    m_joinAt = -1;
    applySound(true);
    if (keepQueued && mpg123_seek(m_queued->decoder.get(), 0, SEEK_SET) >= 0)
        return;
    closeInput(*m_queued);
}

// The next input is heard from at (a position) on: it becomes the one the reports tell of.
void Mpg123Engine::Worker::changeInput(std::int64_t at)
{
    if (m_ending)
        closeInput(*m_ending);
    m_joinAt = -1;
    m_inputStart = at;
    m_inputGeneration = m_input->generation;
    m_reportedPosition = -1;
    m_timePending = false;
    reportInputChange();
    reportTime(at, true);
}

void Mpg123Engine::Worker::reportInputChange()
{
    // The UI thread gets a copy of its own, as the worker's was given one.
    const QString &path = m_input->path;
    s.changeInput(m_reportGeneration, m_input->generation, QString(path.constData(), path.size()));
    reportStreamInfo();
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

// knownInput: the input the UI thread knew when it sent the Stop. If the engine went on into
// the queued one since, the UI learns it before the stop.
void Mpg123Engine::Worker::stop(quint64 knownInput)
{
    takeBackJoin(false);
    if (m_queued)
        closeInput(*m_queued);
    if (m_hasInput && knownInput != m_inputGeneration)
        reportInputChange();
    if (m_fileOutput) {
        // A file output stays open: the songs played within the engine's life land in one
        // file, until one of another format starts a new file (a WAV header has one format).
        if (m_outputStarted)
            out123_drop(m_output.get());
    } else {
        stopOutput(true);
    }
    m_mode = PlayerState::Stopped;
    if (m_hasInput)
        seek(0);
    syncPeakClock();
    reportState(PlayerState::Stopped);
}

void Mpg123Engine::Worker::scanned(quint64 generation, std::int64_t samples)
{
    // Inputs are scanned in any order: keep the newest lengths, replacing the oldest.
    std::lock_guard lock(s.mutex);
    auto oldest = std::min_element(s.scanned.begin(), s.scanned.end(),
        [](const auto &a, const auto &b) { return a.generation < b.generation; });
    if (generation > oldest->generation)
        *oldest = {generation, samples};
}

void Mpg123Engine::Worker::seek(double fraction)
{
    if (!m_hasInput)
        return;
    std::int64_t total = -1;
    {
        std::lock_guard lock(s.mutex);
        for (const auto &scanned : s.scanned) {
            if (scanned.generation == m_input->generation)
                total = scanned.samples;
        }
    }
    if (total < 0)
        total = mpg123_length(decoder());
    const std::int64_t target = total > 0
        ? std::clamp<std::int64_t>(std::llround(fraction * double(total)), 0, total)
        : 0;
    const off_t landed = mpg123_seek(decoder(), off_t(target), SEEK_SET);
    if (m_outputStarted)
        out123_drop(m_output.get());
    m_written = landed >= 0 ? std::int64_t(landed) : 0;
    m_inputStart = 0;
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
