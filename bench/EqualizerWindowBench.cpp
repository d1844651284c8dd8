// The equalizer window on the shipped default skin: one press on a slider while the equalizer
// is on (the new value, the engine's record and the whole face drawn again), with the window's
// repaint from its face. Goal: under 1 ms.
#include "BenchSupport.h"
#include "core/SharedState.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"
#include "ui/equalizer/EQForm.h"
#include "ui/main/MainForm.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zorvy;

namespace {

// The main window and the equalizer window opened from it; without the skin the benchmark is
// skipped and equalizer stays null.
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
        form->XaudioPlayer1 = std::make_unique<QuietEngine>();
        state.EqDisableButtonUp = true;
        form->ShowEqualizer();
        equalizer = qobject_cast<TEQForm *>(form->EQForm);
        if (!equalizer)
            st.SkipWithError("the equalizer window did not open");
    }
    ~Windows()
    {
        if (equalizer)
            equalizer->close();
    }

    SharedState state;
    std::unique_ptr<TMainForm> form;
    TEQForm *equalizer = nullptr;
};

void BM_EqualizerSliderPress(benchmark::State &st)
{
    Windows w(st);
    if (!w.equalizer)
        return;
    const SkinLayout &layout = *w.form->SkinLayout;
    const QString bar = QLatin1String(skinfiles::EQBar);
    const QPoint at(layout.ReadInteger(bar, QStringLiteral("X1"), 0),
        layout.ReadInteger(bar, QStringLiteral("Y1"), 0));
    const QImage &slider = w.equalizer->bitmaps()[EqualizerImage::Bar1];
    const int x = at.x() + 4 * slider.width() + slider.width() / 2;
    int press = 0;
    for (auto _ : st) {
        // Slider 4, near its top and near its bottom in turn.
        const int y = at.y() + (++press % 2 ? 3 : slider.height() - 3);
        w.equalizer->HitElement(x, y, true);
        w.equalizer->repaint();
    }
    if (w.state.EqualizerBands[4] == 0)
        st.SkipWithError("the press did not reach the slider");
}
BENCHMARK(BM_EqualizerSliderPress)->Unit(benchmark::kMicrosecond);

} // namespace
