// The main window's drawing and hit test as a user meets them: a full repaint, one hit test as
// the pointer moves, one diode segment as the position advances. Uses the shipped default
// skin from the build tree.
#include "MainWindowFixture.h"
#include "core/SharedState.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"
#include "ui/main/MainForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Window = zorvy::MainWindowFixture;

void BM_MainFormPaint(benchmark::State &st)
{
    Window w(st);
    if (!w.form)
        return;
    for (auto _ : st)
        w.form->FormPaint();
}
BENCHMARK(BM_MainFormPaint)->Unit(benchmark::kMicrosecond);

void BM_MainHitTest(benchmark::State &st)
{
    Window w(st);
    if (!w.form)
        return;
    // A free point: every one of the 16 boxes is read and tested.
    bool hit = false;
    for (auto _ : st) {
        hit = w.form->HitElement(2, 2, false);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_MainHitTest)->Unit(benchmark::kMicrosecond);

void BM_DiodeSegmentDraw(benchmark::State &st)
{
    Window w(st);
    if (!w.form)
        return;
    int segment = 0;
    for (auto _ : st) {
        segment = segment % 18 + 1;
        w.form->DrawDiode(segment, segment & 1);
    }
}
BENCHMARK(BM_DiodeSegmentDraw)->Unit(benchmark::kMicrosecond);

// One tick of the VU meter on the shown window, with bars that move as music does: the layout
// look-up, the rows drawn, their paint and the flush to the screen (a real one when the
// benchmark runs on a display: QT_QPA_PLATFORM=xcb).
void BM_MainVUTick(benchmark::State &st)
{
    Window w(st);
    if (!w.form)
        return;
    w.form->show();
    const QWindow *window = w.form->windowHandle(); // show() made it
    for (int i = 0; i < 200 && window && !window->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!window || !window->isExposed()) {
        st.SkipWithError("the main window was not exposed");
        return;
    }
    QCoreApplication::processEvents();
    int tick = 0;
    for (auto _ : st) {
        ++tick;
        w.form->DrawVU(0.2 + 0.1 * (tick % 7), 0.9 - 0.1 * (tick % 5));
    }
}
BENCHMARK(BM_MainVUTick)->Unit(benchmark::kMicrosecond);

// What a start spends on the main window's 34 bitmaps before its first paint.
void BM_MainSkinLoad(benchmark::State &st)
{
    const QString folder = zorvy::defaultSkinFolder();
    zorvy::SkinBitmaps bitmaps(zorvy::skinfiles::MainBitmaps);
    if (folder.isEmpty() || !bitmaps.LoadSkinBitmaps(folder)) {
        st.SkipWithError("no default skin: build the zorvy_skins target first");
        return;
    }
    for (auto _ : st) {
        const bool loaded = bitmaps.LoadSkinBitmaps(folder);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_MainSkinLoad)->Unit(benchmark::kMicrosecond);

} // namespace
