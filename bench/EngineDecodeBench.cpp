// The engine's whole decode path (decoder, equalizer, volume, balance, peaks, void output) run
// unpaced, beside a bare libmpg123 read loop with the same equalizer over the same file; and the
// CPU the engine takes while it plays in real time.

#include "audio/Mpg123Engine.h"
#include "audio/Mpg123Handle.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace zorvy;

namespace {

constexpr int Seconds = 180;
constexpr int Rate = 44100;
constexpr std::int64_t PcmBytes = std::int64_t(Seconds) * Rate * 2 * 2;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Three minutes of two tones, 128 kbit/s stereo at 44.1 kHz; empty when sox or lame fail.
QString testFile()
{
    static const auto dir = std::make_unique<QTemporaryDir>();
    static const QString path = [] {
        const QString wav = dir->filePath(QStringLiteral("tones.wav"));
        const QString mp3 = dir->filePath(QStringLiteral("tones.mp3"));
        const bool made
            = run(QStringLiteral("sox"),
                  {"-n", "-r", QString::number(Rate), "-c", "2", wav, "synth",
                      QString::number(Seconds), "sine", "440", "sine", "660", "remix", "1", "2"})
            && run(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, mp3});
        QFile::remove(wav);
        return made ? mp3 : QString();
    }();
    return path;
}

// Some bands raised, some lowered, the rest flat: the decoder runs its equalizer.
EqualizerInfo someBands()
{
    EqualizerInfo bands {};
    for (size_t band = 0; band < 8; ++band) {
        bands[band] = std::int8_t(6 - int(band) * 2);
        bands[band + 32] = std::int8_t(int(band) * 2 - 4);
    }
    return bands;
}

void configure(Mpg123Engine &engine)
{
    engine.SetCodecEqualizer(someBands());
    engine.setOutputVolume(0xC000C000u);
    engine.SetOutputVolume(30, 255, 255);
}

// Plays the engine's input to its end, opening path first unless it is empty; false when the
// end did not come within a minute.
bool playToEnd(Mpg123Engine &engine, const QString &path)
{
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&engine, &AudioEngine::NotifyPlayerState, &loop, [&](int state) {
        if (state == 3) {
            ended = true;
            loop.quit();
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!path.isEmpty())
        engine.InputOpen(path);
    engine.Play();
    loop.exec();
    return ended;
}

// Opens path and waits until its length scan is done; false when it did not end within a minute.
bool openAndScan(Mpg123Engine &engine, const QString &path)
{
    QEventLoop loop;
    bool scanned = false;
    QObject::connect(&engine, &AudioEngine::inputLengthKnown, &loop, [&] {
        scanned = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    engine.InputOpen(path);
    loop.exec();
    return scanned;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall-clock throughput, and audio seconds per CPU second of the whole process (all threads),
// which a machine busy with other work disturbs less.
void setThroughput(benchmark::State &state, double cpuSeconds)
{
    const double audio = double(state.iterations()) * Seconds;
    state.SetBytesProcessed(state.iterations() * PcmBytes);
    state.counters["audio_s_per_s"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
    state.counters["audio_s_per_cpu_s"] = audio / cpuSeconds;
}

// reopen: each pass opens the file again, so the engine's length scan of it (a second thread)
// is part of the cost; otherwise the file is opened once and each pass plays it again from
// the start, the decode path alone.
void engineDecode(benchmark::State &state, bool reopen)
{
    const QString path = testFile();
    if (path.isEmpty()) {
        state.SkipWithError("sox or lame failed");
        return;
    }
    Mpg123Engine engine(nullptr, "test", {}, Mpg123Engine::Pacing::Unpaced);
    configure(engine);
    if (!reopen && !openAndScan(engine, path)) {
        state.SkipWithError("the length scan did not end");
        return;
    }
    int peak = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (!playToEnd(engine, reopen ? path : QString())) {
            state.SkipWithError("the engine did not reach the end");
            return;
        }
        peak = std::max(peak, engine.readPeaks().right);
    }
    setThroughput(state, processCpuSeconds() - cpuBefore);
    // The peaks are read as the meter reads them, and must have been measured; not a counter,
    // since runs interleaved with the plain loop must all report the same counters.
    benchmark::DoNotOptimize(peak);
    if (peak == 0)
        state.SkipWithError("no peak was measured");
}

void BM_EngineDecode(benchmark::State &state)
{
    engineDecode(state, false);
}
BENCHMARK(BM_EngineDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineOpenDecode(benchmark::State &state)
{
    engineDecode(state, true);
}
BENCHMARK(BM_EngineOpenDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainDecode(benchmark::State &state)
{
    const QString path = testFile();
    if (path.isEmpty()) {
        state.SkipWithError("sox or lame failed");
        return;
    }
    const EqualizerInfo bands = someBands();
    std::vector<unsigned char> buffer;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        Mpg123Ptr decoder = newDecoder();
        if (!decoder
            || mpg123_open(decoder.get(), QFile::encodeName(path).constData()) != MPG123_OK) {
            state.SkipWithError("cannot open the file");
            return;
        }
        for (int band = 0; band < 32; ++band) {
            mpg123_eq(decoder.get(), MPG123_LEFT, band,
                Mpg123Engine::equalizerFactor(bands[size_t(band)]));
            mpg123_eq(decoder.get(), MPG123_RIGHT, band,
                Mpg123Engine::equalizerFactor(bands[size_t(band) + 32]));
        }
        buffer.resize(std::max<size_t>(mpg123_outblock(decoder.get()), 4608));
        int result = MPG123_OK;
        while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            size_t done = 0;
            result = mpg123_read(decoder.get(), buffer.data(), buffer.size(), &done);
            benchmark::DoNotOptimize(buffer.data());
        }
        mpg123_close(decoder.get());
    }
    setThroughput(state, processCpuSeconds() - cpuBefore);
}
BENCHMARK(BM_PlainDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU time of the whole process (engine threads, length scan, event loop) over 30 s of real-time
// playback on the silent output, as a share of one core.
void BM_EnginePlayCpu(benchmark::State &state)
{
    const QString path = testFile();
    if (path.isEmpty()) {
        state.SkipWithError("sox or lame failed");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        Mpg123Engine engine(nullptr, "test");
        configure(engine);
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        engine.InputOpen(path);
        engine.Play();
        QEventLoop loop;
        // The time codes and the meter are read as the player would, on the UI thread.
        QTimer meter;
        QObject::connect(&meter, &QTimer::timeout, &loop, [&] { engine.readPeaks(); });
        meter.start(44);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        engine.Stop();
        const double wall
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        share = (processCpuSeconds() - cpuBefore) / wall;
    }
    state.counters["cpu_percent"] = share * 100;
}
BENCHMARK(BM_EnginePlayCpu)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
