#include "ui/about/AboutForm.h"

#include <benchmark/benchmark.h>

using zorvy::TAboutForm;

// One noise pass over the about box's image with the built-in generator; it runs every 100 ms.
static void BM_AboutNoisePass(benchmark::State &state)
{
    TAboutForm form(nullptr, [] { return quint64(42); });
    form.LogoTimer.stop();
    // Start from a dissolving picture rather than the bare stamp.
    for (int i = 0; i < 20; ++i)
        form.noisePass();
    for (auto _ : state) {
        form.noisePass();
        benchmark::DoNotOptimize(form.logoImage().constBits());
    }
}
BENCHMARK(BM_AboutNoisePass)->Unit(benchmark::kMillisecond);
