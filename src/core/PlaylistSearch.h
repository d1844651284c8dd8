#pragma once

#include "core/TrackInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace zorvy {

/// Text as the search compares it: case folded, accents dropped (decomposed, combining marks
/// removed), so that "Beyoncé" and "BEYONCE" read the same.
QString foldForSearch(QStringView text);

/// Finds playlist entries by the words typed: an entry matches when every word appears in its
/// shown name (the row's text) or in the title or artist its tags gave, wherever those are
/// known. The entries' texts are folded once, when the search is made; a query only scans them.
class PlaylistSearch
{
public:
    PlaylistSearch() = default;
    /// The entries of paths, in their order, with the tags known for some of them.
    PlaylistSearch(const QStringList &paths, const QHash<QString, EntryTags> &tags);

    int count() const { return int(m_starts.size()) - 1; }
    /// The indices of the entries that match query, ascending; every entry for a query of no
    /// words. A query that only adds to the previous one looks at the previous matches alone.
    const std::vector<int> &find(QStringView query);

private:
    bool matches(int entry, const QStringList &words) const;

    // The folded texts of all entries, one after another; entry i spans m_starts[i] to
    // m_starts[i + 1]. One buffer keeps a scan over 100,000 entries in the cache's favour.
    QString m_text;
    std::vector<qsizetype> m_starts {0};
    QString m_lastQuery; // folded
    bool m_haveLast = false;
    std::vector<int> m_matches;
};

} // namespace zorvy
