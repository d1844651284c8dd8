#pragma once

#include "platform/IniFileCache.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace zorvy {

struct SharedState;
enum class ReplayGainMode;

/// The settings file: sections GENERAL, PLAYLIST, EQUALIZER and SKINS, every value a string.
/// Reads see the file as it is at that moment; a missing, unreadable or corrupt file gives the
/// defaults. Every write replaces the whole file atomically, so a crash never leaves it half
/// written, not even in a folder that cannot be written. A write that fails throws
/// std::runtime_error, tells why on stderr and leaves the old file as it was.
class SettingsStore
{
public:
    struct Value
    {
        QString section;
        QString name;
        QString text;
    };

    explicit SettingsStore(const QString &fileName = defaultFileName());

    /// $XDG_CONFIG_HOME/Zorvy/Zorvy.conf, or ~/.config/Zorvy/Zorvy.conf.
    static QString defaultFileName();
    const QString &fileName() const { return m_fileName; }

    /// Decimal (with an optional sign), or hexadecimal after "0x"/"0X" when longer than two
    /// characters; anything else gives def. A flag is true when that number is not 0.
    bool ReadBool(const QString &section, const QString &name, bool def) const;
    int ReadInteger(const QString &section, const QString &name, int def) const;
    /// The value as stored, or def when it is missing.
    QString ReadString(const QString &section, const QString &name, const QString &def) const;

    /// Flags are written as "0" or "1", integers as decimal text, strings as they are.
    void WriteBool(const QString &section, const QString &name, bool value);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteString(const QString &section, const QString &name, const QString &value);
    /// Writes all values, in order, with one replacement of the file. Throws
    /// "Failed to create key <section>" when the folder cannot be made and
    /// "Failed to set data for '<name>'" (the first value's name) when the file cannot be
    /// written, or a value cannot be stored in it (a line break).
    void writeValues(const std::vector<Value> &values);

private:
    const QString *find(const QString &section, const QString &name) const;

    QString m_fileName;
    mutable IniFileCache m_cache;
};

/// The integer rule of the settings file; nothing when the text is no number.
std::optional<int> settingsInteger(QStringView text);

/// Who reads the settings: the start of the program takes everything; the configuration
/// dialog leaves the state of the run alone (the main window's position, the sort mode and the
/// equalizer switch, which the windows show and change and only the close stores), since
/// rereading them would undo what the user did meanwhile while the windows still show it.
enum class LoadScope
{
    Start,
    Dialog
};

/// The folder that holds the skins: programFolder + "/Skins" (an empty programFolder means the
/// executable's) as in the build tree, unless only the installed data folder beside the
/// program's (../share/zorvy/Skins from bin/) exists.
QString skinsFolder(const QString &programFolder = QString());

/// The stored names of the ReplayGain modes: "Off", "Track", "Album", "Auto".
QString replayGainModeName(ReplayGainMode mode);
/// The mode a stored name gives; Off for anything else.
ReplayGainMode replayGainModeOfName(const QString &name);

/// Reads the settings into state, in the fixed order: the values into their fields, SkinFolder
/// (skinsFolder(programFolder) + "/" + SkinName),
/// then the main window position through setPosition (GENERAL PosLeft and PosTop, default
/// 200, each kept within ±2^20), then the playlist's sort state from SortButtonUp. With
/// LoadScope::Dialog neither PLAYLIST Sorted nor EQUALIZER Disabled is read, and neither the
/// position nor the sort state is applied.
void LoadSettings(SharedState &state, const SettingsStore &store,
    const std::function<void(QPoint)> &setPosition, const QString &programFolder = QString(),
    LoadScope scope = LoadScope::Start);

struct SettingRow;
enum class SettingWrite;
/// The values that writer stores, in the table's order, each row's text from text.
std::vector<SettingsStore::Value> settingValues(
    SettingWrite writer, const std::function<QString(const SettingRow &)> &text);
/// A row's value in state as it is stored.
QString settingText(const SettingRow &row, const SharedState &state);

/// The state of the run, written when the main window closes: GENERAL ShuffleMode,
/// RepeatMode, PosLeft, PosTop, PLAYLIST Open, Sorted, EQUALIZER Disabled, Open.
void saveRunState(SettingsStore &store, const SharedState &state, QPoint windowPosition);

/// The main window's first show: GENERAL ShuffleMode and RepeatMode into state.
void readShuffleRepeat(const SettingsStore &store, SharedState &state);

/// Which windows were open at the last close (PLAYLIST Open, EQUALIZER Open).
struct OpenWindows
{
    bool playlist = false;
    bool equalizer = false;
};
OpenWindows readOpenWindows(const SettingsStore &store);

/// What a run leaves for the next one besides its run state: the sound and where the playlist
/// stood. The playlist itself goes to sessionPlaylistFile().
struct Session
{
    int volumeLeft = 65535; ///< the output volume per channel, 0 to 65535
    int volumeRight = 65535;
    int balance = 50;
    bool muted = false;
    int current = -1; ///< the current entry's index in the stored playlist; -1 for none
};

/// Zorvy.m3u beside the settings file.
QString sessionPlaylistFile(const SettingsStore &store);
/// GENERAL VolumeLeft, VolumeRight, Balance, Muted and PLAYLIST Current, then the playlist in
/// the playlist-file format; each file is replaced atomically. Throws std::runtime_error.
void saveSession(SettingsStore &store, const Session &session, const QStringList &playlist);
/// The stored session; values out of range give the defaults.
Session readSession(const SettingsStore &store);

/// Removes, from the settings file's folder, the temporaries that saves of the settings file,
/// the session playlist and the equalizer's presets leave when the program is killed midway;
/// only those a minute old, since one that is younger may be one that a save writes now.
void removeStaleSaves(const SettingsStore &store);

} // namespace zorvy
