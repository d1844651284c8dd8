#pragma once

#include "audio/Mpg123Engine.h"
#include "audio/Mpg123Handle.h"

#include <QLoggingCategory>

#include <chrono>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace zorvy {

using Clock = std::chrono::steady_clock;

// Time codes go out at most this often, and a held-back one this long after the last.
constexpr std::chrono::milliseconds TimeCodeInterval {100};
// The smallest read buffer of the decoder: one layer III frame of 1152 samples, two channels
// of 16 bits.
constexpr size_t LargestFrameBytes = 1152 * 2 * 2;
// The most decoded blocks gathered into one write to the output.
constexpr size_t BlocksPerWrite = 16;
// The decoder's equalizer has this many bands a channel.
constexpr int DecoderBands = 32;

inline void raisePeak(std::atomic<int> &peak, int value)
{
    int seen = peak.load(std::memory_order_relaxed);
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) { }
}

// Everything here runs on the engine's thread, apart from construction. Its parts by concern:
// commands and the input (Mpg123Worker.cpp), the output device (Mpg123WorkerOutput.cpp),
// decoding and writing blocks with their peaks (Mpg123WorkerDecode.cpp), gains and equalizer
// (Mpg123WorkerSound.cpp), the clock and the reports (Mpg123WorkerClock.cpp).
class Mpg123Engine::Worker
{
public:
    Worker(Shared &shared, QByteArray drivers, QByteArray device, Pacing pacing)
        : s(shared)
        , m_drivers(std::move(drivers))
        , m_device(std::move(device))
        , m_pacing(pacing)
    { }

    void run();
    void scanned(quint64 generation, std::int64_t samples);

private:
    // One file read by its own decoder. Kept at one address while open: the decoder holds a
    // pointer to its reader.
    struct Input
    {
        Mpg123Ptr decoder; // made once, kept across files
        int file = -1; // -1 while nothing is open
        BufferedInput reader;
        QString path;
        quint64 generation = 0; // the engine's count for it
        long rate = 0;
        int channels = 0;
        std::optional<StreamInfo> info;
        double gain = 1; // linear, from its stored gain and the engine's ReplayGain settings
        bool isOpen() const { return file >= 0; }
    };
    using InputPtr = std::unique_ptr<Input>;

    void openOutput();
    void fallBackToSilence();
    bool startOutput();
    void stopOutput(bool drop);
    bool handle(const Command &command);
    void open(const Command &command);
    bool openInput(Input &input, const QString &path, quint64 generation);
    void closeInput(Input &input);
    void closeInput();
    void queue(const Command &command);
    void takeBackJoin(bool keepQueued);
    bool joinQueued();
    void changeInput(std::int64_t at);
    void reportInputChange();
    void play();
    void pause();
    void stop(quint64 knownInput);
    void seek(double fraction);
    Clock::duration step();
    Clock::duration untilHeard(std::int64_t heard, std::int64_t target) const;
    void endOfInput();
    /// Counts a decoded block as written: its peaks, the silenced channels, the position.
    void takeBlock(unsigned char *data, size_t bytes);
    /// Writes blocks taken to the output.
    void playBlocks(unsigned char *data, size_t bytes);
    void applySound(bool force);
    static double replayGainFactor(mpg123_handle *decoder, const ReplayGain &settings);
    void takeReplayGain(Input &input);
    std::int64_t heardPosition() const;
    void anchorClock(std::int64_t position);
    void reportTime(std::int64_t position, bool force);
    void reportState(PlayerState state);
    void reportStreamInfo();
    mpg123_handle *decoder() const { return m_input->decoder.get(); }

    Shared &s; // all the worker touches of the engine
    QByteArray m_drivers;
    QByteArray m_device;
    Pacing m_pacing;
    Out123Ptr m_output;
    bool m_outputStarted = false;
    long m_startedRate = 0;
    int m_startedChannels = 0;
    bool m_silent = false;
    bool m_failureReported = false;
    bool m_fileOutput = false; // the output writes a file, not to a device

    // The input being decoded; the one to go on into at its end (none unless open); and,
    // between the first block of the next input written and its first sample heard, the one
    // whose tail is still heard. Each has its own decoder, so the next one opens, and the
    // ending one can still seek, while another plays.
    InputPtr m_input = std::make_unique<Input>();
    InputPtr m_queued;
    InputPtr m_ending;
    bool m_hasInput = false;
    quint64 m_reportGeneration = 0;
    quint64 m_inputGeneration = 0; // the input the reports tell of: the heard one
    long m_rate = 0;
    int m_channels = 2;
    PlayerState m_mode = PlayerState::Stopped;
    bool m_decoderDone = false;
    int m_idleReads = 0;

    // Positions count samples per channel written to the output since the input was opened
    // or sought: across a join they go on, and the heard input begins at m_inputStart.
    std::int64_t m_written = 0; // position of the next sample written
    std::int64_t m_inputStart = 0;
    std::int64_t m_joinAt = -1; // where the next input's first sample lies, while not heard
    std::int64_t m_anchorPosition = 0;
    Clock::time_point m_anchorTime;
    std::int64_t m_pausedPosition = 0;
    std::int64_t m_reportedPosition = -1; // within the input
    Clock::time_point m_reportedAt;
    bool m_timePending = false;

    // Below the low mark of audio written ahead the worker decodes until the high mark, then
    // sleeps: one wake-up for many blocks.
    bool m_filling = false;
    bool m_outputOpened = false; // the output is opened at the first play, not at start
    void syncPeakClock();
    void publishAllPeaks();
    void dropPeaks();

    quint32 m_soundSeen = 0; // the engine's change count the decoder's factors were set from
    // Channels whose gain is 0: the decoder's synthesis still rings out for a moment after
    // its factors drop to 0, so their samples are cleared to keep mute and balance exact.
    bool m_silenced[2] = {false, false};
    std::vector<unsigned char> m_buffer;
};

} // namespace zorvy
