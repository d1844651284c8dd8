// Layout look-ups as the main window makes them: a full repaint and one hit test, against a
// complete layout file in a temporary folder.
#include "platform/IniFile.h"
#include "platform/IniFileCache.h"
#include "skin/SkinLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One look-up the window makes: a section, a key, and which Read call run() makes for it.
struct Lookup
{
    QString section;
    QString key;
    enum Kind
    {
        Integer,
        String,
        Flag,
    } kind;
};

// Each of these gets a rectangle plus Font, Size and Bold keys in the file.
const char *const TextSections[]
    = {"Title", "Artist", "Length", "Time", "Current", "Total", "Bitrate", "Frequency", "Help"};
const char *const ButtonSections[] = {"Volume", "Mute", "Balance", "Shuffle", "Config", "Previous",
    "Playlist", "Stop", "Play", "Next", "Main EQ", "Main Pause", "Main Repeat"};
// Every one of these sixteen is also written to the file by layoutText, so each hit-test read
// finds its key.
const char *const HitSections[] = {"Volume", "Mute", "Balance", "Shuffle", "Main Repeat", "Config",
    "Main EQ", "Previous", "Playlist", "Stop", "Play", "Main Pause", "Next", "Main Diod",
    "Main Minimize", "Main Exit"};

// Images get only a corner; text fields get a rectangle and font keys. The lines end in CRLF.
QByteArray layoutText()
{
    QByteArray text = "; Zorvy skin layout\r\n";
    // y moves on 17 per image and 9 per text field, and coordinates take it modulo 300 and 180.
    // Main Logo gets X1=10, Y1=10 and Main Exit gets 27, 27. After 18 images y is 316, so Title
    // gets Y1=136, Y2=150.
    int y = 10;
    const auto image = [&](const char *section) {
        text += QByteArray("[") + section + "]\r\nX1=" + QByteArray::number(y % 300)
            + "\r\nY1=" + QByteArray::number(y % 180) + "\r\n\r\n";
        y += 17;
    };
    for (const char *section : {"Main Logo", "Main Exit", "Main Minimize", "Main Diod", "Main VU"})
        image(section);
    for (const char *section : ButtonSections)
        image(section);
    for (const char *section : TextSections) {
        text += QByteArray("[") + section + "]\r\nX1=12\r\nY1=" + QByteArray::number(y % 180)
            + "\r\nX2=190\r\nY2=" + QByteArray::number(y % 180 + 14)
            + "\r\nFont=Verdana\r\nSize=8\r\nBold=1\r\n\r\n";
        y += 9;
    }
    text += "[Transparency Main]\r\nEnabled=1\r\nX=0\r\nY=0\r\n\r\n";
    // Playlist and equalizer elements that no benchmark reads, so look-ups search a full file. y
    // is 397 here, so Playlist Logo gets X1=97, Y1=37.
    for (const char *section : {"Playlist Logo", "Playlist Exit", "Open Playlist", "Open Files",
             "Save Playlist", "Remove Files", "Sort", "Scroll Up", "Scroll Down", "Scroll Diod",
             "EQ Exit", "EQ Save", "EQ Load", "EQ Reset", "EQ Disable", "EQ Bar"})
        image(section);
    text += "[Main Playlist]\r\nX1=22\r\nY1=20\r\nX2=253\r\nY2=34\r\nFont=Verdana\r\nSize=8\r\n"
            "Bold=0\r\n\r\n";
    for (const char *section :
        {"Playlist Total", "Playlist Length", "Playlist Total 2", "Playlist Length 2"})
        text += QByteArray("[") + section
            + "]\r\nX1=273\r\nY1=170\r\nX2=334\r\nY2=186\r\nFont=Verdana\r\nSize=8\r\nBold="
              "1\r\n\r\n";
    text += "[Transparency Playlist]\r\nEnabled=0\r\n\r\n[Transparency Equalizer]\r\nEnabled=1\r\n"
            "X=3\r\nY=3\r\n";
    return text;
}

// RedrawElement(0) then the 13 buttons: logo, exit, minimize, 18 diode segments, nine text
// fields (rectangle, font, size, bold), then each button's corner.
std::vector<Lookup> repaintLookups()
{
    // 131 look-ups per repaint: 6 for the three corners, 36 for the diode, 63 for the text fields
    // and 26 for the buttons.
    std::vector<Lookup> lookups;
    const auto corner = [&](const QString &section) {
        lookups.push_back({section, QStringLiteral("X1"), Lookup::Integer});
        lookups.push_back({section, QStringLiteral("Y1"), Lookup::Integer});
    };
    for (const char *section : {"Main Logo", "Main Exit", "Main Minimize"})
        corner(QString::fromLatin1(section));
    // The same two keys are read again for each segment, so 36 look-ups hit one section.
    for (int segment = 1; segment <= 18; ++segment)
        corner(QStringLiteral("Main Diod"));
    for (const char *name : TextSections) {
        const QString section = QString::fromLatin1(name);
        for (const char *key : {"X1", "Y1", "X2", "Y2"})
            lookups.push_back({section, QString::fromLatin1(key), Lookup::Integer});
        lookups.push_back({section, QStringLiteral("Font"), Lookup::String});
        lookups.push_back({section, QStringLiteral("Size"), Lookup::Integer});
        lookups.push_back({section, QStringLiteral("Bold"), Lookup::Flag});
    }
    for (const char *section : ButtonSections)
        corner(QString::fromLatin1(section));
    return lookups;
}

