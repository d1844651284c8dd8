#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zorvy {

/// Hashing and equality of names without regard to case, for QString and QStringView alike.
struct CaseInsensitiveHash
{
    using is_transparent = void;
    std::size_t operator()(QStringView name) const noexcept;
};

struct CaseInsensitiveEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept;
};

/// Digits only (no sign, no prefix) in base 10 or 16; nothing when empty, not all digits or
/// above 2^32 - 1.
std::optional<quint32> parseDigits(QStringView digits, int base);

/// magnitude with its sign as a signed 32-bit integer; nothing when out of range.
std::optional<int> signedInt32(bool negative, std::optional<quint32> magnitude);

/// How values are taken from the text.
struct IniOptions
{
    bool trimValues = false; // drop blanks around values
    bool stripQuotes = false; // drop one pair of matching quotes around a value
    qsizetype maxValueLength = -1; // cut longer values
};

/// An INI text: "[section]" lines and "key=value" lines. The same parser serves the skin's
/// layout file and the settings file; section and key names match without regard to case, and
/// the first of two equal sections or keys wins. Lines it does not understand are kept as they
/// are, so writing a file back loses nothing of what was there.
class IniFile
{
public:
    using Options = IniOptions;

    enum class Status
    {
        Read,
        Missing,
        Unreadable, // exists, but is no regular file, cannot be read or is above MaxFileSize
    };

    // Neither a layout nor a settings file comes anywhere near this.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    IniFile() = default;
    explicit IniFile(Options options)
        : m_options(options)
    { }

    /// Decodes UTF-8 (a byte-order mark is skipped), or ISO-8859-1 when the bytes are not
    /// valid UTF-8.
    static IniFile fromBytes(const QByteArray &data, Options options = {});
    static IniFile fromText(QStringView text, Options options = {});
    /// Reads fileName into out (left empty unless the status is Read).
    static Status load(const QString &fileName, Options options, IniFile &out);
    /// The bytes of fileName (left empty unless the status is Read).
    static Status readFile(const QString &fileName, QByteArray &data);

    /// The value as stored (after the options' trimming and cut), or nullptr when absent.
    const QString *value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;

    /// Changes a key in place, or adds it after the section's last key, or adds the section
    /// at the end.
    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;
    /// Replaces fileName atomically with toBytes(); on failure (a folder that cannot be
    /// written, a full disk) the old file stays as it was and the reason goes to stderr.
    bool save(const QString &fileName, QString *error = nullptr) const;

private:
    struct Line
    {
        QString text; // the key for an entry, else the whole line
        QString value;
        bool isEntry = false;
    };
    struct Section
    {
        QString name;
        bool hasHeader = true; // the lines before the first header have none
        std::vector<Line> lines;
        std::unordered_map<QString, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> keys;
    };

    void parse(QStringView text);
    void addLine(QStringView line);
    Section &addSection(const QString &name, bool hasHeader);

    Options m_options;
    std::vector<Section> m_sections;
    std::unordered_map<QString, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> m_index;
};

} // namespace zorvy
