#pragma once

#include "core/SingleInstance.h"

#include <QString>
#include <QStringList>

namespace zorvy {

class PlayerControl;

/// What the program's arguments ask for.
struct CommandLine
{
    /// Set when the program ends at once, printing output (help, version) or error.
    bool exitNow = false;
    int exitCode = 0;
    QString output;
    QString error;
    /// Files and folders to take as a first start takes them or a second one hands them over.
    QStringList files;
    /// Commands for the running player, in the order they are carried out.
    QList<RemoteCommand> commands;
};

/// Whether the arguments (after the program's name) ask for the help or the version only, which
/// are printed without a window, a display or a running player.
bool asksForTextOnly(const QStringList &arguments);

/// Whether the arguments ask the running player something that never starts one ("--status",
/// "--quit"). Such a start needs no display, and must never take the running player's place:
/// a player starting meanwhile would find the place taken and hand its files over to it.
bool asksRunningPlayerOnly(const QStringList &arguments);

/// Reads the arguments after the program's name. Paths come back absolute.
CommandLine parseCommandLine(const QStringList &arguments);

/// Carries out one handed-over command on the player ("status" is answered elsewhere).
void runRemoteCommand(PlayerControl &player, const QString &name, const QString &argument);

} // namespace zorvy
