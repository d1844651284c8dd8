#pragma once

#include "audio/Mpg123Engine.h"
#include "platform/Dialogs.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <vector>

namespace zorvy::test {

/// Makes short audio files with sox, lame and twolame in a temporary folder.
class AudioFixtures
{
public:
    AudioFixtures();
    /// A file of the generated set by name; generated on first use.
    QString path(const QString &name);
    /// A 128 kbit/s MP3 of a 440 Hz tone lasting seconds, made under name on first use.
    QString tone(const QString &name, double seconds);
    QString dir() const { return m_dir.path(); }
    /// Runs a program to its end; false (with a warning) when it fails.
    bool run(const QString &program, const QStringList &arguments);

private:
    QTemporaryDir m_dir;
};

/// A FIFO at path (kept if it exists); empty when it cannot be made.
QString makeFifo(const QString &path);
/// If path is a FIFO with a reader blocked in open(), gives it a writer that closes at once, so
/// the reader sees the end of the file.
void releaseFifoReader(const QString &path);

/// The engine on the silent output, as fast as it decodes: for tests that do not look at the
/// clock.
class UnpacedEngine : public Mpg123Engine
{
public:
    UnpacedEngine()
        : Mpg123Engine(nullptr, "test", {}, Pacing::Unpaced)
    { }
};

/// Everything an engine reported, with the time since the recorder started.
class EngineRecorder : public QObject
{
public:
    explicit EngineRecorder(AudioEngine &engine);

    struct Time
    {
        qint64 at;
        double seconds; // position reported
    };
    QVector<int> states;
    QVector<Time> times;
    QVector<quint32> durations;
    QVector<QVector<int>> infos;
    QVector<QPair<QString, quint32>> lengths; // inputLengthKnown
    QStringList failures; // outputFailed
    QStringList changes; // NotifyInputChanged
    // Every report as one line, in the order they came: "state 1", "changed PATH",
    // "duration 2", "info 1 3 128 44100 1", "time 0.00".
    QStringList log;
    QElapsedTimer clock;

    void clear();
    bool waitForState(int state, int timeoutMs); // false on timeout
    double lastPosition() const { return times.isEmpty() ? -1 : times.back().seconds; }
};

/// The samples of a 16-bit PCM wav file, interleaved, and its channel count.
struct WavData
{
    int channels = 0;
    int rate = 0;
    std::vector<qint16> samples;
    double peak(int channel) const;
    /// Amplitude of one frequency in one channel (Goertzel), 0 to about 32768.
    double amplitude(int channel, double frequency) const;
};
WavData readWav(const QString &path);

/// Every sample libmpg123 decodes from an MPEG file, interleaved, by its own read loop
/// (encoder delay and padding trimmed); empty when the file does not decode to its end.
std::vector<qint16> decodeWhole(const QString &path);

/// Message boxes that only record what they were asked to show.
class RecordingDialogs : public Dialogs
{
public:
    QStringList askOpenFiles(const QString &, const QString &, bool) override { return {}; }
    QString askSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    void showMessage(Icon, const QString &, const QString &text) override { messages << text; }
    QString askText(const QString &, const QString &, const QString &) override { return {}; }
    int chooseFromMenu(const QStringList &, QPoint) override { return -1; }
    QStringList messages;
};

} // namespace zorvy::test
