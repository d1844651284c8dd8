// The main window's full repaint at each whole-number scale on the shipped default skin, shown
// (offscreen unless QT_QPA_PLATFORM says otherwise): the whole face drawn again (the presented
// face and the texts at the scale included), its paint and the flush; and the paint of the
// whole window alone, from a face already drawn.
#include "MainWindowFixture.h"
#include "core/SharedState.h"
#include "ui/main/MainForm.h"

#include <QCoreApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The main window shown at the scale of the benchmark's argument.
struct ShownWindow : zorvy::MainWindowFixture
{
    explicit ShownWindow(benchmark::State &st)
        : MainWindowFixture(st)
    {
        if (!form)
            return;
        form->setScaleSetting(int(st.range(0)));
        form->show();
        const QWindow *window = form->windowHandle();
        for (int i = 0; i < 200 && window && !window->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!window || !window->isExposed()) {
            form.reset();
            st.SkipWithError("the main window was not exposed");
            return;
        }
        QCoreApplication::processEvents();
        st.counters["device_pixels"]
            = double(form->presentedFace().width()) * form->presentedFace().height();
    }
};

void BM_ScaledFullRepaint(benchmark::State &st)
{
    ShownWindow w(st);
    if (!w.form)
        return;
    for (auto _ : st) {
        w.form->FormPaint();
        w.form->repaint();
    }
}
BENCHMARK(BM_ScaledFullRepaint)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_ScaledWindowPaint(benchmark::State &st)
{
    ShownWindow w(st);
    if (!w.form)
        return;
    for (auto _ : st)
        w.form->repaint();
}
BENCHMARK(BM_ScaledWindowPaint)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
