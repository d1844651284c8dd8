#include "platform/IniFile.h"

#include "platform/FilePath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace zorvy {

namespace {

char16_t foldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    return QChar::toCaseFolded(c);
}

} // namespace

std::size_t CaseInsensitiveHash::operator()(QStringView name) const noexcept
{
    // FNV-1a over the folded UTF-16 units: no allocation per look-up.
    std::size_t hash = 14695981039346656037ull;
    for (QChar c : name) {
        hash ^= foldCase(c.unicode());
        hash *= 1099511628211ull;
    }
    return hash;
}

bool CaseInsensitiveEqual::operator()(QStringView a, QStringView b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldCase(a[i].unicode()) != foldCase(b[i].unicode()))
            return false;
    }
    return true;
}

std::optional<quint32> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        if (value > std::numeric_limits<quint32>::max())
            return std::nullopt;
    }
    return quint32(value);
}

std::optional<int> signedInt32(bool negative, std::optional<quint32> magnitude)
{
    if (!magnitude)
        return std::nullopt;
    const qint64 value = negative ? -qint64(*magnitude) : qint64(*magnitude);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

IniFile IniFile::fromBytes(const QByteArray &data, Options options)
{
    QByteArrayView bytes(data);
    // Every leading mark goes: the text is written back without one, and a mark kept in the
    // first name would make each save change what the next read finds.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    return fromText(text, options);
}

IniFile IniFile::fromText(QStringView text, Options options)
{
    IniFile file(options);
    file.parse(text);
    return file;
}

IniFile::Status IniFile::load(const QString &fileName, Options options, IniFile &out)
{
    out = IniFile(options);
    QByteArray data;
    const Status status = readFile(fileName, data);
    if (status == Status::Read)
        out = fromBytes(data, options);
    return status;
}

IniFile::Status IniFile::readFile(const QString &fileName, QByteArray &data)
{
    data.clear();
    const QFileInfo info(fileName);
    if (!info.exists())
        return Status::Missing;
    if (!info.isFile())
        return Status::Unreadable; // a pipe or a device could block or never end
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Status::Unreadable;
    // The buffer is as large as the file (a read allocates all it asks for, and the layout is
    // read again after every edit); the byte asked beyond it tells a file that grew meanwhile.
    qint64 want = std::min(file.size(), MaxFileSize) + 1;
    for (;;) {
        want = std::min(want, MaxFileSize + 1 - data.size());
        const QByteArray chunk = file.read(want);
        data += chunk;
        if (chunk.size() < want || data.size() > MaxFileSize)
            break;
        want = 64 * 1024;
    }
    if (data.size() > MaxFileSize || file.error() != QFileDevice::NoError) {
        data.clear();
        return Status::Unreadable;
    }
    return Status::Read;
}

void IniFile::parse(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        // CR LF, or CR CR LF from a file whose line ends were converted twice: a CR kept in a
        // value would make a number unreadable, and writing back would drop it anyway.
        while (line.endsWith(u'\r'))
            line.chop(1);
        addLine(line);
        start = end + 1;
    }
}

void IniFile::addLine(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            addSection(trimmed.sliced(1, close - 1).trimmed().toString(), true);
            return;
        }
    }
    if (m_sections.empty())
        addSection(QString(), false);
    Section &section = m_sections.back();

    const qsizetype equals = line.indexOf(u'=');
    const QStringView key = equals > 0 ? line.first(equals).trimmed() : QStringView();
    if (key.isEmpty() || key.startsWith(u';') || !section.hasHeader) {
        section.lines.push_back({line.toString(), QString(), false});
        return;
    }

    QStringView value = line.sliced(equals + 1);
    if (m_options.trimValues)
        value = value.trimmed();
    if (m_options.stripQuotes && value.size() >= 2 && value.front() == value.back()
        && (value.front() == u'"' || value.front() == u'\''))
        value = value.sliced(1, value.size() - 2);
    if (m_options.maxValueLength >= 0 && value.size() > m_options.maxValueLength) {
        qsizetype cut = m_options.maxValueLength;
        if (cut > 0 && value[cut - 1].isHighSurrogate())
            --cut; // never leave half a character
        value = value.first(cut);
    }
    section.lines.push_back({key.toString(), value.toString(), true});
    section.keys.emplace(section.lines.back().text, section.lines.size() - 1);
}

IniFile::Section &IniFile::addSection(const QString &name, bool hasHeader)
{
    Section &section = m_sections.emplace_back();
    section.name = name;
    section.hasHeader = hasHeader;
    if (hasHeader)
        m_index.emplace(name, m_sections.size() - 1); // the first of equal names wins
    return section;
}

const QString *IniFile::value(QStringView section, QStringView key) const
{
    const auto found = m_index.find(section);
    if (found == m_index.end())
        return nullptr;
    const Section &s = m_sections[found->second];
    const auto entry = s.keys.find(key);
    if (entry == s.keys.end())
        return nullptr;
    return &s.lines[entry->second].value;
}

bool IniFile::hasSection(QStringView section) const
{
    return m_index.find(section) != m_index.end();
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const auto found = m_index.find(QStringView(section));
    Section &s = found == m_index.end() ? addSection(section, true) : m_sections[found->second];
    const auto entry = s.keys.find(QStringView(key));
    if (entry != s.keys.end()) {
        s.lines[entry->second].value = value;
        return;
    }
    // After the last key, so that blank lines and comments closing the section stay at its end.
    std::size_t at = 0;
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        if (s.lines[i].isEntry)
            at = i + 1;
    }
    s.lines.insert(s.lines.begin() + std::ptrdiff_t(at), Line {key, value, true});
    s.keys.clear();
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        if (s.lines[i].isEntry)
            s.keys.emplace(s.lines[i].text, i);
    }
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section &section : m_sections) {
        if (section.hasHeader)
            text += u'[' + section.name + u"]\n";
        for (const Line &line : section.lines) {
            if (line.isEntry)
                text += line.text + u'=' + line.value + u'\n';
            else
                text += line.text + u'\n';
        }
    }
    return text.toUtf8();
}

bool IniFile::save(const QString &fileName, QString *error) const
{
    const QByteArray data = toBytes();
    // Never written in place, not even where the folder is locked and the file is not: a kill
    // or a full disk meanwhile would leave a cut file where a whole one was.
    QSaveFile file(fileName);
    // commit() alone took a short write (file size limit) for success and replaced the file
    // with a cut one; flush and compare the size first.
    const bool opened = file.open(QIODevice::WriteOnly);
    const bool whole
        = opened && file.write(data) == data.size() && file.flush() && file.size() == data.size();
    if (!whole || !file.commit()) {
        // A short write gives Qt no reason of its own.
        const QString reason = opened && !whole
            ? QStringLiteral("the disk is full or the file too large")
            : file.errorString();
        file.cancelWriting();
        reportFailedWrite(fileName, reason);
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

} // namespace zorvy
