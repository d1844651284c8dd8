/*
 * Keeps the player's settings in an INI file and maps them to SharedState fields through the table
 * Rows. Each row tells when it is read (EveryLoad, Start, FirstShow, Restore) and who writes it
 * (Dialog, Close, Nobody): LoadSettings, readShuffleRepeat and readOpenWindows select rows by the
 * first, settingValues and saveRunState by the second. Every write goes through
 * SettingsStore::writeValues, which checks all names, reloads the file from disk, sets the values
 * and saves it whole, so keys written by others survive. The session's volumes, balance, mute and
 * current entry are kept outside the table, its playlist in a file beside the settings.
 */
#include "core/Settings.h"

#include "core/EqualizerPresets.h"
#include "core/PlaylistFile.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"
#include "skin/FaceScale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace zorvy {

namespace {

// Values are kept exactly as written: no trimming, no quotes, no cut.
constexpr IniFile::Options SettingsOptions {};

// A window this far off shows nowhere either; the bound keeps a position plus or minus a
// window's size (docking) within int.
constexpr int PositionLimit = 1 << 20;

[[noreturn]] void failedToSet(const QString &name)
{
    throw std::runtime_error(QStringLiteral("Failed to set data for '%1'").arg(name).toStdString());
}

[[noreturn]] void failedToCreate(const QString &section)
{
    throw std::runtime_error(QStringLiteral("Failed to create key %1").arg(section).toStdString());
}

// Either character would end the line in the file, so a name or value holding one would read back
// cut.
bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names that would not read back as the same section or key.
bool validSection(const QString &section)
{
    // ' GENERAL' fails for differing from its trimmed form, and 'A]B' for the ']' inside it.
    return !section.isEmpty() && section == section.trimmed() && !section.contains(u']')
        && !hasLineBreak(section);
}

bool validName(const QString &name)
{
    // 'a=b' fails on its '=', '[x' and ';x' on their first character, and ' a' on its leading
    // blank.
    return !name.isEmpty() && name == name.trimmed() && !name.contains(u'=')
        && !name.startsWith(u'[') && !name.startsWith(u';') && !hasLineBreak(name);
}

} // namespace

QString skinsFolder(const QString &programFolder)
{
    // An empty programFolder stands for the running program's own folder.
    QString folder
        = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // A trailing '/' is dropped, so '/opt/zorvy/' and '/opt/zorvy' both give '/opt/zorvy/Skins'.
    if (folder.endsWith(u'/') && folder.size() > 1)
        folder.chop(1);
    const QString beside = folder + u"/Skins";
    // Installed, the program lies in bin/ and its skins in share/zorvy/, the same way apart
    // wherever the tree was installed to (a DESTDIR, a prefix chosen at install time).
    const QString installed = folder + u'/' + QLatin1String(ZORVY_DATA_FROM_PROGRAM) + u"/Skins";
    // The folder beside the program wins whenever it exists; the installed one is used only when
    // the first is missing and it is a folder. With neither, the path beside the program is
    // returned though nothing is there.
    if (pathKind(beside) != PathKind::Folder && pathKind(installed) == PathKind::Folder)
        return QDir::cleanPath(installed);
    return beside;
}

std::optional<int> settingsInteger(QStringView text)
{
    text = text.trimmed();
    // Hex takes no sign: '0x1F' gives 31, while '-' or '+' is read only before decimal digits;
    // '0x' alone is too short and goes on as decimal.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        return signedInt32(false, parseDigits(text.sliced(2), 16));
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.sliced(1);
    }
    return signedInt32(negative, parseDigits(text, 10));
}

SettingsStore::SettingsStore(const QString &fileName)
    : m_fileName(fileName)
    , m_cache(SettingsOptions)
{
    m_cache.setFileName(fileName);
}

QString SettingsStore::defaultFileName()
{
    // With XDG_CONFIG_HOME unset, empty or relative, the file is ~/.config/Zorvy/Zorvy.conf.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path there is invalid and to be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.config";
    return base + u"/Zorvy/Zorvy.conf";
}

const QString *SettingsStore::find(const QString &section, const QString &name) const
{
    // Answers from the cached copy of the file rather than the disk; null marks a section or key
    // that is absent.
    return m_cache.current().value(section, name);
}

