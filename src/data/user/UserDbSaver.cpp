/*
 * Flushes the user database right after each change and remembers a failed flush, so that a later
 * call repeats it.
 */
#include "data/user/UserDbSaver.h"

#include <utility>

namespace qf {

UserDbSaver::UserDbSaver(Flush flush, std::chrono::milliseconds delay, OnError onError)
    : m_flush(std::move(flush)), m_delay(delay), m_onError(std::move(onError))
{
}

Status UserDbSaver::changed()
{
    ++m_changes;
    m_dirty = true;
    Status status = saveNow();
    if (!status.isOk() && m_onError)
        m_onError(status.error());
    return status;
}

Status UserDbSaver::saveNow(bool always)
{
    if (!m_dirty && !always)
        return Status::ok();
    m_dirty = false;
    // Failed flushes count here too; an empty m_flush passes as success.
    ++m_saves;
    Status status = m_flush ? m_flush() : Status::ok();
    if (!status.isOk())
        m_dirty = true;
    return status;
}

} // namespace qf
