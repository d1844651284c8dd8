// The configuration dialog from the press on the main window's Config button to the dialog
// shown and painted: reading the settings, building the three pages, listing the skins. Goal:
// under 50 ms. Uses the shipped default skin from the build tree.
#include "BenchSupport.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"
#include "ui/config/ConfigForm.h"
#include "ui/main/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zorvy;

namespace {

void pressAt(QWidget &widget, QPoint point)
{
    const QPointF local(point);
    const QPointF global(widget.mapToGlobal(point));
    QMouseEvent press(
        QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

void BM_ConfigDialogOpen(benchmark::State &st)
{
    SharedState state;
    state.SkinFolder = defaultSkinFolder();
    TMainForm form(state);
    if (state.SkinFolder.isEmpty() || !form.LoadSkinBitmaps()) {
        st.SkipWithError("no default skin: build the zorvy_skins target first");
        return;
    }
    form.OpenSkinLayout();
    // A settings file as a user has it, in a folder of its own.
    QTemporaryDir folder;
    SettingsStore settings(folder.filePath(QStringLiteral("Zorvy.conf")));
    settings.writeValues({
        {QStringLiteral("GENERAL"), QStringLiteral("Timer"), QStringLiteral("07:30")},
        {QStringLiteral("GENERAL"), QStringLiteral("UseTimer"), QStringLiteral("1")},
        {QStringLiteral("PLAYLIST"), QStringLiteral("MP3Directory"), QStringLiteral("/music")},
        {QStringLiteral("SKINS"), QStringLiteral("Directory"), QStringLiteral("Zorvy")},
    });
    // The program folder is the one that holds Skins/.
    form.setSettings(
        settings, QFileInfo(state.SkinFolder + QStringLiteral("/../..")).absoluteFilePath());
    form.show();
    QApplication::processEvents();
    const QString section = QLatin1String(skinfiles::Config);
    const QPoint button(form.SkinLayout->ReadInteger(section, QStringLiteral("X1"), 0) + 2,
        form.SkinLayout->ReadInteger(section, QStringLiteral("Y1"), 0) + 2);

    for (auto _ : st) {
        pressAt(form, button);
        // Shown means painted: the pending show and paint events run here.
        QApplication::processEvents();
        if (!form.ConfigForm || !form.ConfigForm->isVisible()) {
            st.SkipWithError("the press opened no dialog");
            return;
        }
        st.PauseTiming();
        form.ConfigForm->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ConfigDialogOpen)->Unit(benchmark::kMillisecond);

} // namespace
