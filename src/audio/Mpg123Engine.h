#pragma once

#include "audio/AudioEngine.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvy {

class LengthScanner;

/// The engine over libmpg123 and libout123. One worker thread decodes and writes to the
/// output; a second one scans each opened input, and each file given to scanLength, for its
/// exact length, so neither the UI nor the start of playback waits on reading a whole file.
/// Only regular files are inputs.
class Mpg123Engine : public AudioEngine
{
    Q_OBJECT
public:
    /// How the engine plays: in real time, as the player does, or as fast as it decodes and the
    /// output takes it, which measures the whole decode path (benchmarks) and spares tests that
    /// do not look at the clock the wait. Unpaced, a block counts as heard once written.
    enum class Pacing
    {
        RealTime,
        Unpaced
    };

    /// Output driver list and device; empty takes ZORVY_AUDIO and ZORVY_AUDIO_DEVICE.
    explicit Mpg123Engine(QObject *parent = nullptr, const QByteArray &driver = {},
        const QByteArray &device = {}, Pacing pacing = Pacing::RealTime);
    ~Mpg123Engine() override;

    void InputOpen(const QString &path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void InputSeek(int position, int range) override;
    void OutputMute() override;
    void OutputUnmute() override;
    void SetOutputVolume(int balance, int left, int right) override;
    void SetCodecEqualizer(const std::optional<EqualizerInfo> &bands) override;
    void OutputReset() override;
    void Exit() override;
    void scanLength(const QString &path) override;
    void queueNext(const QString &path) override;
    void setReplayGain(const ReplayGain &gain) override;

    quint32 outputVolume() const override;
    void setOutputVolume(quint32 volume) override;
    OutputPeaks readPeaks() override;

    /// The driver the output runs on, once the worker opened it ("test" after a fallback).
    QByteArray outputDriver() const;

    /// Gain of each channel for a balance 0 to 100: both 1 at 50, one side fades to 0.
    static std::pair<double, double> balanceGains(int balance);
    /// Linear decoder factor for one equalizer unit value, kept within the safe range.
    static double equalizerFactor(int units);
    /// Range of the pre-amplification and the fallback gain, in dB either way.
    static constexpr double ReplayGainRangeDb = 15;

    /// Both channels at full volume, as outputVolume() tells it.
    static constexpr quint32 FullVolume = 0xFFFFFFFFu;
    /// The largest volume of one channel.
    static constexpr quint32 ChannelVolumeMax = 0xFFFF;
    static constexpr int CentredBalance = 50;

private:
    struct Command
    {
        enum class Kind
        {
            Open,
            Play,
            Pause,
            Stop,
            Seek,
            Reset,
            Exit,
            Queue,
            Gain
        };
        Command(Kind k, quint64 g, QString p = {}, double f = 0, quint64 i = 0)
            : kind(k)
            , generation(g)
            , path(std::move(p))
            , fraction(f)
            , input(i)
        { }
        Kind kind;
        quint64 generation;
        QString path;
        double fraction;
        quint64 input; // Stop: the input the UI thread knows as current
    };
    class Worker;

    // Peaks of blocks written but not heard yet, with the clock that tells when each is heard:
    // the reader takes those heard by the time it reads, so the meter moves with the sound
    // without the worker waking for it at every tick.
    struct BlockPeak
    {
        std::int64_t end; // position just past the block
        int left;
        int right;
    };
    struct UnheardPeaks
    {
        std::deque<BlockPeak> blocks;
        std::int64_t anchorPosition = 0; // heard at anchorTime; where it stands unless running
        std::chrono::steady_clock::time_point anchorTime;
        long rate = 0;
        bool running = false;
    };

    /// Everything the UI thread and the decoding thread share; nothing else of the engine is
    /// touched by both. Each field says which thread writes it.
    struct Shared
    {
        /// A report for the UI thread: it emits one of the engine's signals.
        using Report = std::function<void(AudioEngine &engine)>;

        mutable std::mutex mutex; // guards commands, equalizer, driverName and scanned*
        std::condition_variable wake; // the worker waits on it for commands
        std::deque<Command> commands; // UI pushes, worker takes

        // Control values the worker reads on every block.
        std::atomic<quint32> volume {FullVolume}; // UI writes
        std::atomic<int> balance {CentredBalance}; // UI writes
        std::atomic<bool> muted {false}; // UI writes
        // Moves on each change of volume, balance, mute or equalizer: the worker folds them
        // into the decoder's factors again only then. UI writes.
        std::atomic<quint32> soundChanges {0};
        std::optional<EqualizerInfo> equalizer; // UI writes, under mutex
        ReplayGain replayGain; // UI writes, under mutex
        QByteArray driverName; // worker writes, under mutex
        // Exact lengths of the latest inputs (the playing one and the queued one), for seeking.
        // The scanner thread writes, under mutex.
        struct Scanned
        {
            quint64 generation = 0;
            std::int64_t samples = -1;
        };
        std::array<Scanned, 3> scanned;

        // The peak store: the worker raises or queues, the UI's readPeaks takes them.
        std::atomic<int> peakLeft {0}; // worker raises, UI resets
        std::atomic<int> peakRight {0}; // worker raises, UI resets
        std::atomic<int> channels {2}; // worker writes
        std::mutex peakMutex;
        UnheardPeaks unheard; // worker writes and UI takes, under peakMutex

        // Set by the UI thread before the worker starts, then only called, from any thread.
        /// Runs report on the UI thread unless a Stop or InputOpen came after it was made.
        /// byInput: the report belongs to the input and only a new InputOpen makes it stale.
        std::function<void(quint64 generation, bool byInput, Report report)> post;
        /// Runs report on the UI thread, whatever came since.
        std::function<void(Report report)> postAlways;
        /// Tells the UI thread that the input of generation input, at path, is heard now,
        /// unless a Stop or InputOpen after generation came.
        std::function<void(quint64 generation, quint64 input, QString path)> changeInput;
        /// The length scanner: UI creates it before the worker starts and ends it after.
        std::unique_ptr<LengthScanner> scanner;
    };

    /// Starts the worker and the length scanner, once.
    void start();
    void push(Command command);
    void post(quint64 generation, bool byInput, Shared::Report report);
    /// Runs report on the UI thread unless the engine exited first.
    void postUntilExit(std::function<void()> report);

    // All on the UI thread only. Each InputOpen, Stop and queueNext draws a new count; reports
    // carry the count of the Stop or InputOpen they follow, or of their input.
    quint64 m_issued = 0;
    quint64 m_generation = 0;
    quint64 m_inputGeneration = 0;
    // The length of a queued input measured before it is heard: told once it is.
    quint64 m_queuedGeneration = 0;
    std::optional<quint32> m_queuedDuration;
    bool m_exited = false;
    bool m_started = false; // UI thread only

    Shared m_shared;
    std::unique_ptr<Worker> m_worker;
    std::thread m_thread;
};

} // namespace zorvy
