// The music folder scan over 20,000 files in 2,000 folders, beside find(1) over the same tree.
// find runs as a child process: BM_FindEmptyFolder measures that start-up alone.

#include "core/FolderScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

// Handed to posix_spawnp so that find runs with this process's environment.
extern char **environ;

namespace {

// Each top folder and each of its 9 subfolders is filled: 200 × (1 + 9) = 2,000 folders, times 10
// files gives 20,000, of which 16,000 match "*.mp3".
constexpr int TopFolders = 200;
constexpr int SubFolders = 9; // 200 + 200 * 9 = 2,000 folders
constexpr int FilesPerFolder = 10; // 8 "*.mp3" and 2 others: 20,000 files

// Built once on the first call and kept until the program exits, so the scan and find walk the
// same tree and no benchmark pays for creating it.
const QTemporaryDir &musicTree()
{
    static const auto tree = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        const auto fill = [](const QString &folder) {
            QDir().mkpath(folder);
            for (int i = 0; i < FilesPerFolder; ++i) {
                // The number is padded to two digits: i = 3 gives "/03 - Track.mp3", and i = 8
                // gives "/cover8.jpg".
                const QString name = i < 8
                    ? QStringLiteral("/%1 - Track.mp3").arg(i, 2, 10, QLatin1Char('0'))
                    : QStringLiteral("/cover%1.jpg").arg(i);
                // Opening for writing creates an empty file, and the temporary QFile closes it at
                // once.
                QFile(folder + name).open(QIODevice::WriteOnly);
            }
        };
        for (int top = 0; top < TopFolders; ++top) {
            const QString artist = dir->path() + QStringLiteral("/Artist %1").arg(top);
            fill(artist);
            for (int sub = 0; sub < SubFolders; ++sub)
                fill(artist + QStringLiteral("/Album %1").arg(sub));
        }
        return dir;
    }();
    return *tree;
}

void runFind(const QByteArray &folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // find's list goes to /dev/null so that printing it costs nothing and does not mix with the
    // benchmark table.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const char *argv[] = {"find", folder.constData(), "-iname", "*.mp3", nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char **>(argv), environ) == 0) {
        int status = 0;
        // Waiting keeps the child's whole run inside the timed iteration.
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_ScanMusicFolder(benchmark::State &state)
{
    const QString root = musicTree().path();
    qsizetype found = 0;
    for (auto _ : state) {
        const auto scan = zorvy::scanMusicFolder(root, [](const QStringList &) { return true; });
        found = scan.files.size();
        benchmark::DoNotOptimize(found);
    }
    // Holds the count from the last pass; every pass scans the same tree.
    state.counters["files"] = double(found);
}
BENCHMARK(BM_ScanMusicFolder)->Unit(benchmark::kMillisecond);

void BM_FindMp3(benchmark::State &state)
{
    const QByteArray root = QFile::encodeName(musicTree().path());
    for (auto _ : state)
        runFind(root);
}
BENCHMARK(BM_FindMp3)->Unit(benchmark::kMillisecond);

void BM_FindEmptyFolder(benchmark::State &state)
{
    QTemporaryDir empty;
    const QByteArray root = QFile::encodeName(empty.path());
    for (auto _ : state)
        runFind(root);
}
BENCHMARK(BM_FindEmptyFolder)->Unit(benchmark::kMillisecond);

} // namespace
