/*
 * Drives a worker thread and a length scanner from the UI thread. Each playback call becomes a
 * Command pushed under the shared mutex with a generation drawn from m_issued, while volume,
 * balance and mute go through atomics. Reports come back as queued calls on the engine's thread
 * through post, postAlways and changeInput, and are dropped if the engine exited or a later
 * InputOpen or Stop changed the generation they carry. The threads start on the first command or
 * length request; Exit sends an Exit command, joins the worker, then destroys the scanner.
 */
#include "audio/Mpg123Engine.h"

#include "audio/LengthScanner.h"
#include "audio/Mpg123Worker.h"

#include <algorithm>

namespace zorvy {

namespace {
constexpr const char *DefaultDrivers = "pulse,alsa,oss";
// The generation of a length wanted without an input: inputs count from 1.
constexpr quint64 NoInput = 0;
} // namespace

Mpg123Engine::Mpg123Engine(
    QObject *parent, const QByteArray &driver, const QByteArray &device, Pacing pacing)
    : AudioEngine(parent)
{
    // The explicit argument wins over the environment, and the environment over the built-in list.
    QByteArray drivers = driver.isEmpty() ? qgetenv("ZORVY_AUDIO") : driver;
    if (drivers.isEmpty())
        drivers = DefaultDrivers;
    const QByteArray outputDevice = device.isEmpty() ? qgetenv("ZORVY_AUDIO_DEVICE") : device;
    m_shared.post = [this](quint64 generation, bool byInput, Shared::Report report) {
        post(generation, byInput, std::move(report));
    };
    m_shared.postAlways = [this](Shared::Report report) {
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)] { report(*this); }, Qt::QueuedConnection);
    };
    m_shared.changeInput = [this](quint64 generation, quint64 input, QString path) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, input, path = std::move(path)] {
                // Reports older than the latest Stop or InputOpen, or for an input already
                // announced, are dropped, so one input change is told once.
                if (m_exited || m_generation != generation || m_inputGeneration == input)
                    return;
                m_inputGeneration = input;
                Q_EMIT NotifyInputChanged(path);
                // A length measured while the input was only queued is told now that it is heard;
                // the kept value is cleared either way.
                if (m_queuedGeneration == input && m_queuedDuration)
                    Q_EMIT NotifyInputDuration(*m_queuedDuration);
                m_queuedDuration.reset();
            },
            Qt::QueuedConnection);
    };
    m_worker = std::make_unique<Worker>(m_shared, drivers, outputDevice, pacing);
}

void Mpg123Engine::start()
{
    // The threads and their decoders wait for the first command or length wanted: a start
    // without a song shows its window without them.
    if (m_started)
        return;
    m_started = true;
    // The function-local static runs mpg123_init once per process, however many engines start.
    static const int initialised = mpg123_init();
    Q_UNUSED(initialised);
    m_shared.scanner = std::make_unique<LengthScanner>(
        [this](quint64 generation, const QString &path, std::int64_t samples, long rate) {
            // Integer division truncates: 441000 or 441099 samples at 44100 Hz both give 10
            // seconds.
            const quint32 seconds = quint32(samples / rate);
            if (generation != NoInput) {
                // The worker gets the exact sample count straight from the scanner thread; the
                // UI-side state is touched only through the queued call below.
                m_worker->scanned(generation, samples);
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, seconds] {
                        if (m_exited)
                            return;
                        if (generation == m_inputGeneration)
                            Q_EMIT NotifyInputDuration(seconds);
                        else if (generation == m_queuedGeneration)
                            m_queuedDuration = seconds; // told once it is heard
                    },
                    Qt::QueuedConnection);
            }
            // Every result, those of scanLength with NoInput included, is also told by path.
            postUntilExit([this, path, seconds] { Q_EMIT inputLengthKnown(path, seconds); });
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
    start();
    {
        std::lock_guard lock(m_shared.mutex);
        m_shared.commands.push_back(std::move(command));
    }
    m_shared.wake.notify_all();
}

void Mpg123Engine::post(quint64 generation, bool byInput, Shared::Report report)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, byInput, report = std::move(report)] {
            if (!m_exited && (byInput ? m_inputGeneration : m_generation) == generation)
                report(*this);
        },
        Qt::QueuedConnection);
}

void Mpg123Engine::postUntilExit(std::function<void()> report)
{
    QMetaObject::invokeMethod(
        this,
        [this, report = std::move(report)] {
            if (!m_exited)
                report();
        },
        Qt::QueuedConnection);
}

void Mpg123Engine::InputOpen(const QString &path)
{
    // A new input and a new command generation at once, so reports of the previous input and of
    // earlier commands are dropped; a queued input no longer follows, so its state is cleared.
    m_inputGeneration = m_generation = ++m_issued;
    m_queuedGeneration = 0;
    m_queuedDuration.reset();
    // The threads get a copy of their own: sharing the caller's string would be safe, but the
    // checks of its reference count inside Qt are hidden from ThreadSanitizer.
    push({Command::Kind::Open, m_generation, QString(path.constData(), path.size())});
}

