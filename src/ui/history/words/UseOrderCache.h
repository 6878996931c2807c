#pragma once
// A small map that remembers the order of use: a hit moves its key to the newest place, and trim()
// drops the oldest keys beyond a bound.

#include <list>
#include <unordered_map>
#include <utility>

#include <QHashFunctions>
#include <QString>

namespace qf {

template <class Value> class UseOrderCache
{
public:
    // The value under the key, made the newest; null when absent.
    const Value* use(const QString& key)
    {
        auto found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        m_order.splice(m_order.end(), m_order, found->second);
        return &found->second->second;
    }
    bool contains(const QString& key) const { return m_index.count(key) > 0; }
    // Stores or replaces the value as the newest.
    void put(const QString& key, Value value)
    {
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            found->second->second = std::move(value);
            m_order.splice(m_order.end(), m_order, found->second);
            return;
        }
        m_order.emplace_back(key, std::move(value));
        m_index.emplace(key, std::prev(m_order.end()));
    }
    // Drops the oldest keys while more than `bound` are held.
    void trim(std::size_t bound)
    {
        while (m_order.size() > bound) {
            m_index.erase(m_order.front().first);
            m_order.pop_front();
        }
    }
    std::size_t size() const { return m_order.size(); }
    void clear()
    {
        m_index.clear();
        m_order.clear();
    }

private:
    struct KeyHash
    {
        std::size_t operator()(const QString& key) const { return qHash(key); }
    };
    using Order = std::list<std::pair<QString, Value>>;
    Order m_order;
    std::unordered_map<QString, typename Order::iterator, KeyHash> m_index;
};

} // namespace qf
