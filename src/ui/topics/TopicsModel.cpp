#include "ui/topics/TopicsModel.h"

#include <algorithm>

#include <QSet>

using namespace Qt::StringLiterals;

namespace qf {

QList<TopicListRow> topicListRows(const TopicListSource& from, const QString& query, const QString& source)
{
    const QString q = query.trimmed().toLower();
    const bool all = source.isEmpty();
    auto nameOf = [&from](const QString& index) { return from.sourceName ? from.sourceName(index) : index; };
    // With every index, the indexes of each name over every reference, filtered or not.
    QHash<QString, QStringList> sourcesOf;
    if (all)
        for (const TopicRef& ref : from.topics)
            sourcesOf[ref.topic].append(nameOf(ref.source));
    QList<TopicListRow> rows;
    QSet<QString> taken;
    for (const TopicRef& ref : from.topics) {
        if (!all && ref.source != source)
            continue;
        if (all && taken.contains(ref.topic))
            continue;
        const QString shown = from.labels.value(ref.topic, ref.topic);
        if (!q.isEmpty() && !ref.topic.toLower().contains(q) && !shown.toLower().contains(q))
            continue;
        if (all)
            taken.insert(ref.topic);
        TopicListRow row;
        row.topic = ref;
        row.shown = shown;
        row.subtitle = all ? sourcesOf.value(ref.topic).join(u", "_s) : nameOf(ref.source);
        if (shown != ref.topic)
            row.subtitle += u" · "_s + ref.topic;
        rows.append(row);
    }
    if (from.sortByShown)
        std::stable_sort(rows.begin(), rows.end(), [](const TopicListRow& a, const TopicListRow& b) {
            return a.shown.toLower() < b.shown.toLower();
        });
    return rows;
}

TopicsModel::TopicsModel(QObject* parent) : QAbstractListModel(parent) {}

void TopicsModel::setSource(TopicListSource source)
{
    m_source = std::move(source);
    recompute();
}

void TopicsModel::setFilter(const QString& query, const QString& source)
{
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
        return u"topic-"_s + row.topic.source + u'|' + row.topic.topic;
    default:
        return {};
    }
}

} // namespace qf