void Mpg123Engine::scanLength(const QString &path)
{
    if (m_exited)
        return;
    start();
    m_shared.scanner->scan(QString(path.constData(), path.size()), NoInput);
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
    // What is queued is dropped; a length kept for it is still told should the worker have
    // gone on into it already.
    m_generation = ++m_issued;
    // Only the command generation moves: m_inputGeneration stays, and goes along so the worker
    // knows which input the UI holds as current, while byInput reports still pass.
    push({Command::Kind::Stop, m_generation, {}, 0, m_inputGeneration});
}

void Mpg123Engine::queueNext(const QString &path)
{
    // An empty path withdraws the queued input with generation 0, which no input matches since
    // counts start at 1.
    m_queuedGeneration = path.isEmpty() ? 0 : ++m_issued;
    m_queuedDuration.reset();
    push({Command::Kind::Queue, m_queuedGeneration, QString(path.constData(), path.size())});
}

void Mpg123Engine::InputSeek(int position, int range)
{
    if (range <= 0)
        return;
    // Position 30 of range 120 gives 0.25; a position past the range gives 1.0.
    push({Command::Kind::Seek, m_generation, {}, std::clamp(double(position) / range, 0.0, 1.0)});
}

void Mpg123Engine::OutputMute()
{
    m_shared.muted = true;
    ++m_shared.soundChanges;
}

void Mpg123Engine::OutputUnmute()
{
    m_shared.muted = false;
    ++m_shared.soundChanges;
}

void Mpg123Engine::SetOutputVolume(int balance, int left, int right)
{
    // The two levels stay the engine's own: loudness is the output volume.
    Q_UNUSED(left);
    Q_UNUSED(right);
    // Kept within 0 to 100, with 50 as centre.
    m_shared.balance = std::clamp(balance, 0, 2 * CentredBalance);
    ++m_shared.soundChanges;
}

void Mpg123Engine::SetCodecEqualizer(const std::optional<EqualizerInfo> &bands)
{
    {
        std::lock_guard lock(m_shared.mutex);
        // The optional is not atomic, so it is written under the mutex; the soundChanges step
        // after it tells the worker to fold it in.
        m_shared.equalizer = bands;
    }
    ++m_shared.soundChanges;
}

void Mpg123Engine::setReplayGain(const ReplayGain &gain)
{
    ReplayGain kept = gain;
    // Each gain is kept within ±15 dB: a preamp of 20 becomes 15.
    kept.preampDb = std::clamp(gain.preampDb, -ReplayGainRangeDb, ReplayGainRangeDb);
    kept.fallbackDb = std::clamp(gain.fallbackDb, -ReplayGainRangeDb, ReplayGainRangeDb);
    {
        std::lock_guard lock(m_shared.mutex);
        m_shared.replayGain = kept;
    }
    // The queued input takes it at once; the playing one keeps its own. Before the first
    // command there is neither, and the threads need not start for it.
    if (m_started)
        push({Command::Kind::Gain, m_generation});
}

void Mpg123Engine::OutputReset()
{
    push({Command::Kind::Reset, m_generation});
}

void Mpg123Engine::Exit()
{
    if (m_exited)
        return;
    // Without started threads there is nothing to join; m_exited is set after the join, so queued
    // reports that run later are dropped.
    if (m_started) {
        push({Command::Kind::Exit, m_generation});
        m_thread.join();
    }
    m_exited = true;
    m_shared.scanner.reset();
}

quint32 Mpg123Engine::outputVolume() const
{
    return m_shared.volume;
}

void Mpg123Engine::setOutputVolume(quint32 volume)
{
    m_shared.volume = volume;
    ++m_shared.soundChanges;
}

OutputPeaks Mpg123Engine::readPeaks()
{
    // exchange(0) takes the peak since the last read and resets it in one step, so a peak raised
    // in between is not lost.
    int left = m_shared.peakLeft.exchange(0);
    int right = m_shared.peakRight.exchange(0);
    {
        std::lock_guard lock(m_shared.peakMutex);
        UnheardPeaks &u = m_shared.unheard;
        std::int64_t heard = u.anchorPosition;
        if (u.running) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - u.anchorTime);
            // Elapsed time times rate: 0.5 s at 44100 Hz adds 22050 samples. When not running, the
            // anchor alone stands.
            heard += elapsed.count() * u.rate / 1000000;
        }
        // A block counts once it is heard to within 10 ms, the meter's own resolution.
        constexpr long MeterStepsPerSecond = 100;
        // At 44100 Hz a block counts once its end is within 441 samples of the heard position; the
        // peaks of all such blocks are folded in by max.
        while (!u.blocks.empty() && u.blocks.front().end <= heard + u.rate / MeterStepsPerSecond) {
            left = std::max(left, u.blocks.front().left);
            right = std::max(right, u.blocks.front().right);
            u.blocks.pop_front();
        }
    }
    return {left, right, m_shared.channels.load()};
}

QByteArray Mpg123Engine::outputDriver() const
{
    std::lock_guard lock(m_shared.mutex);
    return m_shared.driverName;
}

std::unique_ptr<AudioEngine> createAudioEngine(QObject *parent)
{
    return std::make_unique<Mpg123Engine>(parent);
}

} // namespace zorvy
