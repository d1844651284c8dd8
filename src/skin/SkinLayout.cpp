#include "skin/SkinLayout.h"

#include "platform/FileNames.h"
#include "platform/IniFileCache.h"

#include <algorithm>

namespace zorvy {

namespace {

// The layout file is read as the system's profile reader reads it: values trimmed, one pair
// of enclosing quotes dropped, at most 1023 characters.
constexpr IniFile::Options LayoutOptions {true, true, 1023};

std::optional<int> layoutInteger(QStringView text)
{
    // "0x1E" is taken as "$1E"; "0x" alone stays as it is and is no number.
    QString converted;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        converted = u'$' + text.sliced(2);
        text = converted;
    }
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.sliced(1);
    }
    if (text.startsWith(u'$'))
        return signedInt32(negative, parseDigits(text.sliced(1), 16));
    return signedInt32(negative, parseDigits(text, 10));
}

} // namespace

struct SkinLayout::Cache
{
    IniFileCache ini {LayoutOptions};
};

SkinLayout::SkinLayout()
    : m_cache(std::make_unique<Cache>())
{
    // Without an event loop to bring notices the stamp is checked, at most once a millisecond.
    m_cache->ini.setRecheckInterval(DefaultRecheckNs);
    m_cache->ini.setWatched(true);
}

SkinLayout::SkinLayout(const QString &fileName)
    : SkinLayout()
{
    open(fileName);
}

SkinLayout::~SkinLayout() = default;

void SkinLayout::open(const QString &fileName)
{
    m_cache->ini.setFileName(fileName.isEmpty() ? fileName : pathIgnoringCase(fileName));
}

QString SkinLayout::fileName() const
{
    return m_cache->ini.fileName();
}

void SkinLayout::setRecheckInterval(qint64 ns)
{
    m_cache->ini.setWatched(false);
    m_cache->ini.setRecheckInterval(ns);
}

int SkinLayout::ReadInteger(const QString &section, const QString &key, int def) const
{
    const QString *value = m_cache->ini.current().value(section, key);
    if (!value)
        return def;
    return std::clamp(layoutInteger(*value).value_or(def), -ValueLimit, ValueLimit);
}

QString SkinLayout::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const QString *value = m_cache->ini.current().value(section, key);
    return value ? *value : def;
}

bool SkinLayout::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool SkinLayout::SectionExists(const QString &section) const
{
    return m_cache->ini.current().hasSection(section);
}

} // namespace zorvy
