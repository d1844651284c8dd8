// The jump box's search over a playlist of 100,000 entries: what opening the box costs, and
// what each keystroke costs. A keystroke should stay within one frame (16 ms).
#include "BenchSupport.h"
#include "core/DataModule.h"
#include "core/PlaylistSearch.h"
#include "core/SharedState.h"
#include "ui/playlist/JumpBox.h"

#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <array>

using namespace zorvy;

namespace {

constexpr int Entries = 100000;

struct Library
{
    QStringList paths;
    QHash<QString, EntryTags> tags;
};

// Music-library paths made of common words, some accented; every tenth song has been played,
// so its tags are known.
const Library &library()
{
    static const Library made = [] {
        const std::array<const char *, 16> artists {"The Beatles", "Beyonc\u00e9", "Sigur R\u00f3s",
            "Mot\u00f6rhead", "Daft Punk", "Radiohead", "Bj\u00f6rk", "Caf\u00e9 Tacvba",
            "Miles Davis", "Nina Simone", "Kraftwerk", "Ennio Morricone", "Los Lobos",
            "Sin\u00e9ad O'Connor", "Massive Attack", "Boards of Canada"};
        const std::array<const char *, 20> words {"love", "night", "halo", "blue", "heart", "dream",
            "fire", "rain", "city", "light", "d\u00e9j\u00e0", "vu", "\u00fcber", "song", "away",
            "home", "star", "road", "time", "gold"};
        QRandomGenerator random(7);
        Library library;
        library.paths.reserve(Entries);
        for (int i = 0; i < Entries; ++i) {
            const QString artist = QString::fromUtf8(artists[random.bounded(int(artists.size()))]);
            QString title;
            for (int w = 0, n = 1 + random.bounded(3); w < n; ++w) {
                if (w > 0)
                    title += u' ';
                title += QString::fromUtf8(words[random.bounded(int(words.size()))]);
            }
            const QString path = QStringLiteral("/home/user/Music/%1/Album %2/%3 - %4 %5.mp3")
                                     .arg(artist)
                                     .arg(random.bounded(40))
                                     .arg(random.bounded(1, 20), 2, 10, QLatin1Char('0'))
                                     .arg(title)
                                     .arg(i);
            library.paths.append(path);
            if (i % 10 == 0)
                library.tags.insert(path, {title.toUpper(), artist});
        }
        return library;
    }();
    return made;
}

void BM_JumpBoxOpens(benchmark::State &benchState)
{
    const Library &songs = library();
    for (auto _ : benchState) {
        PlaylistSearch search(songs.paths, songs.tags);
        benchmark::DoNotOptimize(search);
    }
    benchState.SetItemsProcessed(benchState.iterations() * Entries);
}

// A keystroke that has to look at every entry: the first one, or one after a backspace. Two
// queries take turns, neither a prefix of the other, so each is scanned in full.
const std::array<std::array<const char16_t *, 2>, 5> FullScans {{
    {u"a", u"e"},
    {u"love", u"night"},
    {u"beyonce halo", u"halo beyonce"},
    {u"BJORK deja", u"daft punk 12"},
    {u"zzz", u"qqq"},
}};

void BM_JumpKeystrokeFullScan(benchmark::State &benchState)
{
    const auto &queries = FullScans[size_t(benchState.range(0))];
    PlaylistSearch search(library().paths, library().tags);
    size_t found = 0;
    for (auto _ : benchState) {
        for (const char16_t *query : queries)
            found += search.find(query).size();
    }
    benchmark::DoNotOptimize(found);
    benchState.SetLabel(QString::fromUtf16(queries[0]).toStdString());
    // Time per keystroke, not per pair.
    benchState.counters["per_key"] = benchmark::Counter(double(queries.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A query typed letter by letter from an empty box: the first letter scans everything, each
// further one only what still matches.
const std::array<const char16_t *, 4> Typed {
    u"sigur ros hoppipolla",
    u"love night",
    u"beyonce",
    u"massive attack teardrop",
};

void BM_JumpTyping(benchmark::State &benchState)
{
    const QString query = QString::fromUtf16(Typed[size_t(benchState.range(0))]);
    PlaylistSearch search(library().paths, library().tags);
    size_t found = 0;
    for (auto _ : benchState) {
        for (qsizetype length = 0; length <= query.size(); ++length)
            found += search.find(QStringView(query).first(length)).size();
    }
    benchmark::DoNotOptimize(found);
    benchState.SetLabel(query.toStdString());
    benchState.counters["per_key"] = benchmark::Counter(double(query.size() + 1),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A keystroke in the box itself: the search, the list's new rows and the box drawn again.
void BM_JumpBoxKeystroke(benchmark::State &benchState)
{
    SharedState state;
    state.PlaylistFiles.assign(library().paths);
    QuietEngine engine;
    QuietMainView mainView;
    TDataModule1 module(state, engine, mainView);
    QWidget playlist;
    playlist.resize(275, 400);
    JumpBox box(module, &playlist);
    box.show();
    const std::array<QString, 2> queries {QStringLiteral("a"), QStringLiteral("e")};
    for (auto _ : benchState) {
        for (const QString &query : queries) {
            box.queryLine()->setText(query);
            box.repaint();
        }
    }
    if (box.resultList()->model()->rowCount() == 0)
        benchState.SkipWithError("the box found nothing");
    benchState.counters["per_key"] = benchmark::Counter(double(queries.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_JumpBoxOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpKeystrokeFullScan)
    ->DenseRange(0, int(FullScans.size()) - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpTyping)->DenseRange(0, int(Typed.size()) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpBoxKeystroke)->Unit(benchmark::kMillisecond);
