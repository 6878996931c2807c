#pragma once
// Objects that hang off the one application state by their type: caches that screens share, made on
// first use and living as long as the state (they go before the stores the state owns). One object
// per type; lives on the interface thread.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace qf {

class StateAttachments
{
public:
    StateAttachments() = default;
    // Destroys the objects newest first.
    ~StateAttachments();
    StateAttachments(const StateAttachments&) = delete;
    StateAttachments& operator=(const StateAttachments&) = delete;

    // The object of type T, made by `make` on the first call; `make` must not give null.
    template <class T> T& get(const std::function<std::unique_ptr<T>()>& make)
    {
        auto found = m_items.find(std::type_index(typeid(T)));
        if (found != m_items.end())
            return *static_cast<Held<T>*>(found->second)->value;
        auto held = std::make_unique<Held<T>>();
        held->value = make();
        T& value = *held->value;
        m_items.emplace(std::type_index(typeid(T)), held.get());
        m_order.push_back(std::move(held));
        return value;
    }
    // The object of type T when it was made; null otherwise.
    template <class T> T* find() const
    {
        auto found = m_items.find(std::type_index(typeid(T)));
        return found == m_items.end() ? nullptr : static_cast<Held<T>*>(found->second)->value.get();
    }

private:
    struct Holder
    {
        virtual ~Holder() = default;
    };
    template <class T> struct Held : Holder
    {
        std::unique_ptr<T> value;
    };

    std::unordered_map<std::type_index, Holder*> m_items;
    std::vector<std::unique_ptr<Holder>> m_order;
};

} // namespace qf
