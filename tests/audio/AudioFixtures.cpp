/*
 * Builds audio inputs for tests and inspects their outputs. AudioFixtures makes MPEG files on
 * demand: sox writes a temporary WAV, lame or twolame encodes it, and the result stays cached in
 * the temporary folder so each name is made once. The free functions create and unblock FIFOs,
 * read 16-bit WAV files and decode a whole MPEG file with libmpg123 for comparison. EngineRecorder
 * collects every engine signal into lists and one ordered log.
 */
#include "AudioFixtures.h"

#include "audio/Mpg123Handle.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <numbers>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy::test {

namespace {

// One generated file: the sox synthesis arguments, where "%1" marks the WAV output, and the
// encoder that turns that WAV into the named file.
struct Recipe
{
    const char *name;
    QStringList sox; // sox arguments after "-n" and before the output
    QString encoder; // "lame" or "twolame"
    QStringList encoderArguments;
};

const Recipe Recipes[] = {
    {"cbr.mp3", {"-r", "44100", "-c", "2", "%1", "synth", "2", "sine", "440"}, "lame",
        {"-b", "128", "--cbr"}},
    {"long.mp3", {"-r", "44100", "-c", "2", "%1", "synth", "18", "sine", "440"}, "lame",
        {"-b", "128", "--cbr"}},
    {"vbr.mp3",
        {"-r", "44100", "-c", "2", "%1", "synth", "6", "sine", "300-3000", "synth", "6",
            "whitenoise", "amod", "0.3"},
        "lame", {"-V", "2"}},
    {"vbr-notag.mp3",
        {"-r", "44100", "-c", "2", "%1", "synth", "6", "sine", "300-3000", "synth", "6",
            "whitenoise", "amod", "0.3"},
        "lame", {"-V", "2", "-t"}},
    {"mpeg2.mp3", {"-r", "22050", "-c", "2", "%1", "synth", "3", "sine", "440"}, "lame",
        {"-b", "64", "--cbr"}},
    {"layer2.mp2", {"-r", "48000", "-c", "2", "%1", "synth", "2", "sine", "440"}, "twolame",
        {"-b", "192"}},
    {"mono.mp3", {"-r", "44100", "-c", "1", "%1", "synth", "2", "sine", "440"}, "lame",
        {"-m", "m", "-b", "64", "--cbr"}},
    {"eq.mp3",
        {"-r", "44100", "-c", "2", "%1", "synth", "2", "sine", "1700", "sine", "8000", "remix",
            "1,2", "1,2", "vol", "0.3"},
        "lame", {"-b", "256", "--cbr"}},
    {"quietloud.mp3", {"-r", "44100", "-c", "2", "%1", "synth", "1", "sine", "440", "pad", "1"},
        "lame", {"-b", "128", "--cbr"}},
};

} // namespace

AudioFixtures::AudioFixtures() = default;

bool AudioFixtures::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds; a timeout and a nonzero exit both count as failure and print the
    // program's error output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

QString AudioFixtures::path(const QString &name)
{
    const QString target = m_dir.filePath(name);
    // An existing file is returned without rebuilding, so later calls with the same name cost
    // nothing.
    if (QFile::exists(target))
        return target;
    for (const Recipe &recipe : Recipes) {
        if (name != QLatin1String(recipe.name))
            continue;
        const QString wav = m_dir.filePath(name + QStringLiteral(".wav"));
        QStringList sox {QStringLiteral("-n")};
        for (const QString &argument : recipe.sox)
            sox << (argument == QLatin1String("%1") ? wav : argument);
        if (!run(QStringLiteral("sox"), sox))
            return {};
        QStringList encode = recipe.encoderArguments;
        if (recipe.encoder == QLatin1String("lame"))
            encode.prepend(QStringLiteral("--quiet"));
        else
            encode.prepend(QStringLiteral("--quiet"));
        encode << wav << target;
        if (!run(recipe.encoder, encode))
            return {};
        QFile::remove(wav);
        return target;
    }
    // An unknown name, like any tool failure above, yields an empty path.
    qWarning() << "no recipe for" << name;
    return {};
}

QString AudioFixtures::tone(const QString &name, double seconds)
{
    const QString target = m_dir.filePath(name);
    if (QFile::exists(target))
        return target;
    const QString wav = target + QStringLiteral(".wav");
    const QStringList sox {
        "-n", "-r", "44100", "-c", "2", wav, "synth", QString::number(seconds), "sine", "440"};
    const bool made = run(QStringLiteral("sox"), sox)
        && run(QStringLiteral("lame"), {"--quiet", "-b", "128", "--cbr", wav, target});
    // The intermediate WAV is removed whether encoding worked or not.
    QFile::remove(wav);
    return made ? target : QString();
}

QString makeFifo(const QString &path)
{
    const int made = ::mkfifo(QFile::encodeName(path).constData(), 0600);
    // An existing entry at path counts as success, so repeated setup reuses it.
    return made == 0 || errno == EEXIST ? path : QString();
}