// X1 <= x <= X1 + w and Y1 <= y <= Y1 + h, each bound read as it is compared, for 16 elements.
std::vector<Lookup> hitTestLookups()
{
    // 16 elements times 4 reads gives 64 look-ups per hit test.
    std::vector<Lookup> lookups;
    for (const char *name : HitSections) {
        const QString section = QString::fromLatin1(name);
        for (const char *key : {"X1", "X1", "Y1", "Y1"})
            lookups.push_back({section, QString::fromLatin1(key), Lookup::Integer});
    }
    return lookups;
}

struct LayoutFixture
{
    QTemporaryDir dir;
    // Initialised after dir only because dir is declared first; reordering the members would ask
    // an unbuilt folder for a path.
    QString fileName = dir.filePath(QStringLiteral("Zorvy.cfg"));

    // A skin's file is old; a file changed within the last seconds is read again at every
    // stamp check (see IniFileCache), which the JustEdited runs show.
    explicit LayoutFixture(bool aged = true)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(layoutText()) < 0)
            qFatal("cannot write the layout file");
        file.close();
        // Sleeps the cache's racy margin, converted to milliseconds, plus 100 ms, so the file's
        // stamp falls outside that margin before the layout opens it.
        if (aged)
            QThread::msleep(zorvy::IniFileCache::RacyMarginNs / 1'000'000 + 100);
    }
};

int run(const zorvy::SkinLayout &layout, const std::vector<Lookup> &lookups)
{
    // Every result is added in, so the reads cannot be dropped as unused.
    int sum = 0;
    for (const Lookup &lookup : lookups) {
        switch (lookup.kind) {
        case Lookup::Integer:
            sum += layout.ReadInteger(lookup.section, lookup.key, 0);
            break;
        case Lookup::String:
            // A string counts by its length.
            sum += int(
                layout.ReadString(lookup.section, lookup.key, QStringLiteral("Verdana")).size());
            break;
        case Lookup::Flag:
            sum += layout.ReadBool(lookup.section, lookup.key, true) ? 1 : 0;
            break;
        }
    }
    return sum;
}

void lookups(
    benchmark::State &state, const std::vector<Lookup> &list, qint64 recheckNs, bool aged = true)
{
    LayoutFixture fixture(aged);
    zorvy::SkinLayout layout(fixture.fileName);
    // The time between stamp checks; 0 makes every look-up check.
    layout.setRecheckInterval(recheckNs);
    for (auto _ : state)
        benchmark::DoNotOptimize(run(layout, list));
    // Items are iterations times list size, so the report gives look-ups per second.
    state.SetItemsProcessed(state.iterations() * qint64(list.size()));
    state.counters["lookups"] = double(list.size());
    // The rate flag divides list size times iterations by the elapsed time, and kInvert turns that
    // into seconds per look-up.
    state.counters["ns_per_lookup"] = benchmark::Counter(double(list.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RepaintLookups(benchmark::State &state)
{
    lookups(state, repaintLookups(), zorvy::SkinLayout::DefaultRecheckNs);
}
void BM_HitTestLookups(benchmark::State &state)
{
    lookups(state, hitTestLookups(), zorvy::SkinLayout::DefaultRecheckNs);
}
// A stamp check (one stat call) at every look-up.
void BM_RepaintLookupsStatEach(benchmark::State &state)
{
    lookups(state, repaintLookups(), 0);
}
void BM_HitTestLookupsStatEach(benchmark::State &state)
{
    lookups(state, hitTestLookups(), 0);
}

void BM_HitTestLookupsJustEdited(benchmark::State &state)
{
    lookups(state, hitTestLookups(), zorvy::SkinLayout::DefaultRecheckNs, false);
}
void BM_HitTestLookupsJustEditedStatEach(benchmark::State &state)
{
    lookups(state, hitTestLookups(), 0, false);
}

// For comparison: reading and parsing the file for every value.
void BM_FreshParsePerLookup(benchmark::State &state)
{
    // Not aged: with no cache in play, the file's age changes nothing, so the wait is skipped.
    LayoutFixture fixture(false);
    const std::vector<Lookup> list = hitTestLookups();
    for (auto _ : state) {
        for (const Lookup &lookup : list) {
            // A new IniFile for each value, so every look-up pays for a full load and parse.
            zorvy::IniFile file;
            zorvy::IniFile::load(fixture.fileName, {true, true, 1023}, file);
            benchmark::DoNotOptimize(file.value(lookup.section, lookup.key));
        }
    }
    state.counters["ns_per_lookup"] = benchmark::Counter(double(list.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// Registered without a unit, so times are reported in nanoseconds.
BENCHMARK(BM_RepaintLookups);
BENCHMARK(BM_HitTestLookups);
BENCHMARK(BM_RepaintLookupsStatEach);
BENCHMARK(BM_HitTestLookupsStatEach);
BENCHMARK(BM_HitTestLookupsJustEdited);
BENCHMARK(BM_HitTestLookupsJustEditedStatEach);
BENCHMARK(BM_FreshParsePerLookup);
