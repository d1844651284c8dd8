#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

namespace zorvy {

/// The playlist's list of paths: insertion order, or kept sorted by a case-insensitive,
/// locale-aware comparison in which a path equal to one present (ignoring case) is refused.
class StringList
{
public:
    StringList();

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    /// The entry at index; throws std::out_of_range ("List index out of bounds (%d)") outside.
    const QString &at(int index) const;
    const QString &operator[](int index) const { return at(index); }
    const QStringList &items() const { return m_items; }

    bool sorted() const { return m_sorted; }
    /// Switching sorting on sorts at once (entries already present all stay, equal ones in
    /// their old order); switching it off leaves the entries where they are.
    void setSorted(bool sorted);

    /// Adds one path; in sorted mode at its place. Returns its index, or the index of the
    /// equal path already present (then nothing is added).
    int add(const QString &path);
    /// Adds many paths; in sorted mode they are sorted once, not inserted one at a time, and
    /// a path equal to one present or to an earlier one is refused.
    void addMany(const QStringList &paths);
    /// Replaces the whole content (in sorted mode sorted once, equal paths after the first
    /// refused).
    void assign(const QStringList &paths);
    void removeAt(int index);
    /// The index of path, or in sorted mode of the entry that the list holds equal to it (the
    /// one that refused it); -1 when there is none.
    int indexOf(const QString &path) const;
    void clear()
    {
        m_items.clear();
        ++m_revision;
    }
    /// Changes with every change of the content or its order, so a value derived from the
    /// whole list can be kept until the list changes.
    quint64 revision() const { return m_revision; }

    /// The comparison of the sorted mode: <0, 0 or >0.
    int compare(const QString &a, const QString &b) const;

private:
    QStringList sortedCopy(const QStringList &items, bool dropEqual) const;

    QStringList m_items;
    bool m_sorted = false;
    quint64 m_revision = 0;
    QCollator m_collator;
};

} // namespace zorvy
