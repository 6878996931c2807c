/*
 * Holds the Offline flag and tells registered callbacks when it goes from off to on. The helpers
 * below turn the flag into an error, a status or a yes or no, and netAllowed() also records its
 * decision in the request list.
 */
#include "platform/net/NetGate.h"

#include "platform/net/RequestList.h"

using namespace Qt::StringLiterals;

namespace qf {

NetGate& NetGate::instance()
{
    static NetGate gate;
    return gate;
}

void NetGate::setOffline(bool on)
{
    const bool turnedOn = on && !m_offline;
    // Stored before the callbacks run, so a request made from inside one is already refused.
    m_offline = on;
    if (!turnedOn)
        return;
    const QList<Entry> copy = m_callbacks;
    for (const Entry& entry : copy) {
        if (entry.callback)
            entry.callback();
    }
}

int NetGate::whenTurnedOn(std::function<void()> callback)
{
    const int id = m_nextId++;
    m_callbacks.append(Entry{id, std::move(callback)});
    return id;
}

// An unknown id is ignored. Ids start at 1, so 0 matches no entry.
void NetGate::remove(int id)
{
    for (qsizetype i = 0; i < m_callbacks.size(); ++i) {
        if (m_callbacks[i].id == id) {
            m_callbacks.remove(i);
            return;
        }
    }
}

void NetGate::resetForTests()
{
    m_offline = false;
    m_callbacks.clear();
}

Error offlineError()
{
    return Error{ErrorKind::Offline, u"offline: the Offline setting is on"_s, {}};
}

Status refuseIfOffline()
{
    return NetGate::instance().offline() ? Status(offlineError()) : Status::ok();
}

bool netAllowed(const QString& url, const QString& label)
{
    Q_UNUSED(label);
    if (NetGate::instance().offline()) {
        (void)RequestList::instance().refused(u"GET"_s, url);
        return false;
    }
    (void)RequestList::instance().sent(u"GET"_s, url);
    return true;
}

} // namespace qf
