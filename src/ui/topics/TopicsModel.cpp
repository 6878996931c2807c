/*
 * Prepares the topic list once, then filters it into rows for a Qt list view. A new source
 * rebuilds the prepared names and the rows, while a new filter rebuilds only the rows. The
 * lowercased names sit in lists parallel to the topics, so one index must address the same topic
 * in all of them.
 */
#include "ui/topics/TopicsModel.h"

#include <algorithm>

#include <QSet>

using namespace Qt::StringLiterals;

namespace qf {

PreparedTopics prepareTopics(TopicListSource from)
{
    PreparedTopics prepared;
    auto nameOf = [&from](const QString& index) { return from.sourceName ? from.sourceName(index) : index; };
    QHash<QString, QStringList> sourcesOf;
    for (const TopicRef& ref : from.topics) {
        const QString shown = from.labels.value(ref.topic, ref.topic);
        prepared.shown.append(shown);
        prepared.lowerTopic.append(ref.topic.toLower());
        prepared.lowerShown.append(shown.toLower());
        // A topic found in two indexes collects both names in list order, later joined as "A, B".
        sourcesOf[ref.topic].append(nameOf(ref.source));
    }
    for (auto it = sourcesOf.cbegin(); it != sourcesOf.cend(); ++it)
        prepared.allSources.insert(it.key(), it.value().join(u", "_s));
    // Moved last, because the loop and nameOf read from by reference until here.
    prepared.from = std::move(from);
    return prepared;
}

QList<TopicListRow> topicListRows(const PreparedTopics& prepared, const QString& query, const QString& source)
{
    const QString q = query.trimmed().toLower();
    const bool all = source.isEmpty();
    const TopicListSource& from = prepared.from;
    QList<TopicListRow> rows;
    // With no index chosen, a topic gets one row, made from its first entry in the list.
    QSet<QString> taken;
    for (qsizetype i = 0; i < from.topics.size(); ++i) {
        const TopicRef& ref = from.topics[i];
        if (!all && ref.source != source)
            continue;
        if (all && taken.contains(ref.topic))
            continue;
        if (!q.isEmpty() && !prepared.lowerTopic[i].contains(q) && !prepared.lowerShown[i].contains(q))
            continue;
        if (all)
            taken.insert(ref.topic);
        TopicListRow row;
        row.topic = ref;
        row.shown = prepared.shown[i];
        row.subtitle =
            all ? prepared.allSources.value(ref.topic) : (from.sourceName ? from.sourceName(ref.source) : ref.source);
        if (row.shown != ref.topic)
            row.subtitle += u" · "_s + ref.topic;
        rows.append(row);
    }
    // Stable, so rows whose shown names differ only in case keep their source order.
    if (from.sortByShown)
        std::stable_sort(rows.begin(), rows.end(), [](const TopicListRow& a, const TopicListRow& b) {
            return a.shown.toLower() < b.shown.toLower();
        });
    return rows;
}

// Prepares the whole list on each call, so repeated filtering is cheaper with the prepared
// overload.
QList<TopicListRow> topicListRows(const TopicListSource& from, const QString& query, const QString& source)
{
    return topicListRows(prepareTopics(from), query, source);
}

TopicsModel::TopicsModel(QObject* parent) : QAbstractListModel(parent) {}

void TopicsModel::setSource(TopicListSource source)
{
    m_source = prepareTopics(std::move(source));
    recompute();
}

void TopicsModel::setFilter(const QString& query, const QString& source)
{
    // An unchanged filter must not reset the model, since a reset makes views drop their selection
    // and current item.
    if (query == m_query && source == m_chosen)
        return;
    m_query = query;
    m_chosen = source;
    recompute();
}

void TopicsModel::recompute()
{
    beginResetModel();
    m_rows = topicListRows(m_source, m_query, m_chosen);
    endResetModel();
}

int TopicsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TopicsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TopicListRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.shown;
    case Qt::ToolTipRole:
        return row.shown;
    case SubtitleRole:
        return row.subtitle;
    case KeyRole:
        // The index name keeps the same topic apart across indexes: Faith in index a gives
        // "topic-a|Faith". In the merged list it is the first index that has the topic.
        return u"topic-"_s + row.topic.source + u'|' + row.topic.topic;
    default:
        return {};
    }
}

} // namespace qf
