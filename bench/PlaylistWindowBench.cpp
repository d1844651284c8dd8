// The playlist window with 100,000 entries on the shipped default skin: one scroll step (the
// refresh with its drawing), switching Sort on, and a drop of 1,000 files from the file
// manager. Goals: under 2 ms, under 300 ms and under 1 s.
#include "BenchSupport.h"
#include "audio/AudioEngine.h"
#include "core/DataModule.h"
#include "core/SharedState.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"
#include "ui/main/MainForm.h"
#include "ui/playlist/PlayListForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zorvy;

namespace {

// 100,000 entries in an order that is not sorted, each with a known length.
QStringList manyEntries(SharedState &state)
{
    QStringList paths;
    paths.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        // A scattered order: 7919 is prime to 100,000.
        const int k = int((qint64(i) * 7919) % 100'000);
        paths << QStringLiteral("/music/Artist %1/Album %2/%3 - Title %3.mp3")
                     .arg(k % 997)
                     .arg(k % 31)
                     .arg(k);
        state.PlaylistLengths.insert(paths.last(), quint32(120 + k % 300));
    }
    return paths;
}

// The main window with its controller and the playlist window open; without the skin the
// benchmark is skipped and playlist stays null.
struct Windows
{
    explicit Windows(benchmark::State &st)
    {
        state.SkinFolder = defaultSkinFolder();
        form = std::make_unique<TMainForm>(state);
        if (state.SkinFolder.isEmpty() || !form->LoadSkinBitmaps()) {
            st.SkipWithError("no default skin: build the zorvy_skins target first");
            return;
        }
        form->OpenSkinLayout();
        module = std::make_unique<TDataModule1>(state, engine, *form);
        form->DataModule1 = module.get();
        entries = manyEntries(state);
        state.PlaylistFiles.assign(entries);
        form->ShowPlaylist();
        playlist = qobject_cast<TPlayListForm *>(form->PlayListForm);
        if (!playlist)
            st.SkipWithError("the playlist window did not open");
    }
    ~Windows()
    {
        if (playlist)
            playlist->close();
        if (form)
            form->DataModule1 = nullptr;
        module.reset();
    }
    QPoint corner(const char *section) const
    {
        const QString name = QLatin1String(section);
        return QPoint(form->SkinLayout->ReadInteger(name, QStringLiteral("X1"), 0),
            form->SkinLayout->ReadInteger(name, QStringLiteral("Y1"), 0));
    }

    SharedState state;
    QuietEngine engine;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TDataModule1> module;
    TPlayListForm *playlist = nullptr;
    QStringList entries;
};

void BM_PlaylistScrollStep(benchmark::State &st)
{
    Windows w(st);
    if (!w.playlist)
        return;
    w.state.PlaylistTopIndex = 50'000;
    for (auto _ : st) {
        // One row down and back up in turn, as a held button moves it.
        w.state.PlaylistTopIndex += w.state.PlaylistTopIndex == 50'000 ? 1 : -1;
        w.module->RefreshPlaylist();
    }
}
BENCHMARK(BM_PlaylistScrollStep)->Unit(benchmark::kMillisecond);

void BM_PlaylistSortOn(benchmark::State &st)
{
    Windows w(st);
    if (!w.playlist)
        return;
    const QPoint sort = w.corner(skinfiles::Sort) + QPoint(1, 1);
    for (auto _ : st) {
        st.PauseTiming();
        w.state.SortButtonUp = true;
        w.state.PlaylistFiles.setSorted(false);
        w.state.PlaylistFiles.assign(w.entries);
        st.ResumeTiming();
        w.playlist->HitElement(sort.x(), sort.y(), true);
    }
    if (w.state.SortButtonUp)
        st.SkipWithError("the press did not reach Sort");
}
BENCHMARK(BM_PlaylistSortOn)->Unit(benchmark::kMillisecond);

void BM_PlaylistDrop1000(benchmark::State &st)
{
    Windows w(st);
    if (!w.playlist)
        return;
    QTemporaryDir dir;
    QByteArray uris;
    for (int i = 0; i < 1000; ++i) {
        const QString path = dir.filePath(QStringLiteral("Dropped %1.mp3").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            st.SkipWithError("cannot write the dropped files");
            return;
        }
        uris += "file://" + QFile::encodeName(path).toPercentEncoding("/") + "\r\n";
    }
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uris);
    for (auto _ : st) {
        st.PauseTiming();
        w.state.PlaylistFiles.assign(w.entries);
        st.ResumeTiming();
        // The drop goes to the widget that took the drag's entry.
        QDragEnterEvent enter(
            QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.playlist, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.playlist, &drop);
    }
    if (w.state.PlaylistFiles.count() != w.entries.size() + 1000)
        st.SkipWithError(
            ("the drop did not add the files: " + std::to_string(w.state.PlaylistFiles.count()))
                .c_str());
}
BENCHMARK(BM_PlaylistDrop1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
