/*
 * Turns the program's arguments into a CommandLine and carries handed-over commands out on a
 * PlayerControl. The Actions table ties each simple option to the remote command of the same name
 * and to the PlayerControl method it runs, so parseCommandLine and runRemoteCommand stay in step
 * through it. asksForTextOnly and asksRunningPlayerOnly only scan the raw arguments for exact
 * spellings, before any parser exists. Parsing yields commands in a fixed order: enqueued files,
 * volume, the actions in table order, then status.
 */
#include "desktop/CommandLine.h"

#include "core/PlayerControl.h"
#include "platform/FilePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <iterator>

namespace zorvy {

namespace {

// One simple option: parseCommandLine makes an option of it, and runRemoteCommand finds it again
// by name and calls run on the player.
struct Action
{
    const char *name; // the option's name and the command's
    const char *description;
    void (PlayerControl::*run)();
};

// In the order they are carried out when several are given.
constexpr Action Actions[] = {
    {"play", "Plays the current song, or resumes a paused one.", &PlayerControl::play},
    {"pause", "Pauses playback.", &PlayerControl::pause},
    {"play-pause", "Pauses what plays, else plays.", &PlayerControl::playPause},
    {"stop", "Stops playback.", &PlayerControl::stop},
    {"next", "Plays the next song.", &PlayerControl::next},
    {"previous", "Plays the previous song.", &PlayerControl::previous},
    {"show", "Shows the player's window.", &PlayerControl::raise},
    {"quit", "Ends the running player.", &PlayerControl::quit},
};

// Exact spellings only: a short option grouped with others, as in "-vh", is not found here.
const char *const TextOnlyOptions[] = {"-h", "--help", "--help-all", "-v", "--version", "-?"};
// The options that only ask the running player.
const char *const RunningPlayerOptions[] = {"--quit", "--status"};

// Whether one of the options is among the arguments, before a "--".
template<size_t N> bool hasOption(const QStringList &arguments, const char *const (&options)[N])
{
    // Arguments after "--" are positional, so ["--", "--quit"] names a file called --quit and
    // gives false.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        for (const char *option : options) {
            if (argument == QLatin1String(option))
                return true;
        }
    }
    return false;
}

} // namespace

bool asksForTextOnly(const QStringList &arguments)
{
    return hasOption(arguments, TextOnlyOptions);
}

bool asksRunningPlayerOnly(const QStringList &arguments)
{
    return hasOption(arguments, RunningPlayerOptions);
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A small skinned MPEG audio player."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    QList<QCommandLineOption> actions;
    // Appended in table order, so that actions.at(i) and Actions[i] describe the same action
    // further down.
    for (const Action &action : Actions) {
        actions.append(QCommandLineOption(
            QLatin1String(action.name), QString::fromLatin1(action.description)));
        parser.addOption(actions.last());
    }
    const QCommandLineOption volume(QStringLiteral("volume"),
        QStringLiteral("Sets the volume, 0 to 100 percent."), QStringLiteral("N"));
    const QCommandLineOption enqueue(QStringLiteral("enqueue"),
        QStringLiteral("Adds the files to the playlist without playing them."));
    const QCommandLineOption status(QStringLiteral("status"),
        QStringLiteral("Prints the state, the position and the current song, one key<TAB>value "
                       "a line."));
    parser.addOptions({volume, enqueue, status});
    parser.addPositionalArgument(QStringLiteral("files"),
        QStringLiteral("Songs, folders of songs or playlist files."), QStringLiteral("[files...]"));

    CommandLine result;
    // Sets exitNow so the caller prints and ends instead of using any files or commands gathered
    // so far.
    const auto stop = [&result](int code, const QString &output, const QString &error) {
        result.exitNow = true;
        result.exitCode = code;
        result.output = output;
        result.error = error;
        return result;
    };
    // The parser reads the program's name first.
    if (!parser.parse(QStringList {QCoreApplication::applicationName()} + arguments))
        return stop(1, QString(), parser.errorText() + u'\n');
    // Help wins over the version when both are given.
    if (parser.isSet(help))
        return stop(0, parser.helpText(), QString());
    if (parser.isSet(version)) {
        return stop(0,
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
                + u'\n',
            QString());
    }

    const QStringList positional = parser.positionalArguments();
    QStringList paths;
    // Empty arguments are dropped; the others are made absolute, so a running player handed them,
    // which has its own working folder, finds the same files.
    for (const QString &argument : positional) {
        if (!argument.isEmpty())
            paths.append(absolutePath(argument));
    }
    // With --enqueue each file becomes its own "enqueue" command, which runRemoteCommand opens
    // without playing, and files stays empty.
    if (parser.isSet(enqueue)) {
        for (const QString &path : std::as_const(paths))
            result.commands.append({QStringLiteral("enqueue"), path});
    } else {
        result.files = paths;
    }
    if (parser.isSet(volume)) {
        bool ok = false;
        const int percent = parser.value(volume).toInt(&ok);
        // Whole numbers from 0 to 100 only: "150", "-1" or "loud" end the program with exit code
        // 1.
        if (!ok || percent < 0 || percent > 100)
            return stop(1, QString(), QStringLiteral("--volume takes a number from 0 to 100\n"));
        result.commands.append({QStringLiteral("volume"), QString::number(percent)});
    }
    // Table order, not the order typed: "--quit --play" gives play, then quit.
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (parser.isSet(actions.at(i)))
            result.commands.append({QLatin1String(Actions[i].name), QString()});
    }
    if (parser.isSet(status)) {
        // Answered last: what the other commands changed shows once their reports are in.
        result.commands.append({QStringLiteral("status"), QString()});
    }
    return result;
}

// Unknown names, "status" among them, match no test and do nothing; a volume argument that is not
// a number is dropped.
void runRemoteCommand(PlayerControl &player, const QString &name, const QString &argument)
{
    if (name == QLatin1String("enqueue")) {
        player.openFiles({argument}, false);
        return;
    }
    if (name == QLatin1String("volume")) {
        bool ok = false;
        const int percent = argument.toInt(&ok);
        if (ok)
            player.setVolumePercent(percent);
        return;
    }
    for (const Action &action : Actions) {
        if (name == QLatin1String(action.name)) {
            (player.*action.run)();
            return;
        }
    }
}

} // namespace zorvy
