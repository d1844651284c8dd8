#include "core/StringList.h"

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

int StringList::compare(const QString &a, const QString &b) const
{
    return m_collator.compare(a, b);
}

void StringList::setSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    if (m_sorted)
        sortAndDedupe();
}

int StringList::add(const QString &path)
{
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
    m_items.append(paths);
    sortAndDedupe();
}

void StringList::assign(const QStringList &paths)
{
    m_items = paths;
    if (m_sorted)
        sortAndDedupe();
}

void StringList::removeAt(int index)
{
    at(index);
    m_items.removeAt(index);
}

void StringList::sortAndDedupe()
{
    // Sort keys make a large sort cheap; a stable sort keeps the first of equal paths.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_items.size());
    for (const QString &item : std::as_const(m_items))
        keys.push_back(m_collator.sortKey(item));
    std::vector<int> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    QStringList sortedItems;
    sortedItems.reserve(m_items.size());
    int previous = -1;
    for (int index : order) {
        if (previous >= 0 && keys[previous].compare(keys[index]) == 0)
            continue;
        sortedItems.append(m_items.at(index));
        previous = index;
    }
    m_items = std::move(sortedItems);
}

} // namespace zorvy
