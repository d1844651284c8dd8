#include "core/DataModule.h"
#include "core/LocalSocketInstance.h"
#include "core/PlayerCommands.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "desktop/CommandLine.h"
#include "desktop/MprisService.h"
#include "platform/Application.h"
#include "platform/FilePath.h"
#include "platform/QuitSignals.h"
#include "platform/Version.h"
#include "ui/main/MainForm.h"
#include "ui/main/StartUpReads.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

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

// The face is small and what changes on it between frames (the meter's rows) smaller still:
// sent over the X connection, a change costs less than a shared-memory put, after which the
// next paint over the same pixels must wait for a round trip to the server. A choice made in
// the environment is kept.
void preferSocketPuts()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// Hands the files and the commands over to the running player and prints its answer.
int handOver(zorvy::LocalSocketInstance &instance, const zorvy::CommandLine &commandLine)
{
    QByteArray reply;
    const bool delivered = instance.sendArguments(commandLine.files)
        && instance.sendCommands(commandLine.commands, &reply);
    std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
    return delivered ? 0 : 1;
}

// Prints what the command line asked for and gives the program's exit code.
int finish(const zorvy::CommandLine &commandLine)
{
    std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
    return commandLine.exitCode;
}

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Zorvy"));
    QCoreApplication::setApplicationVersion(QLatin1String(zorvy::ProgramVersion));
}

} // namespace

int main(int argc, char **argv)
{
    using namespace zorvy;

    // The help and the version need no display and no running player.
    if (asksForTextOnly(pathArguments(argc, argv))) {
        QCoreApplication textOnly(argc, argv);
        nameTheProgram();
        return finish(parseCommandLine(pathArguments(argc, argv)));
    }
    // A question to the running player needs no display either, and never takes the instance
    // lock, not even for the moment a start that finds no player would hold it: a player
    // starting then would find it taken and hand its files over to a start about to end.
    if (asksRunningPlayerOnly(pathArguments(argc, argv))) {
        QCoreApplication question(argc, argv);
        nameTheProgram();
        const CommandLine commandLine = parseCommandLine(pathArguments(argc, argv));
        if (commandLine.exitNow)
            return finish(commandLine);
        if (!LocalSocketInstance::playerRuns()) {
            std::fputs("zorvy: no player runs\n", stderr);
            return 1;
        }
        LocalSocketInstance instance;
        return handOver(instance, commandLine);
    }
    // The skin and the fonts are read while the application connects to the display; not by
    // a start that finds a player running, which will most likely only hand over to it.
    std::optional<StartUpReads> startUpReads;
    if (!QFileInfo::exists(LocalSocketInstance::socketPath()))
        startUpReads.emplace(SettingsStore::defaultFileName(), QString());
    preferX11();
    preferSocketPuts();
    // Developers' messages stay quiet unless asked for with QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("zorvy.*.debug=false"));
    Application app(argc, argv);
    // Only the main window's close ends the program; an about box or a hidden window does not.
    app.setQuitOnLastWindowClosed(false);
    nameTheProgram();
    // Read as bytes: QCoreApplication::arguments() loses those of names that are not UTF-8.
    const CommandLine commandLine = parseCommandLine(pathArguments(argc, argv));
    if (commandLine.exitNow)
        return finish(commandLine);

    auto instance = std::make_unique<LocalSocketInstance>();
    if (!instance->tryBecomePrimary())
        return handOver(*instance, commandLine);
    if (startUpReads)
        startUpReads->becomePlayer();

    SharedState state;
    SettingsStore settings;
    TMainForm mainForm(state);
    if (startUpReads)
        mainForm.takeStartUpReads(*startUpReads);
    PlayerCommands commands(mainForm);
    instance->setStatusReply([&commands] { return commands.statusText().toUtf8(); });
    mainForm.setCommandRunner([&commands](const QString &name, const QString &argument) {
        runRemoteCommand(commands, name, argument);
    });
    // From here on files come at any moment (an error box handles events); they wait until the
    // start-up is done, then are taken in order. A first start takes its own files the way a
    // second start hands them over, first.
    QObject::connect(
        instance.get(), &SingleInstance::instanceFile, &mainForm, &TMainForm::openHandedOverFile);
    QObject::connect(instance.get(), &SingleInstance::instanceCommand, &mainForm,
        &TMainForm::runHandedOverCommand);
    for (const QString &path : commandLine.files)
        mainForm.openHandedOverFile(path);
    for (const RemoteCommand &command : commandLine.commands)
        mainForm.runHandedOverCommand(command.name, command.argument);
    if (!mainForm.FormCreate(settings)) {
        // No hand-over is taken while the message shows: a start meanwhile shows it too.
        instance.reset();
        app.setProgramIcon();
        showMissingSkinFiles(state.SkinFolder);
        return 0;
    }
    // A kill, a hang-up or the desktop session's end stores the session as an exit does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &mainForm,
        [&mainForm] { mainForm.closeMainWindow(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm,
        [&mainForm](QSessionManager &) { mainForm.storeSession(); });
    mainForm.show();
    // The windows have no frame to show it: the window manager gets it once the main window
    // is on screen (drawing and sending its eight sizes took some 7 ms before the map).
    QTimer::singleShot(0, &app, &Application::setProgramIcon);

    TDataModule1 dataModule(state, *mainForm.XaudioPlayer1, mainForm);
    mainForm.DataModule1 = &dataModule;
    commands.attach(dataModule);
    guarded([&] { dataModule.DataModule1Create(settings); });
    // Closed during the start-up (its scan handles events): the program ends here, since the
    // close came before the message loop that it would have ended.
    if (dataModule.runEnded())
        return 0;
    mainForm.startUpDone();
    if (dataModule.runEnded())
        return 0;
    // On the session bus once the player is whole; without a bus this does nothing.
    const auto mpris = startMpris(commands);
    // Told from the event loop, once the player is whole: the box's own loop then finds every
    // part of it in place.
    QTimer::singleShot(0, instance.get(), [&instance] { instance->tellRunningAlone(); });
    return app.exec();
}
