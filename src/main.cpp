#include "core/DataModule.h"
#include "core/LocalSocketInstance.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/Application.h"
#include "platform/FilePath.h"
#include "platform/QuitSignals.h"
#include "ui/main/MainForm.h"

#include <QLoggingCategory>
#include <QSessionManager>

#include <memory>

namespace {

// Skinned windows need global positions, shapes and docking, which Wayland does not give a
// client: run on X11 (XWayland) unless the user chose a platform.
void preferX11()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char **argv)
{
    using namespace zorvy;

    preferX11();
    // Developers' messages stay quiet unless asked for with QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("zorvy.*.debug=false"));
    Application app(argc, argv);
    // Only the main window's close ends the program; an about box or a hidden window does not.
    app.setQuitOnLastWindowClosed(false);
    // Read as bytes: QCoreApplication::arguments() loses those of names that are not UTF-8.
    QStringList arguments = pathArguments(argc, argv);

    auto instance = std::make_unique<LocalSocketInstance>();
    if (!instance->tryBecomePrimary())
        return instance->sendArguments(arguments) ? 0 : 1;

    SharedState state;
    SettingsStore settings;
    TMainForm mainForm(state);
    // From here on files come at any moment (an error box handles events); they wait until the
    // start-up is done, then are taken in order. A first start takes its own files the way a
    // second start hands them over, first.
    QObject::connect(
        instance.get(), &SingleInstance::instanceFile, &mainForm, &TMainForm::InstanceFile);
    for (const QString &argument : std::as_const(arguments)) {
        if (!argument.isEmpty())
            mainForm.InstanceFile(absolutePath(argument));
    }
    if (!mainForm.FormCreate(settings)) {
        // No hand-over is taken while the message shows: a start meanwhile shows it too.
        instance.reset();
        ShowMissingSkinFiles(state.SkinFolder);
        return 0;
    }
    // A kill, a hang-up or the desktop session's end stores the session as an exit does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &mainForm,
        [&mainForm] { mainForm.CloseMainWindow(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm,
        [&mainForm](QSessionManager &) { mainForm.storeSession(); });
    mainForm.show();

    TDataModule1 dataModule(state, *mainForm.XaudioPlayer1, mainForm);
    mainForm.DataModule1 = &dataModule;
    guarded([&] { dataModule.DataModule1Create(settings); });
    // Closed during the start-up (its scan handles events): the program ends here, since the
    // close came before the message loop that it would have ended.
    if (dataModule.runEnded())
        return 0;
    mainForm.startUpDone();
    if (dataModule.runEnded())
        return 0;
    return app.exec();
}
