#include "core/Settings.h"

#include "core/EqualizerPresets.h"
#include "core/PlaylistFile.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"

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

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names that would not read back as the same section or key.
bool validSection(const QString &section)
{
    return !section.isEmpty() && section == section.trimmed() && !section.contains(u']')
        && !hasLineBreak(section);
}

bool validName(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !name.contains(u'=')
        && !name.startsWith(u'[') && !name.startsWith(u';') && !hasLineBreak(name);
}

} // namespace

QString skinsFolder(const QString &programFolder)
{
    QString folder
        = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    if (folder.endsWith(u'/') && folder.size() > 1)
        folder.chop(1);
    const QString beside = folder + u"/Skins";
    // Installed, the program lies in bin/ and its skins in share/zorvy/, the same way apart
    // wherever the tree was installed to (a DESTDIR, a prefix chosen at install time).
    const QString installed = folder + u'/' + QLatin1String(ZORVY_DATA_FROM_PROGRAM) + u"/Skins";
    if (pathKind(beside) != PathKind::Folder && pathKind(installed) == PathKind::Folder)
        return QDir::cleanPath(installed);
    return beside;
}

std::optional<int> settingsInteger(QStringView text)
{
    text = text.trimmed();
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
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path there is invalid and to be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.config";
    return base + u"/Zorvy/Zorvy.conf";
}

const QString *SettingsStore::find(const QString &section, const QString &name) const
{
    return m_cache.current().value(section, name);
}

bool SettingsStore::ReadBool(const QString &section, const QString &name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

int SettingsStore::ReadInteger(const QString &section, const QString &name, int def) const
{
    const QString *value = find(section, name);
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
    WriteValues({{section, name, value ? QStringLiteral("1") : QStringLiteral("0")}});
}

void SettingsStore::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteValues({{section, name, QString::number(value)}});
}

void SettingsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    WriteValues({{section, name, value}});
}

void SettingsStore::WriteValues(const std::vector<Value> &values)
{
    if (values.empty())
        return;
    for (const Value &value : values) {
        if (!validSection(value.section))
            failedToCreate(value.section);
        if (!validName(value.name) || hasLineBreak(value.text))
            failedToSet(value.name);
    }
    const Value &first = values.front();
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        reportFailedWrite(m_fileName, QStringLiteral("its folder cannot be made"));
        failedToCreate(first.section);
    }

    // Start from the file as it is now, so that nothing else in it is lost. A file that exists
    // but cannot be read is left alone rather than replaced by these few values.
    IniFile file;
    if (IniFile::load(m_fileName, SettingsOptions, file) == IniFile::Status::Unreadable) {
        reportFailedWrite(m_fileName, QStringLiteral("it cannot be read, so it is left as it is"));
        failedToSet(first.name);
    }
    for (const Value &value : values)
        file.setValue(value.section, value.name, value.text);
    if (!file.save(m_fileName))
        failedToSet(first.name);
}

namespace {

constexpr const char *ReplayGainModeNames[] = {"Off", "Track", "Album", "Auto"};
static_assert(std::size(ReplayGainModeNames) == size_t(ReplayGainMode::Auto) + 1);

// Gains are whole or fractional dB; a value past the range takes its end.
double readDecibels(const SettingsStore &store, const QString &name)
{
    bool ok = false;
    const double value
        = store.ReadString(QStringLiteral("REPLAYGAIN"), name, QString()).toDouble(&ok);
    return ok ? std::clamp(value, -15.0, 15.0) : 0.0;
}

} // namespace

QString replayGainModeName(ReplayGainMode mode)
{
    return QLatin1String(ReplayGainModeNames[size_t(mode)]);
}

ReplayGainMode replayGainModeOfName(const QString &name)
{
    for (size_t i = 0; i < std::size(ReplayGainModeNames); ++i) {
        if (name.compare(QLatin1String(ReplayGainModeNames[i]), Qt::CaseInsensitive) == 0)
            return ReplayGainMode(i);
    }
    return ReplayGainMode::Off;
}

