/*
 * Measures how long the controller takes to load a 100,000-line playlist file, once unsorted and
 * once sorted. Setup writes random library paths to a temporary m3u file, stores lengths for half
 * of them in the shared state, and connects the controller to views that draw nothing. Each
 * iteration reloads the same file; the views only keep the texts they are given, which are checked
 * after the loop.
 */
#include "BenchSupport.h"
#include "audio/AudioEngine.h"
#include "core/DataModule.h"
#include "core/MainView.h"
#include "core/PlaylistView.h"
#include "core/SharedState.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zorvy;

namespace {

// Windows that do nothing, so that only the controller's own work is measured.
class QuietMainView : public MainView
{
public:
    void RedrawElement(int) override { }
    void ShowText(const QString &, int, const QString &text) override { last = text; }
    void DrawDiode(int, int) override { }
    void DrawVU(double, double) override { }
    void setCaptions(const QString &) override { }
    void ShowPlaylist() override { }
    void ShowEqualizer() override { }
    void showAbout() override { }
    void showMainWindow() override { }
    void raiseMainWindow() override { }
    void closeMainWindow() override { }
    void RemoveTrayIcon() override { }
    void applyScale() override { }
    QString last;
};

class QuietPlaylistView : public PlaylistView
{
public:
    void DrawRows() override { }
    void UpdateSaveButton() override { }
    void UpdateScrollButtons() override { }
    void UpdateScrollDiod() override { }
    void ShowPlaylistTotal(const QString &text) override { total = text; }
    void ShowPlaylistLength(const QString &text) override { length = text; }
    QString total;
    QString length;
};

constexpr int Lines = 100000;

// A playlist of music-library paths in no order, with lengths known for half of them.
void BM_LoadPlaylist(benchmark::State &benchState)
{
    // The registration passes 0 or 1; any nonzero value means the list keeps itself sorted.
    const bool sorted = benchState.range(0) != 0;
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("big.m3u"));
    // A fixed seed makes every run write the same paths and lengths.
    QRandomGenerator random(42);
    SharedState state;
    QStringList paths;
    for (int i = 0; i < Lines; ++i) {
        paths.append(QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - Title %4.mp3")
                         .arg(random.bounded(2000))
                         .arg(random.bounded(10))
                         .arg(random.bounded(20), 2, 10, QLatin1Char('0'))
                         .arg(i));
        // Only even indices get a length, so 50,000 of the 100,000 entries start with a known
        // length.
        if (i % 2 == 0)
            state.PlaylistLengths.insert(paths.last(), quint32(random.bounded(600)));
    }
    {
        // The inner scope closes the file, which flushes it before the controller reads it.
        QFile file(listPath);
        if (!file.open(QIODevice::WriteOnly)) {
            benchState.SkipWithError("cannot write the playlist");
            return;
        }
        for (const QString &path : std::as_const(paths))
            file.write(QFile::encodeName(path) + "\r\n");
    }

    QuietEngine engine;
    QuietMainView mainView;
    QuietPlaylistView playlistView;
    // The Sort button is set to agree with the list's sorted flag: up when unsorted.
    state.SortButtonUp = !sorted;
    state.PlaylistFiles.setSorted(sorted);
    TDataModule1 module(state, engine, mainView);
    module.setPlaylistView(&playlistView);
    state.PlaylistShown = true;

    for (auto _ : benchState) {
        module.LoadPlaylist(false, listPath);
        benchmark::DoNotOptimize(playlistView.length);
    }
    // Checked once, after timing: the list must hold exactly Lines entries and the total shown
    // must read "100000".
    if (state.PlaylistFiles.count() != Lines || playlistView.total != QString::number(Lines))
        benchState.SkipWithError("the playlist did not load completely");
    // Counting every line per iteration makes the reported rate lines per second.
    benchState.SetItemsProcessed(benchState.iterations() * Lines);
}

} // namespace

// One run per sorted value, 0 and 1, reported in milliseconds.
BENCHMARK(BM_LoadPlaylist)->ArgName("sorted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
