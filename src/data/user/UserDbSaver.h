#pragma once
// The user store's change hook: after every write it asks the storage platform to flush the user
// database. No batching and no timer; a failed flush leaves the saver dirty so the next change or
// saveNow tries again.

#include <chrono>
#include <functional>

#include "platform/Result.h"

namespace qf {

class UserDbSaver
{
public:
    using Flush = std::function<Status()>;
    using OnError = std::function<void(const Error& error)>;

    // `delay` is kept for callers that give one; nothing waits on it.
    UserDbSaver(Flush flush, std::chrono::milliseconds delay, OnError onError);

    // The change hook: counts the change, marks the saver dirty and flushes. A failed flush is also
    // handed to onError, since the store that called does not look at the result.
    Status changed();
    // Flushes when dirty, or always with `always`; a failure leaves the saver dirty and is returned.
    Status saveNow(bool always = false);

    bool dirty() const { return m_dirty; }
    int changes() const { return m_changes; }
    int saves() const { return m_saves; }
    std::chrono::milliseconds delay() const { return m_delay; }

private:
    Flush m_flush;
    std::chrono::milliseconds m_delay;
    bool m_dirty = false;
    int m_changes = 0;
    int m_saves = 0;
    OnError m_onError;
};

} // namespace qf
