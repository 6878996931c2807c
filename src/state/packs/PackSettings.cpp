/*
 * Keeps two small lists as text settings and rereads the stored text for each change, so no copy
 * is held in memory. The changing methods read the list, alter it and write it back whole. The
 * accessors may be absent: reading then gives an empty list and writing does nothing.
 */
#include "state/packs/PackSettings.h"

#include <algorithm>

#include "platform/ErrorReport.h"
#include "platform/Json.h"

using namespace Qt::StringLiterals;

namespace qf {

QSet<QString> PackSettings::removedOnPurpose() const
{
    QSet<QString> names;
    try {
        const std::optional<QString> stored = m_settings.read ? m_settings.read(u"removed_on_purpose"_s) : std::nullopt;
        if (stored)
            for (const QString& item : stored->split(u','))
                if (!item.isEmpty())
                    names.insert(item);
    } catch (const std::exception& error) {
        reportException(error, u"removed packs"_s);
    }
    return names;
}

void PackSettings::setRemovedOnPurpose(const QString& name, bool on)
{
    QSet<QString> names = removedOnPurpose();
    const bool changed = on ? !names.contains(name) : names.contains(name);
    if (!changed)
        return;
    if (on)
        names.insert(name);
    else
        names.remove(name);
    // A QSet has no fixed order, so sorting makes equal sets give equal text. Names are split at
    // commas on reading and therefore must not contain one.
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    if (m_settings.write)
        m_settings.write(u"removed_on_purpose"_s, sorted.join(u','));
}

QStringList PackSettings::unfinishedDownloads() const
{
    QStringList queue;
    try {
        const std::optional<QString> stored = m_settings.read ? m_settings.read(u"download_queue"_s) : std::nullopt;
        if (!stored || stored->isEmpty())
            return queue;
        const std::optional<Json> array = parseJson(*stored);
        if (!array || !array->is_array())
            return queue;
        for (const Json& item : *array) {
            // An item that is not a string is kept as its JSON text, so the number 5 becomes "5".
            // Repeated names keep their first place.
            const QString text = item.is_string() ? fromStd(item.get<std::string>()) : fromStd(item.dump());
            if (!queue.contains(text))
                queue << text;
        }
    } catch (const std::exception& error) {
        reportException(error, u"download queue"_s);
        // A throw halfway through drops the names read so far, so callers get the whole queue or
        // none.
        queue.clear();
    }
    return queue;
}

void PackSettings::queueDownloads(const QStringList& names)
{
    // A stored queue of a, b joined with b, c becomes a, b, c: earlier requests keep their places.
    QStringList queue = unfinishedDownloads();
    for (const QString& name : names)
        if (!queue.contains(name))
            queue << name;
    writeUnfinished(queue);
}

void PackSettings::unqueueDownload(const QString& name)
{
    QStringList queue = unfinishedDownloads();
    // Trying a pack that was never queued causes no write.
    if (queue.removeAll(name) > 0)
        writeUnfinished(queue);
}

void PackSettings::clearUnfinishedDownloads()
{
    writeUnfinished({});
}

void PackSettings::writeUnfinished(const QStringList& list)
{
    try {
        if (!m_settings.write)
            return;
        if (list.isEmpty()) {
            // unfinishedDownloads() reads an empty text as an empty queue, so no "[]" is needed.
            m_settings.write(u"download_queue"_s, QString());
            return;
        }
        Json array = Json::array();
        for (const QString& name : list)
            array.push_back(toStd(name));
        m_settings.write(u"download_queue"_s, dumpJsonText(array));
    } catch (const std::exception& error) {
        reportException(error, u"download queue"_s);
    }
}

} // namespace qf
