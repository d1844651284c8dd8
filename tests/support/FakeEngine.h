/*
 * Declares the test engine. Its overrides only record what they are asked to do, and its report
 * helpers emit the engine's own notification signals. A test can therefore decide exactly when,
 * and with what values, the controller hears from the engine. The fields are public so that a test
 * can preload peaks and check the last equalizer, gain and volume it was sent.
 */
#pragma once

#include "audio/AudioEngine.h"

#include <QStringList>

namespace zorvy {

/// An engine for unit tests: records each operation as one line ("InputOpen /a.mp3", "Play",
/// "SetOutputVolume 48 255 255") and sends reports only when a test asks for them.
class FakeEngine : public AudioEngine
{
    Q_OBJECT
public:
    using AudioEngine::AudioEngine;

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

    // Returns the value from the last setOutputVolume, or all bits set if none has been called
    // yet.
    quint32 outputVolume() const override { return volume; }
    void setOutputVolume(quint32 value) override;
    OutputPeaks readPeaks() override;

    // Each report helper emits one engine signal with exactly the arguments given and records
    // nothing in calls.
    void reportState(int state) { Q_EMIT NotifyPlayerState(state); }
    void reportDuration(quint32 seconds) { Q_EMIT NotifyInputDuration(seconds); }
    void reportInputChanged(const QString &path) { Q_EMIT NotifyInputChanged(path); }
    void reportLength(const QString &path, quint32 seconds)
    {
        Q_EMIT inputLengthKnown(path, seconds);
    }
    void reportOutputFailure(const QString &message) { Q_EMIT outputFailed(message); }
    void reportTimecode(int hours, int minutes, int seconds, int fractions)
    {
        Q_EMIT NotifyInputTimecode(hours, minutes, seconds, fractions);
    }
    void reportStreamInfo(int level, int layer, int bitrate, int frequency, int mode)
    {
        Q_EMIT NotifyInputStreamInfo(level, layer, bitrate, frequency, mode);
    }

    /// The operations called so far, oldest first.
    QStringList calls;
    // Starts with all bits set; setOutputVolume overwrites it, and outputVolume reads it back.
    quint32 volume = 0xFFFFFFFF;
    // Preloaded by a test; readPeaks returns it and then zeroes its levels, keeping the channel
    // count.
    OutputPeaks peaks;
    // Holds whatever the last SetCodecEqualizer passed, including no value when the equalizer was
    // turned off.
    std::optional<EqualizerInfo> equalizer;
    // Holds the last gain settings passed to setReplayGain.
    ReplayGain replayGain;
};

} // namespace zorvy
