#pragma once
// The selection state of one long list: select mode, the chosen keys in the order they were chosen,
// and the anchor of a range. Keys are compared by value (K needs == and qHash).

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>

namespace qf {

template <typename K> class ListSelection
{
public:
    bool active() const { return m_active; }
    // The chosen keys in insertion order.
    const QList<K>& chosen() const { return m_order; }
    qsizetype count() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    bool contains(const K& key) const { return m_set.contains(key); }
    const std::optional<K>& anchor() const { return m_anchor; }

    // Turns select mode on with nothing chosen and no anchor.
    void begin()
    {
        clear();
        m_active = true;
    }
    // Turns select mode on, chooses the key and makes it the anchor of a range.
    void markStart(const K& key)
    {
        m_active = true;
        add(key);
        m_anchor = key;
    }

    // With an anchor still in `keys` (the list's keys in display order), chooses every key between
    // the two, both ends included; otherwise toggles `key`. Either way the anchor is cleared.
    void tap(const QList<K>& keys, const K& key)
    {
        const qsizetype from = m_anchor ? keys.indexOf(*m_anchor) : -1;
        m_anchor.reset();
        const qsizetype to = keys.indexOf(key);
        if (from < 0 || to < 0) {
            if (contains(key))
                remove(key);
            else
                add(key);
            return;
        }
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            add(keys[i]);
    }

    // Chooses every key of `keys` (already chosen ones stay where they are).
    void addAll(const QList<K>& keys)
    {
        for (const K& key : keys)
            add(key);
    }

    // Select mode off, nothing chosen, no anchor.
    void leave()
    {
        m_active = false;
        clear();
    }

    // Nothing chosen, no anchor; select mode stays as it is.
    void clear()
    {
        m_order.clear();
        m_set.clear();
        m_anchor.reset();
    }

private:
    void add(const K& key)
    {
        if (m_set.contains(key))
            return;
        m_set.insert(key);
        m_order.append(key);
    }
    void remove(const K& key)
    {
        m_set.remove(key);
        m_order.removeOne(key);
    }

    bool m_active = false;
    QList<K> m_order;
    QSet<K> m_set;
    std::optional<K> m_anchor;
};

} // namespace qf
