#include "audio/Mpg123Engine.h"

#include "audio/LengthScanner.h"
#include "audio/Mpg123Handle.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

Q_LOGGING_CATEGORY(lcEngine, "zorvy.audio")

namespace zorvy {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr const char *DefaultDrivers = "pulse,alsa,oss";
constexpr const char *SilentDriver = "test";
// Audio written ahead of what is heard: enough to ride over scheduling hiccups, small enough
// that pause, seek and the time code stay close to what the listener hears.
constexpr milliseconds Lead {200};
// Longest sleep of the worker while playing, so time codes go out on time.
constexpr milliseconds MaxNap {50};
constexpr int ReadsWithoutProgress = 64;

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

// Everything here runs on the engine's thread, apart from construction.
class Mpg123Engine::Worker
{
public:
    Worker(Mpg123Engine &engine, QByteArray drivers, QByteArray device)
        : e(engine)
        , m_drivers(std::move(drivers))
        , m_device(std::move(device))
    { }

    void run();
    void scanned(quint64 generation, std::int64_t samples);

private:
    enum class Mode
    {
        Stopped,
        Playing,
        Paused,
        Ended
    };

    void openOutput();
    void fallBackToSilence();
    bool startOutput();
    void stopOutput(bool drop);
    bool handle(const Command &command);
    void open(const Command &command);
    void closeInput();
    void play();
    void pause();
    void stop();
    void seek(double fraction);
    Clock::duration step();
    void endOfInput();
    void writeBlock(unsigned char *data, size_t bytes);
    void applyEqualizer(bool force);
    std::int64_t heardPosition() const;
    void anchorClock(std::int64_t position);
    void reportTime(std::int64_t position, bool force);
    void reportState(int state);

    Mpg123Engine &e;
    QByteArray m_drivers;
    QByteArray m_device;
    Mpg123Ptr m_decoder;
    Out123Ptr m_output;
    bool m_outputStarted = false;
    long m_startedRate = 0;
    int m_startedChannels = 0;
    bool m_silent = false;
    bool m_failureShown = false;

    bool m_hasInput = false;
    quint64 m_reportGeneration = 0;
    quint64 m_inputGeneration = 0;
    long m_rate = 0;
    int m_channels = 2;
    Mode m_mode = Mode::Stopped;
    bool m_decoderDone = false;
    int m_idleReads = 0;

    std::int64_t m_written = 0; // position (samples per channel) of the next sample written
    std::int64_t m_anchorPosition = 0;
    Clock::time_point m_anchorTime;
    std::int64_t m_pausedPosition = 0;
    std::int64_t m_reportedPosition = -1;
    Clock::time_point m_reportedAt;
    bool m_timePending = false;

    // Peaks of blocks written but not heard yet, so the meter moves with the sound.
    struct BlockPeak
    {
        std::int64_t end;
        int left;
        int right;
    };
    std::deque<BlockPeak> m_unheardPeaks;
    void publishPeaks(std::int64_t heard);

