#pragma once
// The process-wide Offline switch. While it is on, the HTTP client refuses every request with the
// Offline error, and turning it on cuts every transfer still running. Lives on the interface thread.

#include <functional>

#include <QList>
#include <QString>

#include "platform/Result.h"

namespace qf {

class NetGate
{
public:
    // The one gate of the process.
    static NetGate& instance();

    bool offline() const { return m_offline; }
    // Turning it on (from off) runs every registered callback once, in registration order, over a
    // copy of the list, before returning; callbacks may unregister themselves. Anything else runs
    // nothing and resumes nothing.
    void setOffline(bool on);

    // Registers a callback for the next turn to on; the id removes it again.
    int whenTurnedOn(std::function<void()> callback);
    void remove(int id);

    // Tests only: Offline off, no callbacks.
    void resetForTests();

private:
    NetGate() = default;

    struct Entry
    {
        int id = 0;
        std::function<void()> callback;
    };

    bool m_offline = false;
    int m_nextId = 1;
    QList<Entry> m_callbacks;
};

// The error of a request refused by the switch: kind Offline, "offline: the Offline setting is on".
Error offlineError();
// The Offline error while the switch is on; ok otherwise.
Status refuseIfOffline();
// For a GET the program hands to something else (the browser, the audio player): lists it as sent
// and gives true, or, while Offline is on, lists it as refused and gives false. The label names the
// operation for the caller's logs; it does not reach the request list.
bool netAllowed(const QString& url, const QString& label);

} // namespace qf
