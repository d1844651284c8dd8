/*
 * Each engine command appends one line to calls, naming the operation and its arguments in a fixed
 * text form, so a test can compare the whole sequence of commands. The equalizer, replay-gain and
 * volume setters also keep the value they were given in the matching public field. readPeaks hands
 * out the stored peaks once and then clears their levels.
 */
#include "FakeEngine.h"

namespace zorvy {

void FakeEngine::InputOpen(const QString &path)
{
    calls.append(QStringLiteral("InputOpen ") + path);
}

void FakeEngine::Play()
{
    calls.append(QStringLiteral("Play"));
}

void FakeEngine::Pause()
{
    calls.append(QStringLiteral("Pause"));
}

void FakeEngine::Stop()
{
    calls.append(QStringLiteral("Stop"));
}

void FakeEngine::InputSeek(int position, int range)
{
    calls.append(QStringLiteral("InputSeek %1 %2").arg(position).arg(range));
}

void FakeEngine::OutputMute()
{
    calls.append(QStringLiteral("OutputMute"));
}

void FakeEngine::OutputUnmute()
{
    calls.append(QStringLiteral("OutputUnmute"));
}

void FakeEngine::SetOutputVolume(int balance, int left, int right)
{
    calls.append(QStringLiteral("SetOutputVolume %1 %2 %3").arg(balance).arg(left).arg(right));
}

void FakeEngine::SetCodecEqualizer(const std::optional<EqualizerInfo> &bands)
{
    equalizer = bands;
    // The line never shows band values; a test checks the equalizer field for those, and "off"
    // marks a call given no bands.
    calls.append(
        bands ? QStringLiteral("SetCodecEqualizer") : QStringLiteral("SetCodecEqualizer off"));
}

void FakeEngine::OutputReset()
{
    calls.append(QStringLiteral("OutputReset"));
}

void FakeEngine::Exit()
{
    calls.append(QStringLiteral("Exit"));
}

void FakeEngine::scanLength(const QString &path)
{
    calls.append(QStringLiteral("scanLength ") + path);
}

void FakeEngine::queueNext(const QString &path)
{
    calls.append(QStringLiteral("queueNext ") + path);
}

void FakeEngine::setReplayGain(const ReplayGain &gain)
{
    replayGain = gain;
    // The mode's integer value picks its word. For example, mode value 2 with preamp 3.5, clipping
    // prevention on and fallback -6 records "setReplayGain album 3.5 1 -6".
    const char *modes[] = {"off", "track", "album"};
    calls.append(QStringLiteral("setReplayGain %1 %2 %3 %4")
                     .arg(QLatin1String(modes[int(gain.mode)]))
                     .arg(gain.preampDb)
                     .arg(gain.preventClipping ? 1 : 0)
                     .arg(gain.fallbackDb));
}

void FakeEngine::setOutputVolume(quint32 value)
{
    // Kept so that outputVolume returns the last value set.
    volume = value;
    calls.append(QStringLiteral("setOutputVolume %1").arg(value));
}

OutputPeaks FakeEngine::readPeaks()
{
    // A copy is taken before clearing, so the caller sees the levels a test stored.
    const OutputPeaks result = peaks;
    // The next read returns zero levels until a test stores peaks again; the channel count carries
    // over.
    peaks = OutputPeaks {0, 0, peaks.channels};
    return result;
}

} // namespace zorvy
