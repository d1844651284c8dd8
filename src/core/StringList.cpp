#include "core/StringList.h"

#include "platform/FilePath.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace zorvy {

StringList::StringList()
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(false);
}

const QString &StringList::at(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return m_items.at(index);
}

namespace {

// Folded first: in the C locale the collator's sort keys keep case apart even when its
// comparison does not, and keys and comparison must agree. Bytes of a name that are not UTF-8
// have no weight of their own (the C locale's sort keys drop them), so paths collate as they are
// shown and those shown alike are told apart by those bytes.
QString collationText(const QString &path)
{
    return displayPath(path).toCaseFolded();
}

int compareBytes(const QByteArray &a, const QByteArray &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int StringList::compare(const QString &a, const QString &b) const
{
    const int order = m_collator.compare(collationText(a), collationText(b));
    return order != 0 ? order : compareBytes(rawBytes(a), rawBytes(b));
}

void StringList::setSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    ++m_revision;
    // Like adding one at a time, sorting refuses nothing that is already in the list.
    if (m_sorted)
        m_items = sortedCopy(m_items, false);
}

int StringList::add(const QString &path)
{
    ++m_revision;
    if (!m_sorted) {
        m_items.append(path);
        return count() - 1;
    }
    const auto it = std::lower_bound(m_items.cbegin(), m_items.cend(), path,
        [this](const QString &a, const QString &b) { return compare(a, b) < 0; });
    const int index = int(it - m_items.cbegin());
    if (it != m_items.cend() && compare(*it, path) == 0)
        return index;
    m_items.insert(index, path);
    return index;
}

void StringList::addMany(const QStringList &paths)
{
    if (!m_sorted || paths.size() < 8) {
        for (const QString &path : paths)
            add(path);
        return;
    }
    // Sort the newcomers once, then merge them in: a newcomer equal to an entry already
    // present, or to an earlier newcomer, is refused as add() would refuse it.
    const QStringList incoming = sortedCopy(paths, true);
    QStringList merged;
    merged.reserve(m_items.size() + incoming.size());
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < m_items.size() && j < incoming.size()) {
        const int order = compare(m_items.at(i), incoming.at(j));
        if (order <= 0)
            merged.append(m_items.at(i++));
        else
            merged.append(incoming.at(j++));
        if (order == 0)
            ++j;
    }
    while (i < m_items.size())
        merged.append(m_items.at(i++));
    while (j < incoming.size())
        merged.append(incoming.at(j++));
    m_items = std::move(merged);
    ++m_revision;
}

void StringList::assign(const QStringList &paths)
{
    m_items = m_sorted ? sortedCopy(paths, true) : paths;
    ++m_revision;
}

int StringList::indexOf(const QString &path) const
{
    const int exact = int(m_items.indexOf(path));
    if (exact >= 0 || !m_sorted)
        return exact;
    const auto it = std::lower_bound(m_items.cbegin(), m_items.cend(), path,
        [this](const QString &a, const QString &b) { return compare(a, b) < 0; });
    return it != m_items.cend() && compare(*it, path) == 0 ? int(it - m_items.cbegin()) : -1;
}

void StringList::removeAt(int index)
{
    at(index);
    m_items.removeAt(index);
    ++m_revision;
}

QStringList StringList::sortedCopy(const QStringList &items, bool dropEqual) const
{
    // Sort keys make a large sort cheap; a stable sort keeps the first of equal paths.
    std::vector<QCollatorSortKey> keys;
    std::vector<QByteArray> raw;
    keys.reserve(items.size());
    raw.reserve(items.size());
    for (const QString &item : items) {
        keys.push_back(m_collator.sortKey(collationText(item)));
        raw.push_back(rawBytes(item));
    }
    const auto compareAt = [&keys, &raw](int a, int b) {
        const int order = keys[a].compare(keys[b]);
        return order != 0 ? order : compareBytes(raw[a], raw[b]);
    };
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&compareAt](int a, int b) { return compareAt(a, b) < 0; });
    QStringList result;
    result.reserve(items.size());
    int previous = -1;
    for (int index : order) {
        if (dropEqual && previous >= 0 && compareAt(previous, index) == 0)
            continue;
        result.append(items.at(index));
        previous = index;
    }
    return result;
}

} // namespace zorvy