void releaseFifoReader(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // A missing path, or one that is not a FIFO, is left alone.
    if (::stat(name.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return;
    // Opening the writing end without blocking succeeds only while a reader waits.
    const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

EngineRecorder::EngineRecorder(AudioEngine &engine)
{
    clock.start();
    connect(&engine, &AudioEngine::NotifyPlayerState, this, [this](int state) {
        states << state;
        log << QStringLiteral("state %1").arg(state);
    });
    connect(&engine, &AudioEngine::NotifyInputTimecode, this, [this](int h, int m, int s, int f) {
        // Frames count as hundredths: 0 h, 1 min, 2 s and 50 give 62.5 seconds, stamped with
        // milliseconds since the clock started.
        times << Time {clock.elapsed(), h * 3600 + m * 60 + s + f / 100.0};
        log << QStringLiteral("time %1").arg(times.back().seconds, 0, 'f', 2);
    });
    connect(&engine, &AudioEngine::NotifyInputDuration, this, [this](quint32 d) {
        durations << d;
        log << QStringLiteral("duration %1").arg(d);
    });
    connect(&engine, &AudioEngine::NotifyInputStreamInfo, this,
        [this](int level, int layer, int bitrate, int frequency, int mode) {
            infos << QVector<int> {level, layer, bitrate, frequency, mode};
            log << QStringLiteral("info %1 %2 %3 %4 %5")
                       .arg(level)
                       .arg(layer)
                       .arg(bitrate)
                       .arg(frequency)
                       .arg(mode);
        });
    connect(&engine, &AudioEngine::NotifyInputChanged, this, [this](const QString &path) {
        changes << path;
        log << QStringLiteral("changed ") + path;
    });
    connect(&engine, &AudioEngine::inputLengthKnown, this,
        [this](const QString &path, quint32 seconds) {
            lengths.append({path, seconds});
        });
    connect(&engine, &AudioEngine::outputFailed, this,
        [this](const QString &message) { failures.append(message); });
}

void EngineRecorder::clear()
{
    states.clear();
    times.clear();
    durations.clear();
    infos.clear();
    lengths.clear();
    failures.clear();
    changes.clear();
    log.clear();
    // The clock restarts too, so Time::at values after a clear count from that moment.
    clock.restart();
}

bool EngineRecorder::waitForState(int state, int timeoutMs)
{
    // Matches any state recorded since the last clear, not only new ones, so clear first to wait
    // for a fresh transition; events keep being processed while waiting.
    return QTest::qWaitFor([&] { return states.contains(state); }, timeoutMs);
}

double WavData::peak(int channel) const
{
    int peak = 0;
    // Walks the interleaved samples with the channel count as stride, starting at the channel's
    // offset; no samples or an out-of-range channel yield 0.
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels))
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

double WavData::amplitude(int channel, double frequency) const
{
    // Goertzel filter: each sample feeds s0 = x + k s1 - s2, and the final power s1² + s2² - k s1
    // s2 is roughly (A n / 2)² for a tone of amplitude A at this frequency, so 2 √power / n
    // returns about A.
    const double k = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double s1 = 0;
    double s2 = 0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels), ++n) {
        const double s0 = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0)
        return 0;
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // Rounding can make the power slightly negative; it is clamped to 0 before the root.
    return 2 * std::sqrt(std::max(0.0, power)) / double(n);
}

// Reads the format and the data chunk; a header whose sizes were never filled in still works,
// the data then runs to the end of the file.
WavData readWav(const QString &path)
{
    WavData wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF"))
        return wav;
    qsizetype at = 12;
    // Walks the chunks after the 12-byte RIFF header; each has a 4-byte id and a little-endian
    // size, and an odd size is followed by one pad byte.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            // Channel count and sample rate sit at bytes 2 and 4 of the fmt body; the sample
            // format itself is not checked.
            wav.channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            wav.rate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
        } else if (id == "data") {
            qsizetype end = body + qsizetype(size);
            // A zero or all-ones size, or one past the file's end, means the data runs to the end;
            // samples are read as 16-bit little-endian pairs and a trailing odd byte is dropped.
            if (size == 0 || size == 0xFFFFFFFFu || end > bytes.size())
                end = bytes.size();
            for (qsizetype i = body; i + 1 < end; i += 2)
                wav.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + i));
            break;
        }
        at = body + qsizetype(size) + (size & 1);
    }
    return wav;
}

std::vector<qint16> decodeWhole(const QString &path)
{
    std::vector<qint16> decoded;
    Mpg123Ptr decoder = newDecoder();
    if (!decoder || mpg123_open(decoder.get(), QFile::encodeName(path).constData()) != MPG123_OK)
        return decoded;
    unsigned char block[8192];
    size_t done = 0;
    int result = MPG123_OK;
    // Keeps reading through format-change results; the last read's bytes are added before the
    // result is checked, and any end other than MPG123_DONE discards everything.
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
        result = mpg123_read(decoder.get(), block, sizeof block, &done);
        const auto *samples = reinterpret_cast<const qint16 *>(block);
        // The decoded bytes are taken as 16-bit samples, two bytes each.
        decoded.insert(decoded.end(), samples, samples + done / 2);
    }
    if (result != MPG123_DONE)
        decoded.clear();
    return decoded;
}

} // namespace zorvy::test