bool SettingsStore::ReadBool(const QString &section, const QString &name, bool def) const
{
    // Any nonzero integer reads as true; a text such as 'yes', which is no integer, gives def.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

int SettingsStore::ReadInteger(const QString &section, const QString &name, int def) const
{
    const QString *value = find(section, name);
    // A key that is present but holds no integer gives def, as a missing key does.
    return value ? settingsInteger(*value).value_or(def) : def;
}

QString SettingsStore::ReadString(
    const QString &section, const QString &name, const QString &def) const
{
    const QString *value = find(section, name);
    return value ? *value : def;
}

void SettingsStore::WriteBool(const QString &section, const QString &name, bool value)
{
    writeValues({{section, name, value ? QStringLiteral("1") : QStringLiteral("0")}});
}

void SettingsStore::WriteInteger(const QString &section, const QString &name, int value)
{
    writeValues({{section, name, QString::number(value)}});
}

void SettingsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    writeValues({{section, name, value}});
}

void SettingsStore::writeValues(const std::vector<Value> &values)
{
    // An empty batch returns before anything is checked or any folder is made.
    if (values.empty())
        return;
    // Every value is checked before the disk is touched, so one bad name leaves the file as it
    // was.
    for (const Value &value : values) {
        if (!validSection(value.section))
            failedToCreate(value.section);
        if (!validName(value.name) || hasLineBreak(value.text))
            failedToSet(value.name);
    }
    // Failures after the checks name the batch's first section or key, whichever value caused
    // them.
    const Value &first = values.front();
    const QString folder = QFileInfo(m_fileName).absolutePath();
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder)) {
        reportFailedWrite(m_fileName, QStringLiteral("its folder cannot be made"));
        failedToCreate(first.section);
    }

    // Start from the file as it is now, so that nothing else in it is lost. A file that exists
    // but cannot be read is left alone rather than replaced by these few values.
    IniFile file;
    // Only Unreadable stops the write; for any other status the values are set into whatever load
    // left in file.
    if (IniFile::load(m_fileName, SettingsOptions, file) == IniFile::Status::Unreadable) {
        reportFailedWrite(m_fileName, QStringLiteral("it cannot be read, so it is left as it is"));
        failedToSet(first.name);
    }
    for (const Value &value : values)
        file.setValue(value.section, value.name, value.text);
    // The saved file holds everything load read plus the values set above.
    if (!file.save(m_fileName))
        failedToSet(first.name);
}

namespace {

// Indexed by ReplayGainMode, so the order must follow the enum's; the assertion keeps one name per
// value up to Auto.
constexpr const char *ReplayGainModeNames[] = {"Off", "Track", "Album", "Auto"};
static_assert(std::size(ReplayGainModeNames) == size_t(ReplayGainMode::Auto) + 1);

} // namespace

QString replayGainModeName(ReplayGainMode mode)
{
    return QLatin1String(ReplayGainModeNames[size_t(mode)]);
}

ReplayGainMode replayGainModeOfName(const QString &name)
{
    // Compared without case, so 'track' gives Track; an unknown name gives Off.
    for (size_t i = 0; i < std::size(ReplayGainModeNames); ++i) {
        if (name.compare(QLatin1String(ReplayGainModeNames[i]), Qt::CaseInsensitive) == 0)
            return ReplayGainMode(i);
    }
    return ReplayGainMode::Off;
}