void LoadSettings(SharedState &state, const SettingsStore &store,
    const std::function<void(QPoint)> &setPosition, const QString &programFolder, LoadScope scope)
{
    const bool start = scope == LoadScope::Start;
    state.UseMP3Directory
        = store.ReadBool(QStringLiteral("PLAYLIST"), QStringLiteral("UseMP3Directory"), false);
    state.MP3Directory
        = store.ReadString(QStringLiteral("PLAYLIST"), QStringLiteral("MP3Directory"), QString());
    state.UseTimer = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("UseTimer"), false);
    state.Timer = store.ReadString(QStringLiteral("GENERAL"), QStringLiteral("Timer"), QString());
    state.PlaylistDocked
        = store.ReadBool(QStringLiteral("PLAYLIST"), QStringLiteral("Docked"), false);
    state.EqualizerDocked
        = store.ReadBool(QStringLiteral("EQUALIZER"), QStringLiteral("Docked"), false);
    if (start) {
        state.EqDisableButtonUp
            = store.ReadBool(QStringLiteral("EQUALIZER"), QStringLiteral("Disabled"), false);
    }
    state.ExtLoad = store.ReadBool(QStringLiteral("PLAYLIST"), QStringLiteral("ExtLoad"), true);
    if (start) {
        state.SortButtonUp
            = store.ReadBool(QStringLiteral("PLAYLIST"), QStringLiteral("Sorted"), true);
    }
    state.AssociateFileTypes
        = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("AssociateFileTypes"), false);
    state.AlwaysOnTop
        = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("AlwaysOnTop"), false);
    state.Autoplay = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("Autoplay"), false);
    state.UseSkins = store.ReadBool(QStringLiteral("SKINS"), QStringLiteral("UseSkins"), true);
    state.SkinName = store.ReadString(
        QStringLiteral("SKINS"), QStringLiteral("Directory"), QStringLiteral("Zorvy"));

    state.TagEncoding
        = store.ReadString(QStringLiteral("TAGS"), QStringLiteral("Encoding"), QString());
    if (start) {
        state.ReplayGain = replayGainModeOfName(
            store.ReadString(QStringLiteral("REPLAYGAIN"), QStringLiteral("Mode"), QString()));
    }
    state.ReplayGainPreamp = readDecibels(store, QStringLiteral("Preamp"));
    state.ReplayGainPreventClipping
        = store.ReadBool(QStringLiteral("REPLAYGAIN"), QStringLiteral("PreventClipping"), true);
    state.ReplayGainFallback = readDecibels(store, QStringLiteral("FallbackGain"));

    state.SkinFolder = skinsFolder(programFolder) + u'/' + state.SkinName;
    if (!start)
        return;

    const auto edge = [&store](const QString &name) {
        return std::clamp(
            store.ReadInteger(QStringLiteral("GENERAL"), name, 200), -PositionLimit, PositionLimit);
    };
    const QPoint position(edge(QStringLiteral("PosLeft")), edge(QStringLiteral("PosTop")));
    if (setPosition)
        setPosition(position);

    state.PlaylistFiles.setSorted(!state.SortButtonUp);
}

void SaveRunState(SettingsStore &store, const SharedState &state, QPoint windowPosition)
{
    const auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    store.WriteValues({
        {QStringLiteral("GENERAL"), QStringLiteral("ShuffleMode"), flag(state.ShuffleMode)},
        {QStringLiteral("GENERAL"), QStringLiteral("RepeatMode"), flag(state.RepeatMode)},
        {QStringLiteral("GENERAL"), QStringLiteral("PosLeft"), QString::number(windowPosition.x())},
        {QStringLiteral("GENERAL"), QStringLiteral("PosTop"), QString::number(windowPosition.y())},
        {QStringLiteral("PLAYLIST"), QStringLiteral("Open"), flag(state.PlaylistShown)},
        {QStringLiteral("PLAYLIST"), QStringLiteral("Sorted"), flag(state.SortButtonUp)},
        {QStringLiteral("EQUALIZER"), QStringLiteral("Disabled"), flag(state.EqDisableButtonUp)},
        {QStringLiteral("EQUALIZER"), QStringLiteral("Open"), flag(state.EqualizerShown)},
        {QStringLiteral("REPLAYGAIN"), QStringLiteral("Mode"),
            replayGainModeName(state.ReplayGain)},
    });
}

void ReadShuffleRepeat(const SettingsStore &store, SharedState &state)
{
    state.ShuffleMode
        = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("ShuffleMode"), false);
    state.RepeatMode
        = store.ReadBool(QStringLiteral("GENERAL"), QStringLiteral("RepeatMode"), false);
}

OpenWindows ReadOpenWindows(const SettingsStore &store)
{
    return {store.ReadBool(QStringLiteral("PLAYLIST"), QStringLiteral("Open"), false),
        store.ReadBool(QStringLiteral("EQUALIZER"), QStringLiteral("Open"), false)};
}

QString sessionPlaylistFile(const SettingsStore &store)
{
    return QFileInfo(store.fileName()).absolutePath() + u"/Zorvy.m3u";
}

void SaveSession(SettingsStore &store, const Session &session, const QStringList &playlist)
{
    store.WriteValues({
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

Session ReadSession(const SettingsStore &store)
{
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
    removeStaleTemporaries(settings.absolutePath(),
        {settings.fileName(), QFileInfo(sessionPlaylistFile(store)).fileName(),
            QFileInfo(EqualizerPresets::defaultFileName()).fileName()},
        Stale);
}

} // namespace zorvy
