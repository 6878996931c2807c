/*
 * Queues installs by name. An entry in m_waiting means that a turn is out; when the last holder
 * drops the turn, its destructor calls leave, which starts the next install or erases the entry.
 */
#include "platform/InstallLine.h"

namespace qf {

InstallLine::Turn::~Turn()
{
    // The turn holds the line weakly, so it may outlive it.
    if (std::shared_ptr<InstallLine> line = m_line.lock())
        line->leave(m_name);
}

void InstallLine::enter(const QString& name, std::function<void(std::shared_ptr<Turn>)> start)
{
    if (const auto it = m_waiting.find(name); it != m_waiting.end()) {
        it->push_back(std::move(start));
        return;
    }
    // The entry must exist before `start` runs, because `start` may drop its turn at once and so
    // reach leave.
    m_waiting.insert(name, {});
    begin(name, start);
}

void InstallLine::begin(const QString& name, const std::function<void(std::shared_ptr<Turn>)>& start)
{
    start(std::make_shared<Turn>(weak_from_this(), name));
}

void InstallLine::leave(const QString& name)
{
    const auto it = m_waiting.find(name);
    if (it == m_waiting.end())
        return;
    if (it->empty()) {
        m_waiting.erase(it);
        return;
    }
    std::function<void(std::shared_ptr<Turn>)> next = std::move(it->front());
    it->pop_front();
    begin(name, next);
}

} // namespace qf