namespace {

using S = SharedState;
using R = SettingRead;
using W = SettingWrite;

// Each row gives section, key, default text, the SharedState field, when it is read, who writes
// it, a control name or null, and a description. PosLeft and PosTop hold a WindowEdge instead of a
// field: readRow does nothing for them, and LoadSettings and saveRunState handle them apart.
// settingValues lists the rows of one writer in this table's order.
constexpr SettingRow Rows[] = {
    {"PLAYLIST", "MP3Directory", "", &S::MP3Directory, R::EveryLoad, W::Dialog, "Edit1", nullptr},
    {"PLAYLIST", "UseMP3Directory", "0", &S::UseMP3Directory, R::EveryLoad, W::Dialog, "CheckBox4",
        nullptr},
    {"GENERAL", "Timer", "", &S::Timer, R::EveryLoad, W::Dialog, "MaskEdit1",
        "the alarm's time of day, hh:mm, an hour below 10 with a leading blank"},
    {"GENERAL", "UseTimer", "0", &S::UseTimer, R::EveryLoad, W::Dialog, "CheckBox2", nullptr},
    {"PLAYLIST", "Docked", "0", &S::PlaylistDocked, R::EveryLoad, W::Dialog, "CheckBox1", nullptr},
    {"EQUALIZER", "Docked", "0", &S::EqualizerDocked, R::EveryLoad, W::Dialog, "CheckBox8",
        nullptr},
    {"PLAYLIST", "ExtLoad", "1", &S::ExtLoad, R::EveryLoad, W::Dialog, "CheckBox5",
        "1: the lengths of songs added are measured"},
    {"SKINS", "UseSkins", "1", &S::UseSkins, R::EveryLoad, W::Dialog, "CheckBox6", nullptr},
    {"SKINS", "Directory", "Zorvy", &S::SkinName, R::EveryLoad, W::Dialog, "ComboBox1",
        "the skin's folder name under the skins folder"},
    {"GENERAL", "AssociateFileTypes", "0", &S::AssociateFileTypes, R::EveryLoad, W::Dialog, nullptr,
        nullptr},
    {"GENERAL", "AlwaysOnTop", "0", &S::AlwaysOnTop, R::EveryLoad, W::Dialog, "CheckBox7", nullptr},
    {"GENERAL", "Autoplay", "0", &S::Autoplay, R::EveryLoad, W::Dialog, "CheckBox3",
        "1: the current entry plays once the start-up is done"},
    {"TAGS", "Encoding", "", &S::TagEncoding, R::EveryLoad, W::Nobody, nullptr,
        "the code page of 8-bit tag text; empty for Latin-1"},
    {"REPLAYGAIN", "Preamp", "0", &S::ReplayGainPreamp, R::EveryLoad, W::Nobody, nullptr,
        "dB added to a stored gain, -15 to 15"},
    {"REPLAYGAIN", "PreventClipping", "1", &S::ReplayGainPreventClipping, R::EveryLoad, W::Nobody,
        nullptr, nullptr},
    {"REPLAYGAIN", "FallbackGain", "0", &S::ReplayGainFallback, R::EveryLoad, W::Nobody, nullptr,
        "dB for a song without a stored gain, -15 to 15"},
    {"GENERAL", "ShuffleMode", "0", &S::ShuffleMode, R::FirstShow, W::Close, nullptr, nullptr},
    {"GENERAL", "RepeatMode", "0", &S::RepeatMode, R::FirstShow, W::Close, nullptr, nullptr},
    {"GENERAL", "PosLeft", "200", WindowEdge::Left, R::Start, W::Close, nullptr,
        "the main window's left edge"},
    {"GENERAL", "PosTop", "200", WindowEdge::Top, R::Start, W::Close, nullptr,
        "the main window's top edge"},
    {"PLAYLIST", "Open", "0", &S::PlaylistShown, R::Restore, W::Close, nullptr,
        "1: the playlist window opens at the start"},
    {"PLAYLIST", "Sorted", "1", &S::SortButtonUp, R::Start, W::Close, nullptr,
        "inverted: 1 keeps the playlist in the order entries came, 0 keeps it sorted"},
    {"EQUALIZER", "Disabled", "0", &S::EqDisableButtonUp, R::Start, W::Close, nullptr,
        "inverted: 1 means the equalizer is applied"},
    {"EQUALIZER", "Open", "0", &S::EqualizerShown, R::Restore, W::Close, nullptr,
        "1: the equalizer window opens at the start"},
    {"REPLAYGAIN", "Mode", "Off", &S::ReplayGain, R::Start, W::Close, nullptr,
        "Off, Track, Album or Auto (album, or track while shuffle plays)"},
    {"GENERAL", "Scale", "0", ScaleField {&S::Scale}, R::Start, W::Close, nullptr,
        "the skinned windows' size: 0 Auto (the screen's pixel ratio, rounded), 1, 2 or 3 times"},
};

// Booleans give '1' or '0', doubles their number text (1.5 gives '1.5'), modes their name; a
// WindowEdge row gives an empty text, its value coming from the window instead.
QString storedText(const SettingRow &row, const SharedState &state)
{
    return std::visit(
        [&](auto field) -> QString {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, bool S::*>)
                return state.*field ? QStringLiteral("1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<Field, QString S::*>)
                return state.*field;
            else if constexpr (std::is_same_v<Field, double S::*>)
                return QString::number(state.*field);
            else if constexpr (std::is_same_v<Field, ReplayGainMode S::*>)
                return replayGainModeName(state.*field);
            else if constexpr (std::is_same_v<Field, ScaleField>)
                return QString::number(state.*field.field);
            else
                return QString();
        },
        row.field);
}

void readRow(const SettingRow &row, const SettingsStore &store, SharedState &state)
{
    const QString section = QLatin1String(row.section);
    const QString key = QLatin1String(row.key);
    const QString def = QLatin1String(row.defaultText);
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, bool S::*>) {
                // The default is true only for the default text '1'.
                state.*field = store.ReadBool(section, key, def == QLatin1String("1"));
            } else if constexpr (std::is_same_v<Field, QString S::*>) {
                state.*field = store.ReadString(section, key, def);
            } else if constexpr (std::is_same_v<Field, double S::*>) {
                // Gains are whole or fractional dB; a value past the range takes its end.
                bool ok = false;
                const double value = store.ReadString(section, key, def).toDouble(&ok);
                // '20' reads as 15 and '-3.5' as -3.5; a text that is no number takes the row's
                // default text, '0' for both gain rows.
                state.*field = ok ? std::clamp(value, -15.0, 15.0) : def.toDouble();
            } else if constexpr (std::is_same_v<Field, ReplayGainMode S::*>) {
                state.*field = replayGainModeOfName(store.ReadString(section, key, def));
            } else if constexpr (std::is_same_v<Field, ScaleField>) {
                // A size not offered is Auto.
                state.*field.field = scaleSettingOf(store.ReadInteger(section, key, def.toInt()));
            }
        },
        row.field);
}