    std::optional<EqualizerInfo> m_equalizer;
    std::vector<unsigned char> m_buffer;
};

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
    if (!m_decoder || mpg123_open(m_decoder.get(), command.path.constData()) != MPG123_OK) {
        reportState(0);
        return;
    }
    // Any file opens; whether it holds audio shows at the first frame.
    if (mpg123_getformat(m_decoder.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || (channels != 1 && channels != 2)) {
        qCDebug(lcEngine) << "not audio:" << command.path << mpg123_strerror(m_decoder.get());
        mpg123_close(m_decoder.get());
        reportState(0);
        return;
    }
    m_hasInput = true;
    m_rate = rate;
    m_channels = channels;
    e.m_channels = channels;
    applyEqualizer(true);

    mpg123_frameinfo info {};
    if (mpg123_info(m_decoder.get(), &info) == MPG123_OK) {
        int bitrate = info.bitrate;
        if (info.vbr == MPG123_ABR)
            bitrate = info.abr_rate;
        const double spf = mpg123_spf(m_decoder.get());
        if (bitrate <= 0 && spf > 0) // free format: the frame size gives the rate
            bitrate = int(std::lround((info.framesize + 4) * 8.0 * double(info.rate) / spf / 1000));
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
    e.m_scanner->cancel();
    if (m_hasInput)
        mpg123_close(m_decoder.get());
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
    std::lock_guard lock(e.m_mutex);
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
    if (e.m_equalizerChanged.exchange(false))
        applyEqualizer(false);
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

    const quint32 volume = e.m_volume.load(std::memory_order_relaxed);
    const auto [balanceLeft, balanceRight]
        = balanceGains(e.m_balance.load(std::memory_order_relaxed));
    const bool muted = e.m_muted.load(std::memory_order_relaxed);
    double gain[2] = {double(volume & 0xFFFF) / 65535.0 * balanceLeft,
        double(volume >> 16) / 65535.0 * balanceRight};
    if (m_channels == 1)
        gain[0] = double(volume & 0xFFFF) / 65535.0;
    if (muted)
        gain[0] = gain[1] = 0;

    int peak[2] = {0, 0};
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < m_channels; ++c) {
            std::int16_t &sample = samples[i * size_t(m_channels) + size_t(c)];
            if (gain[c] != 1.0)
                sample = std::int16_t(std::lround(sample * gain[c]));
            peak[c] = std::max(peak[c], std::abs(int(sample)));
        }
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

void Mpg123Engine::Worker::applyEqualizer(bool force)
{
    std::optional<EqualizerInfo> bands;
    {
        std::lock_guard lock(e.m_mutex);
        bands = e.m_equalizer;
    }
    if (!force && bands == m_equalizer)
        return;
    m_equalizer = bands;
    if (!m_decoder)
        return;
    if (!bands) {
        mpg123_reset_eq(m_decoder.get());
        return;
    }
    for (int band = 0; band < 32; ++band) {
        mpg123_eq(m_decoder.get(), MPG123_LEFT, band, equalizerFactor((*bands)[size_t(band)]));
        mpg123_eq(
            m_decoder.get(), MPG123_RIGHT, band, equalizerFactor((*bands)[size_t(band) + 32]));
    }
}

std::int64_t Mpg123Engine::Worker::heardPosition() const
{
    if (m_mode == Mode::Paused)
        return m_pausedPosition;
    if (m_mode != Mode::Playing)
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

// ---- UI thread ----

Mpg123Engine::Mpg123Engine(QObject *parent, const QByteArray &driver, const QByteArray &device)
    : AudioEngine(parent)
{
    static const int initialised = mpg123_init();
    Q_UNUSED(initialised);
    QByteArray drivers = driver.isEmpty() ? qgetenv("ZORVY_AUDIO") : driver;
    if (drivers.isEmpty())
        drivers = DefaultDrivers;
    const QByteArray outputDevice = device.isEmpty() ? qgetenv("ZORVY_AUDIO_DEVICE") : device;
    m_worker = std::make_unique<Worker>(*this, drivers, outputDevice);
    m_scanner = std::make_unique<LengthScanner>(
        [this](quint64 generation, std::int64_t samples, long rate) {
            m_worker->scanned(generation, samples);
            const quint32 seconds = quint32(samples / rate);
            post(generation, true, [this, seconds] { Q_EMIT NotifyInputDuration(seconds); });
        });
    m_thread = std::thread([this] { m_worker->run(); });
}

Mpg123Engine::~Mpg123Engine()
{
    Exit();
}

void Mpg123Engine::push(Command command)
{
    if (m_exited)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(std::move(command));
    }
    m_wake.notify_all();
}

void Mpg123Engine::post(quint64 generation, bool byInput, std::function<void()> report)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, byInput, report = std::move(report)] {
            if (!m_exited && (byInput ? m_inputGeneration : m_generation) == generation)
                report();
        },
        Qt::QueuedConnection);
}

void Mpg123Engine::postAlways(std::function<void()> report)
{
    QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
}

void Mpg123Engine::InputOpen(const QString &path)
{
    m_inputGeneration = ++m_generation;
    push({Command::Kind::Open, m_generation, QFile::encodeName(path)});
}

void Mpg123Engine::Play()
{
    push({Command::Kind::Play, m_generation});
}

void Mpg123Engine::Pause()
{
    push({Command::Kind::Pause, m_generation});
}

void Mpg123Engine::Stop()
{
    push({Command::Kind::Stop, ++m_generation});
}

void Mpg123Engine::InputSeek(int position, int range)
{
    if (range <= 0)
        return;
    push({Command::Kind::Seek, m_generation, {}, std::clamp(double(position) / range, 0.0, 1.0)});
}

void Mpg123Engine::OutputMute()
{
    m_muted = true;
}

void Mpg123Engine::OutputUnmute()
{
    m_muted = false;
}

void Mpg123Engine::SetOutputVolume(int balance, int left, int right)
{
    // The two levels stay the engine's own: loudness is the output volume.
    Q_UNUSED(left);
    Q_UNUSED(right);
    m_balance = std::clamp(balance, 0, 100);
}

void Mpg123Engine::SetCodecEqualizer(const std::optional<EqualizerInfo> &bands)
{
    {
        std::lock_guard lock(m_mutex);
        m_equalizer = bands;
    }
    m_equalizerChanged = true;
}

void Mpg123Engine::OutputReset()
{
    push({Command::Kind::Reset, m_generation});
}

void Mpg123Engine::Exit()
{
    if (m_exited)
        return;
    push({Command::Kind::Exit, m_generation});
    m_exited = true;
    m_thread.join();
    m_scanner.reset();
}

quint32 Mpg123Engine::outputVolume() const
{
    return m_volume;
}

void Mpg123Engine::setOutputVolume(quint32 volume)
{
    m_volume = volume;
}

OutputPeaks Mpg123Engine::readPeaks()
{
    return {m_peakLeft.exchange(0), m_peakRight.exchange(0), m_channels.load()};
}

QByteArray Mpg123Engine::outputDriver() const
{
    std::lock_guard lock(m_mutex);
    return m_driverName;
}

std::pair<double, double> Mpg123Engine::balanceGains(int balance)
{
    balance = std::clamp(balance, 0, 100);
    return {std::min(1.0, (100 - balance) / 50.0), std::min(1.0, balance / 50.0)};
}

double Mpg123Engine::equalizerFactor(int units)
{
    // Beyond +12 dB the decoder's output clips on ordinary music; -24 dB is near silence.
    units = std::clamp(units, -48, 24);
    return std::pow(10.0, units * 0.5 / 20.0);
}

std::unique_ptr<AudioEngine> createAudioEngine(QObject *parent)
{
    return std::make_unique<Mpg123Engine>(parent);
}

} // namespace zorvy
