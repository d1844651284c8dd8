// The INI reader as the settings and the skin's layout take it: every key the text holds is
// found again, a value set is read back, and writing and reading again changes nothing more.

#include "FuzzSupport.h"

#include "platform/IniFile.h"
#include "skin/SkinLayout.h"

#include <QList>
#include <QStringList>

#include <utility>

using namespace zorvy;

namespace {

constexpr IniFile::Options SettingsOptions {};
constexpr IniFile::Options LayoutOptions {true, true, 1023};

// The "[section]" and "key" names of the text, as a careless reader would take them.
QList<std::pair<QString, QString>> namesOf(const QString &text)
{
    QList<std::pair<QString, QString>> names;
    QString section;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.indexOf(u']') > 0)
            section = trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
        else if (const qsizetype equals = line.indexOf(u'='); equals > 0)
            names.append({section, line.left(equals).trimmed()});
        if (names.size() >= 64)
            break;
    }
    return names;
}

void checkFile(const QByteArray &bytes, IniFile::Options options)
{
    IniFile file = IniFile::fromBytes(bytes, options);
    const QByteArray written = file.toBytes();
    const IniFile reread = IniFile::fromBytes(written, options);
    const QList<std::pair<QString, QString>> names = namesOf(QString::fromUtf8(written));
    for (const auto &[section, key] : names) {
        const QString *value = file.value(section, key);
        const QString *again = reread.value(section, key);
        FUZZ_CHECK(bool(value) == bool(again));
        if (value && options.maxValueLength >= 0)
            FUZZ_CHECK(value->size() <= options.maxValueLength);
        if (value && !options.stripQuotes)
            FUZZ_CHECK(*value == *again);
    }
    if (!options.stripQuotes)
        FUZZ_CHECK(reread.toBytes() == written);

    const QString section = names.isEmpty() ? QStringLiteral("Zorvy") : names.first().first;
    const QString key = names.isEmpty() ? QStringLiteral("Volume") : names.first().second;
    if (section.contains(u']') || key.isEmpty() || key.startsWith(u';'))
        return;
    file.setValue(section, key, QStringLiteral("42"));
    FUZZ_CHECK(file.value(section, key) && *file.value(section, key) == QLatin1String("42"));
    const IniFile saved = IniFile::fromBytes(file.toBytes(), options);
    const QString *value = saved.value(section, key);
    FUZZ_CHECK(value && *value == QLatin1String("42"));
}

// The layout reader over the same bytes as a file: integers within their limit, strings
// within their length.
void checkLayout(const QByteArray &bytes)
{
    static const QString path = fuzz::scratchFolder() + QStringLiteral("/Zorvy.cfg");
    fuzz::writeFile(path, bytes);
    // A file this new is compared byte for byte at every look-up: a few names do.
    SkinLayout layout(path);
    const IniFile file = IniFile::fromBytes(bytes, LayoutOptions);
    for (const auto &[section, key] : namesOf(QString::fromUtf8(file.toBytes())).mid(0, 8)) {
        const int value = layout.ReadInteger(section, key, 7);
        FUZZ_CHECK(value >= -SkinLayout::ValueLimit && value <= SkinLayout::ValueLimit);
        FUZZ_CHECK(layout.ReadString(section, key, QString()).size() <= 1023);
        layout.SectionExists(section);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::inputBytes(data, size);
    checkFile(bytes, SettingsOptions);
    checkFile(bytes, LayoutOptions);
    checkLayout(bytes);
    return 0;
}