// Each call reads just the rows of one time; rows of other times keep whatever state holds.
void readRows(SettingRead read, const SettingsStore &store, SharedState &state)
{
    for (const SettingRow &row : Rows) {
        if (row.read == read)
            readRow(row, store, state);
    }
}

} // namespace

std::span<const SettingRow> settingsTable()
{
    return Rows;
}

// text supplies each value, so the caller decides where values come from; they come in table
// order.
std::vector<SettingsStore::Value> settingValues(
    SettingWrite writer, const std::function<QString(const SettingRow &)> &text)
{
    std::vector<SettingsStore::Value> values;
    for (const SettingRow &row : Rows) {
        if (row.write == writer)
            values.push_back({QLatin1String(row.section), QLatin1String(row.key), text(row)});
    }
    return values;
}

QString settingText(const SettingRow &row, const SharedState &state)
{
    return storedText(row, state);
}

void LoadSettings(SharedState &state, const SettingsStore &store,
    const std::function<void(QPoint)> &setPosition, const QString &programFolder, LoadScope scope)
{
    const bool start = scope == LoadScope::Start;
    // EveryLoad rows are read on each load, Start rows only at the start; the Start rows must be
    // in state before the sort order below uses SortButtonUp.
    readRows(SettingRead::EveryLoad, store, state);
    if (start)
        readRows(SettingRead::Start, store, state);
    // Recomputed on every load, since SkinName is an EveryLoad row: with the program in /opt/z and
    // SkinName 'Zorvy', it is '/opt/z/Skins/Zorvy' when that Skins folder exists.
    state.SkinFolder = skinsFolder(programFolder) + u'/' + state.SkinName;
    if (!start)
        return;

    // Starts at (0, 0); each WindowEdge row then sets one coordinate from its key or its default
    // '200', held within the limit, so a stored 5000000 becomes 1048576.
    QPoint position;
    for (const SettingRow &row : Rows) {
        if (const auto *edge = std::get_if<WindowEdge>(&row.field)) {
            const int value
                = std::clamp(store.ReadInteger(QLatin1String(row.section), QLatin1String(row.key),
                                 QByteArray(row.defaultText).toInt()),
                    -PositionLimit, PositionLimit);
            (*edge == WindowEdge::Left ? position.rx() : position.ry()) = value;
        }
    }
    // Without a callback the position is read but goes nowhere.
    if (setPosition)
        setPosition(position);

    // SortButtonUp is inverted: Sorted=1 sets it true and keeps the playlist in arrival order, so
    // setSorted gets false.
    state.PlaylistFiles.setSorted(!state.SortButtonUp);
}

