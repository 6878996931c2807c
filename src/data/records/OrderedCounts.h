#pragma once
// Counts of texts that remember the order in which their keys were first met, so that equal
// counts come out in a stable order.

#include <algorithm>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>

namespace qf {

class OrderedCounts
{
public:
    void add(const QString& key, int by = 1)
    {
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            m_index.insert(key, m_entries.size());
            m_entries.append({key, by});
        } else {
            m_entries[*found].second += by;
        }
    }
    // Largest count first; equal counts keep their first-met order.
    QList<std::pair<QString, int>> byCount() const
    {
        QList<std::pair<QString, int>> sorted = m_entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        return sorted;
    }
    const QList<std::pair<QString, int>>& inOrder() const { return m_entries; }

private:
    QHash<QString, qsizetype> m_index;
    QList<std::pair<QString, int>> m_entries;
};

} // namespace qf
