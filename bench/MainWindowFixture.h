#pragma once

#include "BenchSupport.h"
#include "core/SharedState.h"
#include "ui/main/MainForm.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvy {

// The main window on the default skin from the build tree, its face drawn once; without the
// skin the benchmark is skipped and form stays null.
struct MainWindowFixture
{
    explicit MainWindowFixture(benchmark::State &st)
    {
        state.SkinFolder = defaultSkinFolder();
        form = std::make_unique<TMainForm>(state);
        if (state.SkinFolder.isEmpty() || !form->LoadSkinBitmaps()) {
            form.reset();
            st.SkipWithError("no default skin: build the zorvy_skins target first");
            return;
        }
        form->OpenSkinLayout();
        form->FormPaint();
    }

    SharedState state;
    std::unique_ptr<TMainForm> form;
};

} // namespace zorvy
