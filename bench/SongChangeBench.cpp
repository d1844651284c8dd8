// CPU per minute of music over many short songs played one after another, unpaced on the
// silent output: each next song opened when the one before ended (InputOpen at state 3, as
// without a queue), against each queued while the one before plays (queueNext).

#include "audio/Mpg123Engine.h"

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace zorvy;

namespace {

constexpr int Songs = 40;
constexpr double SongSeconds = 3;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Four short songs of one format, played in turn; empty when sox or lame fail.
QStringList songs()
{
    static const auto dir = std::make_unique<QTemporaryDir>();
    static const QStringList paths = [] {
        QStringList made;
        for (int i = 0; i < 4; ++i) {
            const QString wav = dir->filePath(QStringLiteral("song%1.wav").arg(i));
            const QString mp3 = dir->filePath(QStringLiteral("song%1.mp3").arg(i));
            const QString from = QString::number(200 + 100 * i);
            if (!run("sox",
                    {"-n", "-r", "44100", "-c", "2", wav, "synth", QString::number(SongSeconds),
                        "sine", from + "-2000"})
                || !run("lame", {"--quiet", "-b", "192", wav, mp3}))
                return QStringList();
            made << mp3;
        }
        return made;
    }();
    return paths;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays Songs songs; queued: each next one is queued when the one before starts, else opened
// when the one before ended. False when the engine did not get through them in a minute.
bool playSongs(Mpg123Engine &engine, const QStringList &paths, bool queued)
{
    QEventLoop loop;
    int played = 0;
    bool done = false;
    const auto next = [&] { return paths[(played + 1) % paths.size()]; };
    QObject::connect(&engine, &AudioEngine::NotifyPlayerState, &loop, [&](int state) {
        if (state != 3)
            return;
        if (++played >= Songs) {
            done = true;
            loop.quit();
            return;
        }
        engine.InputOpen(paths[played % paths.size()]);
        if (queued)
            engine.queueNext(next());
        engine.Play();
    });
    QObject::connect(&engine, &AudioEngine::NotifyInputChanged, &loop, [&] {
        if (++played >= Songs - 1)
            return; // the last one ends with state 3
        engine.queueNext(next());
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    engine.InputOpen(paths[0]);
    if (queued)
        engine.queueNext(next());
    engine.Play();
    loop.exec();
    return done;
}

void songChanges(benchmark::State &state, bool queued)
{
    const QStringList paths = songs();
    if (paths.isEmpty()) {
        state.SkipWithError("sox or lame failed");
        return;
    }
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        Mpg123Engine engine(nullptr, "test", {}, Mpg123Engine::Pacing::Unpaced);
        if (!playSongs(engine, paths, queued)) {
            state.SkipWithError("the songs did not all play");
            return;
        }
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    const double minutes = double(state.iterations()) * Songs * SongSeconds / 60;
    state.counters["cpu_s_per_music_min"] = cpu / minutes;
}

void BM_SongChangeOpen(benchmark::State &state)
{
    songChanges(state, false);
}
BENCHMARK(BM_SongChangeOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SongChangeQueued(benchmark::State &state)
{
    songChanges(state, true);
}
BENCHMARK(BM_SongChangeQueued)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
