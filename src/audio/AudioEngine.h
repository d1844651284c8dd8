#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zorvy {

/// 32 bands for the left channel, then 32 for the right: 0 is flat, each unit 0.5 dB.
using EqualizerInfo = std::array<std::int8_t, 64>;

/// Per-channel peak of the samples sent to the output since the last read, 0 to 32768.
struct OutputPeaks
{
    int left = 0;
    int right = 0;
    /// 1 when the output is mono: only left is meaningful then.
    int channels = 2;
};

/// How the engine evens out the loudness of songs from the gain their tags store (ID3v2
/// replaygain_* text frames, RVA2, the LAME header), as libmpg123 reads them.
struct ReplayGain
{
    enum class Mode
    {
        Off,
        Track, // each song's own gain
        Album // the album's gain; a song without one takes its own
    };
    Mode mode = Mode::Off;
    /// Added to a stored gain, -15 to +15 dB.
    double preampDb = 0;
    /// Keeps the stored peak within full scale: the gain is lowered where it would clip.
    bool preventClipping = true;
    /// The gain of a song without a stored one (no pre-amplification on it), -15 to +15 dB.
    double fallbackDb = 0;
    bool operator==(const ReplayGain &) const = default;
};

/// The player's states as NotifyPlayerState reports them.
enum class PlayerState
{
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Ended = 3 // the end of the input was heard
};

/// The audio engine as the player drives it. Every operation is called on the UI thread and
/// returns at once; the engine's reports arrive later on the UI thread as these signals.
/// Reports caused before a Stop or a new InputOpen are never delivered after it, except
/// inputLengthKnown, which names its file, and outputFailed.
///
/// Going on from one song into the next without a gap: while a song plays, queueNext names
/// the file that follows it. At the end of the song the engine goes on into that file with no
/// report of the end; when its first sample is heard, the engine reports NotifyInputChanged
/// with its path, then its NotifyInputDuration (as soon as its length is known, which may be
/// later), its NotifyInputStreamInfo and its time codes from 00:00; the state stays Playing
/// and no state 3 is sent for the song that ended. Reports of the song that ended, made
/// before the change, all arrive before NotifyInputChanged; none after it. From then on the
/// queued file is the input (Stop, Play, InputSeek act on it) and nothing is queued.
/// What NotifyInputStreamInfo tells of an input.
struct StreamInfo
{
    int level = 0;
    int layer = 0;
    int bitrate = 0;
    int frequency = 0;
    int mode = 0;
};

class AudioEngine : public QObject
{
    Q_OBJECT
public:
    explicit AudioEngine(QObject *parent = nullptr)
        : QObject(parent)
    { }
    ~AudioEngine() override = default;

    /// Makes the file the input; its duration and stream information follow as reports.
    /// An input that cannot be opened (also anything but a regular file) reports the stopped
    /// state and no duration.
    virtual void InputOpen(const QString &path) = 0;
    /// Starts playing the input, or resumes after a pause; state 1 follows.
    virtual void Play() = 0;
    /// Halts where it is; state 2 follows.
    virtual void Pause() = 0;
    /// Ends playback; state 0 follows.
    virtual void Stop() = 0;
    /// Goes on playing from the fraction position / range of the input.
    virtual void InputSeek(int position, int range) = 0;
    virtual void OutputMute() = 0;
    virtual void OutputUnmute() = 0;
    /// Balance 0 to 100 (50 centred); the two levels are the engine's own concern.
    virtual void SetOutputVolume(int balance, int left, int right) = 0;
    /// The bands apply from now on; nullopt removes the equalizer.
    virtual void SetCodecEqualizer(const std::optional<EqualizerInfo> &bands) = 0;
    /// Closes the output device.
    virtual void OutputReset() = 0;
    /// Shuts the engine down; no report follows.
    virtual void Exit() = 0;
    /// The file to go on into at the end of the input, replacing any queued before; empty
    /// cancels. The engine opens it at once, while the input plays: a file that cannot be
    /// opened or holds no audio is dropped, and the input then ends with state 3 as if nothing
    /// had been queued. InputOpen, Stop and Exit drop what is queued. When the queued file's
    /// sample rate or channel count differ from the input's, the input's end is played out
    /// first, then the output starts again in the new format: a short gap, and the same
    /// reports. Once the engine has begun writing the queued file's samples (at most about
    /// half a second before NotifyInputChanged), the next queueNext names the file after it.
    /// A Stop in that half second takes the input back to the song that was ending; a Stop that
    /// crosses NotifyInputChanged on its way sends NotifyInputChanged (with the new song's
    /// duration and stream information) before state 0, so the player always learns which
    /// file is the input.
    virtual void queueNext(const QString &path) = 0;
    /// Loudness from stored gains: applies from the next input opened, and to the queued one;
    /// the input playing keeps its gain. The gain rides with volume and equalizer on the
    /// decoder's factors, so the peaks tell what is heard.
    virtual void setReplayGain(const ReplayGain &gain) = 0;

    /// Measures the length of a file without touching the input: what plays or is paused goes
    /// on as it was, and only inputLengthKnown follows (none for a file without audio).
    virtual void scanLength(const QString &path) = 0;

    /// The output volume, left channel in the low 16 bits, right in the high, 0 to 65535 each.
    virtual quint32 outputVolume() const = 0;
    virtual void setOutputVolume(quint32 volume) = 0;
    /// Peaks of the output since the last call; reading resets them.
    virtual OutputPeaks readPeaks() = 0;

Q_SIGNALS:
    /// A PlayerState value: 0 stopped, 1 playing, 2 paused, 3 end of the input.
    void NotifyPlayerState(int state);
    /// Position of what is being heard.
    void NotifyInputTimecode(int hours, int minutes, int seconds, int fractions);
    /// Length of the input in whole seconds.
    void NotifyInputDuration(quint32 duration);
    /// The queued file (path as given to queueNext) became the input: its first sample is
    /// heard now. See queueNext for the reports that follow.
    void NotifyInputChanged(const QString &path);
    /// Level (MPEG version 1, 2 or 3 for 2.5), layer, kbit/s, Hz, mode (0 stereo,
    /// 1 joint stereo, 2 dual channel, 3 mono).
    void NotifyInputStreamInfo(int level, int layer, int bitrate, int frequency, int mode);
    /// Length in whole seconds of a file opened by InputOpen or measured by scanLength, path as
    /// given there: sent once for each of them that holds audio, also when a newer InputOpen
    /// replaced the input before its length was known (NotifyInputDuration is then dropped).
    /// Never sent after Exit.
    void inputLengthKnown(const QString &path, quint32 seconds);
    /// No sound output could be opened or started, so the engine plays on a silent one; sent
    /// at most once, with the message for the user.
    void outputFailed(const QString &message);
};

/// The shipped engine (libmpg123 + libout123), output chosen by ZORVY_AUDIO.
std::unique_ptr<AudioEngine> createAudioEngine(QObject *parent = nullptr);

} // namespace zorvy