void saveRunState(SettingsStore &store, const SharedState &state, QPoint windowPosition)
{
    // Close rows take their text from state, except the two WindowEdge rows, which take the x or y
    // of the window position given.
    store.writeValues(settingValues(SettingWrite::Close, [&](const SettingRow &row) {
        if (const auto *edge = std::get_if<WindowEdge>(&row.field))
            return QString::number(
                *edge == WindowEdge::Left ? windowPosition.x() : windowPosition.y());
        return storedText(row, state);
    }));
}

void readShuffleRepeat(const SettingsStore &store, SharedState &state)
{
    readRows(SettingRead::FirstShow, store, state);
}

OpenWindows readOpenWindows(const SettingsStore &store)
{
    // A fresh SharedState receives the rows, so the live state is not touched; only the two Shown
    // flags are returned.
    SharedState stored;
    readRows(SettingRead::Restore, store, stored);
    return {stored.PlaylistShown, stored.EqualizerShown};
}

QString sessionPlaylistFile(const SettingsStore &store)
{
    // Beside the settings file: with the default one it is ~/.config/Zorvy/Zorvy.m3u.
    return QFileInfo(store.fileName()).absolutePath() + u"/Zorvy.m3u";
}

void saveSession(SettingsStore &store, const Session &session, const QStringList &playlist)
{
    // The five values go out in one save; the playlist follows after, so it is not written when
    // that save throws.
    store.writeValues({
        {QStringLiteral("GENERAL"), QStringLiteral("VolumeLeft"),
            QString::number(session.volumeLeft)},
        {QStringLiteral("GENERAL"), QStringLiteral("VolumeRight"),
            QString::number(session.volumeRight)},
        {QStringLiteral("GENERAL"), QStringLiteral("Balance"), QString::number(session.balance)},
        {QStringLiteral("GENERAL"), QStringLiteral("Muted"),
            session.muted ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("PLAYLIST"), QStringLiteral("Current"), QString::number(session.current)},
    });
    writePlaylistFile(sessionPlaylistFile(store), playlist);
}

Session readSession(const SettingsStore &store)
{
    // A value outside low to high falls back to def rather than being held to the range: Balance
    // 150 gives the Session default.
    const auto within
        = [&store](const QString &section, const QString &name, int low, int high, int def) {
              const int value = store.ReadInteger(section, name, def);
              return value < low || value > high ? def : value;
          };
    Session session;
    session.volumeLeft = within(
        QStringLiteral("GENERAL"), QStringLiteral("VolumeLeft"), 0, 65535, session.volumeLeft);
    session.volumeRight = within(
        QStringLiteral("GENERAL"), QStringLiteral("VolumeRight"), 0, 65535, session.volumeRight);
    session.balance
        = within(QStringLiteral("GENERAL"), QStringLiteral("Balance"), 0, 100, session.balance);
    session.muted = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("Muted"), false);
    // -1 is both accepted and the default, and any entry number up to INT_MAX passes.
    session.current = within(QStringLiteral("PLAYLIST"), QStringLiteral("Current"), -1,
        std::numeric_limits<int>::max(), -1);
    return session;
}

void removeStaleSaves(const SettingsStore &store)
{
    // A save writes its temporary in one go and gives it the file's name at once: a
    // temporary untouched for a minute has no writer left. Looking for a process that holds it
    // open would cost a walk over every process and still miss a writer between two calls.
    constexpr std::chrono::seconds Stale(60);
    const QFileInfo settings(store.fileName());
    // The folder searched is the settings file's; of the session playlist and the equalizer
    // presets only the file names are taken.
    removeStaleTemporaries(settings.absolutePath(),
        {settings.fileName(), QFileInfo(sessionPlaylistFile(store)).fileName(),
            QFileInfo(EqualizerPresets::defaultFileName()).fileName()},
        Stale);
}

} // namespace zorvy
