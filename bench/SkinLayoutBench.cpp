// Layout look-ups as the main window makes them: a full repaint and one hit test, against a
// complete layout file in a temporary folder.
#include "platform/IniFile.h"
#include "platform/IniFileCache.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string_view>
#include <vector>

using namespace zorvy::skinfiles;

namespace {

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

bool oneOf(const char *name, std::initializer_list<const char *> names)
{
    for (const char *other : names) {
        if (std::string_view(name) == other)
            return true;
    }
    return false;
}

// The main window's 13 buttons: its image sections less the logo, exit, minimize, diode bar
// and VU meter.
bool isButton(const char *section)
{
    return !oneOf(section, {MainLogo, MainExit, MainMinimize, MainDiod, MainVU});
}

QByteArray section(const char *name)
{
    return QByteArray("[") + name + "]\r\n";
}

// Every section of the three windows, as a shipped skin has them.
QByteArray layoutText()
{
    QByteArray text = "; Zorvy skin layout\r\n";
    int y = 10;
    for (const WindowSkin *window : Windows) {
        for (const ImageSection &image : window->images) {
            text += section(image.name) + "X1=" + QByteArray::number(y % 300)
                + "\r\nY1=" + QByteArray::number(y % 180) + "\r\n\r\n";
            y += 17;
        }
        for (const TextSection &field : window->texts) {
            text += section(field.name) + "X1=12\r\nY1=" + QByteArray::number(y % 180)
                + "\r\nX2=190\r\nY2=" + QByteArray::number(y % 180 + 14)
                + "\r\nFont=Verdana\r\nSize=8\r\nBold=1\r\n\r\n";
            y += 9;
        }
        text += section(window->transparency) + "Enabled=1\r\nX=0\r\nY=0\r\n\r\n";
    }
    return text;
}

// RedrawElement(0) then the 13 buttons: logo, exit, minimize, 18 diode segments, nine text
// fields (rectangle, font, size, bold), then each button's corner.
std::vector<Lookup> repaintLookups()
{
    std::vector<Lookup> lookups;
    const auto corner = [&](const char *name) {
        lookups.push_back({QLatin1String(name), QStringLiteral("X1"), Lookup::Integer});
        lookups.push_back({QLatin1String(name), QStringLiteral("Y1"), Lookup::Integer});
    };
    for (const char *name : {MainLogo, MainExit, MainMinimize})
        corner(name);
    for (int segment = 1; segment <= 18; ++segment)
        corner(MainDiod);
    for (const TextSection &field : MainTextSections) {
        const QString name = QLatin1String(field.name);
        for (const char *key : {"X1", "Y1", "X2", "Y2"})
            lookups.push_back({name, QString::fromLatin1(key), Lookup::Integer});
        lookups.push_back({name, QStringLiteral("Font"), Lookup::String});
        lookups.push_back({name, QStringLiteral("Size"), Lookup::Integer});
        lookups.push_back({name, QStringLiteral("Bold"), Lookup::Flag});
    }
    for (const ImageSection &image : MainImageSections) {
        if (isButton(image.name))
            corner(image.name);
    }
    return lookups;
}

// X1 <= x <= X1 + w and Y1 <= y <= Y1 + h, each bound read as it is compared, for the 16
// elements: every image section but the logo and the VU meter.
std::vector<Lookup> hitTestLookups()
{
    std::vector<Lookup> lookups;
    for (const ImageSection &image : MainImageSections) {
        if (oneOf(image.name, {MainLogo, MainVU}))
            continue;
        for (const char *key : {"X1", "X1", "Y1", "Y1"})
            lookups.push_back(
                {QLatin1String(image.name), QString::fromLatin1(key), Lookup::Integer});
    }
    return lookups;
}

struct LayoutFixture
{
    QTemporaryDir dir;
    QString fileName = dir.filePath(QLatin1String(LayoutFile));

    // A skin's file is old; a file changed within the last seconds is read again at every
    // stamp check (see IniFileCache), which the JustEdited runs show.
    explicit LayoutFixture(bool aged = true)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(layoutText()) < 0)
            qFatal("cannot write the layout file");
        file.close();
        if (aged)
            QThread::msleep(zorvy::IniFileCache::RacyMarginNs / 1'000'000 + 100);
    }
};

int run(const zorvy::SkinLayout &layout, const std::vector<Lookup> &lookups)
{
    int sum = 0;
    for (const Lookup &lookup : lookups) {
        switch (lookup.kind) {
        case Lookup::Integer:
            sum += layout.ReadInteger(lookup.section, lookup.key, 0);
            break;
        case Lookup::String:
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

// The layout as the windows read it: it follows the file system's change notices.
constexpr qint64 Watched = -1;

void lookups(
    benchmark::State &state, const std::vector<Lookup> &list, qint64 recheckNs, bool aged = true)
{
    LayoutFixture fixture(aged);
    zorvy::SkinLayout layout(fixture.fileName);
    if (recheckNs != Watched)
        layout.setRecheckInterval(recheckNs);
    for (auto _ : state)
        benchmark::DoNotOptimize(run(layout, list));
    state.SetItemsProcessed(state.iterations() * qint64(list.size()));
    state.counters["lookups"] = double(list.size());
    state.counters["ns_per_lookup"] = benchmark::Counter(double(list.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RepaintLookupsWatched(benchmark::State &state)
{
    lookups(state, repaintLookups(), Watched);
}
void BM_HitTestLookupsWatched(benchmark::State &state)
{
    lookups(state, hitTestLookups(), Watched);
}
// One stamp check a millisecond at most.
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
    LayoutFixture fixture(false);
    const std::vector<Lookup> list = hitTestLookups();
    for (auto _ : state) {
        for (const Lookup &lookup : list) {
            zorvy::IniFile file;
            zorvy::IniFile::load(fixture.fileName, {true, true, 1023}, file);
            benchmark::DoNotOptimize(file.value(lookup.section, lookup.key));
        }
    }
    state.counters["ns_per_lookup"] = benchmark::Counter(double(list.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_RepaintLookupsWatched);
BENCHMARK(BM_HitTestLookupsWatched);
BENCHMARK(BM_RepaintLookups);
BENCHMARK(BM_HitTestLookups);
BENCHMARK(BM_RepaintLookupsStatEach);
BENCHMARK(BM_HitTestLookupsStatEach);
BENCHMARK(BM_HitTestLookupsJustEdited);
BENCHMARK(BM_HitTestLookupsJustEditedStatEach);
BENCHMARK(BM_FreshParsePerLookup);
