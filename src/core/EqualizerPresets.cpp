/*
 * Keeps the user's equalizer presets in an INI file and offers the built-in ones from a static
 * table. parse() is the step that read() and save() share: it reads the file, rates it Missing,
 * Damaged or Read, and keeps the parsed IniFile beside the presets. read() hands on only the
 * status and the presets. save() edits that same IniFile and writes it back, so the file's other
 * content stays as parsed. damageIsNew() compares the file's modification time and size with those
 * it last reported.
 */
#include "core/EqualizerPresets.h"

#include "core/Settings.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace zorvy {

namespace {

constexpr IniFile::Options PresetOptions {};

const QString PresetsSection = QStringLiteral("Presets");
const QString CountKey = QStringLiteral("Count");
const QString NameKey = QStringLiteral("Name");
const QString BandsKey = QStringLiteral("Bands");

QString presetSection(int number)
{
    return QStringLiteral("Preset %1").arg(number);
}

// Values in units of 0.5 dB, within the -20 ... 20 of a 40-pixel slider.
const EqualizerPreset BuiltIn[] = {
    {QStringLiteral("Flat"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {QStringLiteral("Rock"), {8, 5, -2, -4, -2, 2, 5, 7, 8, 8}},
    {QStringLiteral("Pop"), {-2, 3, 6, 7, 4, 0, -2, -2, -1, -1}},
    {QStringLiteral("Classical"), {0, 0, 0, 0, 0, 0, -5, -5, -5, -8}},
    {QStringLiteral("Jazz"), {6, 4, 1, 3, -2, -2, 0, 2, 4, 6}},
    {QStringLiteral("Bass boost"), {14, 10, 5, 0, 0, 0, 0, 0, 0, 0}},
    {QStringLiteral("Treble boost"), {0, 0, 0, 0, 0, 3, 6, 10, 12, 14}},
    {QStringLiteral("Vocal"), {-4, -2, 4, 8, 8, 6, 2, 0, -2, -4}},
};

// Takes exactly ten comma-separated whole numbers, each from -128 to 127: "4,2,0,0,-2,-2,0,2,4,6"
// gives those ten values, while nine fields or a 200 give nullopt.
std::optional<std::array<int, 10>> parseBands(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 10)
        return std::nullopt;
    std::array<int, 10> bands {};
    for (int i = 0; i < 10; ++i) {
        const std::optional<int> value = settingsInteger(parts[i]);
        if (!value || *value < -128 || *value > 127)
            return std::nullopt;
        bands[size_t(i)] = *value;
    }
    return bands;
}

// Writes the form parseBands reads back, with no spaces: {8, 5, -2, …} becomes "8,5,-2,…".
QString formatBands(const std::array<int, 10> &bands)
{
    QStringList parts;
    for (int value : bands)
        parts << QString::number(value);
    return parts.join(u',');
}

// The IniFile is kept so that save() can change one preset and write every other entry back
// unchanged.
struct Parsed
{
    EqualizerPresets::Status status = EqualizerPresets::Status::Missing;
    IniFile file {PresetOptions};
    QList<EqualizerPreset> presets;
};

// A missing file is returned as Missing with an empty IniFile, so a first save builds the file
// from nothing.
Parsed parse(const QString &fileName)
{
    Parsed parsed;
    QByteArray data;
    switch (IniFile::readFile(fileName, data)) {
    case IniFile::Status::Missing:
        return parsed;
    case IniFile::Status::Unreadable:
        parsed.status = EqualizerPresets::Status::Damaged;
        return parsed;
    case IniFile::Status::Read:
        break;
    }
    // From here the file counts as Damaged unless every check below passes.
    parsed.status = EqualizerPresets::Status::Damaged;
    // An empty file (one made by hand, say) holds no presets and is no damage.
    if (data.trimmed().isEmpty()) {
        parsed.status = EqualizerPresets::Status::Read;
        return parsed;
    }
    parsed.file = IniFile::fromBytes(data, PresetOptions);
    const QString *count = parsed.file.value(PresetsSection, CountKey);
    const std::optional<int> n = count ? settingsInteger(*count) : std::nullopt;
    // A count that is absent, not a whole number, negative or over 10,000 leaves the file Damaged
    // with no presets; a count of 0 gives Read with none.
    if (!n || *n < 0 || *n > 10'000)
        return parsed;
    // One bad section drops the presets already taken, so a damaged file never yields part of its
    // list.
    for (int i = 1; i <= *n; ++i) {
        const QString section = presetSection(i);
        const QString *name = parsed.file.value(section, NameKey);
        const QString *bands = parsed.file.value(section, BandsKey);
        const auto values = bands ? parseBands(*bands) : std::nullopt;
        if (!name || name->trimmed().isEmpty() || !values) {
            parsed.presets.clear();
            return parsed;
        }
        parsed.presets.append({*name, *values});
    }
    parsed.status = EqualizerPresets::Status::Read;
    return parsed;
}

} // namespace

EqualizerPresets::EqualizerPresets(const QString &fileName)
    : m_fileName(fileName)
{ }

QString EqualizerPresets::defaultFileName()
{
    return QFileInfo(SettingsStore::defaultFileName()).path() + u"/Equalizer.conf";
}

std::span<const EqualizerPreset> EqualizerPresets::builtIn()
{
    return BuiltIn;
}

EqualizerPresets::Stored EqualizerPresets::read() const
{
    Parsed parsed = parse(m_fileName);
    return {parsed.status, std::move(parsed.presets)};
}

bool EqualizerPresets::damageIsNew()
{
    const QFileInfo info(m_fileName);
    const QDateTime time = info.lastModified();
    // A missing file gets size -1, which an existing empty file (size 0) never has.
    const qint64 size = info.exists() ? info.size() : -1;
    if (time == m_reportedTime && size == m_reportedSize)
        return false;
    m_reportedTime = time;
    m_reportedSize = size;
    return true;
}

QString EqualizerPresets::save(const QString &name, const std::array<int, 10> &bands)
{
    // Line breaks become spaces so the name stays on its single INI line.
    QString clean = name;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    clean = clean.trimmed();
    if (clean.isEmpty())
        return QStringLiteral("A preset needs a name.");
    // The file is parsed again at each save, so changes made to it since the last read are kept.
    Parsed parsed = parse(m_fileName);
    if (parsed.status == Status::Damaged)
        return QStringLiteral("The presets file %1 cannot be read, so it was left as it is.")
            .arg(QDir::toNativeSeparators(m_fileName));

    // Stored names are compared with their blanks trimmed and case ignored: saving "rock" over a
    // stored " Rock " rewrites that preset's section with the new spelling; 0 means no match.
    int number = 0;
    for (int i = 0; i < parsed.presets.size(); ++i) {
        if (parsed.presets[i].name.trimmed().compare(clean, Qt::CaseInsensitive) == 0) {
            number = i + 1;
            break;
        }
    }
    // A new preset goes after the last: with 2 stored it becomes "Preset 3" and Count becomes 3.
    if (number == 0) {
        number = int(parsed.presets.size()) + 1;
        parsed.file.setValue(PresetsSection, CountKey, QString::number(number));
    }
    const QString section = presetSection(number);
    parsed.file.setValue(section, NameKey, clean);
    parsed.file.setValue(section, BandsKey, formatBands(bands));

    // Makes the folder on a first save, when it does not exist yet.
    if (!QDir().mkpath(QFileInfo(m_fileName).absolutePath()))
        return QStringLiteral("The folder of %1 cannot be made.")
            .arg(QDir::toNativeSeparators(m_fileName));
    QString error;
    if (!parsed.file.save(m_fileName, &error))
        return QStringLiteral("The presets file %1 cannot be written: %2")
            .arg(QDir::toNativeSeparators(m_fileName), error);
    return QString();
}

} // namespace zorvy
