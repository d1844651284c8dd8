#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace zorvy {

/// Reader of a skin's layout file ("Zorvy.cfg"). Every value is looked up in the file as it is
/// (the parsed file is kept until the file system tells of a change to it or its folder), so an
/// edit of the file shows at the next look-up after the event loop has passed on its notice,
/// which is before the next drawing; section and key names match without regard to case, and
/// a missing file, section or key gives the default.
class SkinLayout
{
public:
    SkinLayout();
    explicit SkinLayout(const QString &fileName);
    ~SkinLayout();
    SkinLayout(const SkinLayout &) = delete;
    SkinLayout &operator=(const SkinLayout &) = delete;

    /// Points the reader at another file (nothing is read yet). When the file is missing, a
    /// file of the same folder whose name differs only in case is taken, as skins made on
    /// systems that ignore case in names need.
    void open(const QString &fileName);
    QString fileName() const;

    /// Decimal with an optional sign, or "$"/"0x" hexadecimal; anything else gives def. A value
    /// beyond ±ValueLimit reads as that limit.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    /// The value as stored (at most 1023 characters), or def when the key is absent.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    /// True when the value read as an integer is not 0.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    /// Whether the section exists in the file.
    bool SectionExists(const QString &section) const;

    /// Checks the file's stamp instead of following the change notices, trusting one check
    /// this long (0 checks at every look-up, so an edit shows without the event loop). The
    /// check is a system call, and a repaint makes over a hundred look-ups.
    void setRecheckInterval(qint64 ns);
    static constexpr qint64 DefaultRecheckNs = 1'000'000;

    /// No window reaches this far, and sums and products of a few layout values and bitmap
    /// sides stay well within int, where a value near the ends of int made them overflow.
    static constexpr int ValueLimit = 1 << 20;

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

} // namespace zorvy
