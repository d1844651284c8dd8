#pragma once

#include "audio/AudioEngine.h"

#include <QByteArray>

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

    quint32 outputVolume() const override;
    void setOutputVolume(quint32 volume) override;
    OutputPeaks readPeaks() override;

    /// The driver the output runs on, once the worker opened it ("test" after a fallback).
    QByteArray outputDriver() const;

    /// Gain of each channel for a balance 0 to 100: both 1 at 50, one side fades to 0.
    static std::pair<double, double> balanceGains(int balance);
    /// Linear decoder factor for one equalizer unit value, kept within the safe range.
    static double equalizerFactor(int units);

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
            Exit
        };
        Command(Kind k, quint64 g, QString p = {}, double f = 0)
            : kind(k)
            , generation(g)
            , path(std::move(p))
            , fraction(f)
        { }
        Kind kind;
        quint64 generation;
        QString path;
        double fraction;
    };
    class Worker;

    /// Starts the worker and the length scanner, once.
    void start();
    void push(Command command);
    /// Runs report on the UI thread unless a Stop or InputOpen came after it was made.
    /// byInput: the report belongs to the input and only a new InputOpen makes it stale.
    void post(quint64 generation, bool byInput, std::function<void()> report);
    void postAlways(std::function<void()> report);
    /// Runs report on the UI thread unless the engine exited first.
    void postUntilExit(std::function<void()> report);

    quint64 m_generation = 0; // UI thread only
    quint64 m_inputGeneration = 0; // UI thread only
    bool m_exited = false;
    bool m_started = false; // UI thread only

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_commands;

    // Control values the worker reads on every block.
    std::atomic<quint32> m_volume {0xFFFFFFFFu};
    std::atomic<int> m_balance {50};
    std::atomic<bool> m_muted {false};
    // Moves on each change of volume, balance, mute or equalizer: the worker folds them into
    // the decoder's factors again only then.
    std::atomic<quint32> m_soundChanges {0};
    // Guarded by m_mutex.
    std::optional<EqualizerInfo> m_equalizer;
    QByteArray m_driverName;
    quint64 m_scannedGeneration = 0;
    std::int64_t m_scannedSamples = -1;

    std::atomic<int> m_peakLeft {0};
    std::atomic<int> m_peakRight {0};
    std::atomic<int> m_channels {2};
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
    std::mutex m_peakMutex;
    UnheardPeaks m_unheard; // guarded by m_peakMutex

    std::unique_ptr<LengthScanner> m_scanner;
    std::unique_ptr<Worker> m_worker;
    std::thread m_thread;
};

} // namespace zorvy
