/*
 * Each method stores its change before it emits changed(), so a slot that calls the getters sees
 * the finished step. begin() clears what the previous download left, while the queued set changes
 * only through setQueued() and unqueue().
 */
#include "state/packs/DatasetDownloads.h"

namespace qf {

void DatasetDownloads::begin(const QString& name)
{
    m_name = name;
    m_overall = 0;
    m_current.clear();
    m_progress.clear();
    Q_EMIT changed();
}

void DatasetDownloads::stepTo(const QString& file)
{
    m_current = file;
    m_progress[file] = 0;
    Q_EMIT changed();
}

void DatasetDownloads::moved(const QString& file, double fraction, double overall)
{
    m_progress[file] = fraction;
    m_overall = overall;
    Q_EMIT changed();
}

void DatasetDownloads::end()
{
    m_name.clear();
    m_current.clear();
    m_progress.clear();
    Q_EMIT changed();
}

void DatasetDownloads::setQueued(QSet<QString> names)
{
    m_queued = std::move(names);
    Q_EMIT changed();
}

void DatasetDownloads::unqueue(const QString& name)
{
    // A name that was not queued changes nothing, and listeners are not woken.
    if (m_queued.remove(name))
        Q_EMIT changed();
}

} // namespace qf
