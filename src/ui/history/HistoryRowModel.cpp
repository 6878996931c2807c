/*
 * Holds prepared history rows and serves them to views through two custom roles, with the title
 * for display and accessibility. Changes to the list are wrapped in the begin and end calls, or
 * followed by the dataChanged signal, that Qt views need to keep their indexes right.
 * historyRowKeysAt reads element keys back through an index of this or another model.
 */
#include "ui/history/HistoryRowModel.h"

namespace qf {

// The keys come in a fixed order: title, right column, date, time, link. A plain row skips the
// middle ones, so without a link it yields the title key alone.
QStringList historyRowKeys(const HistoryRowContent& row)
{
    QStringList keys{historyKey::title(row.id)};
    if (!row.plain && row.hasRightColumn()) {
        if (row.words)
            keys.append(row.snippet.isEmpty() ? historyKey::words(row.id) : historyKey::snippet(row.id));
        else
            keys.append(historyKey::glosses(row.id));
    }
    if (!row.plain)
        keys << historyKey::date(row.id) << historyKey::time(row.id);
    if (row.trailing == HistoryTrailing::Link)
        keys.append(historyKey::link(row.id));
    return keys;
}

QStringList historyRowKeysAt(const QModelIndex& index)
{
    const QVariant keys = index.data(historyRole::keys);
    if (keys.isValid())
        return keys.toStringList();
    const QVariant content = index.data(historyRole::content);
    if (content.canConvert<HistoryRowContent>())
        return historyRowKeys(content.value<HistoryRowContent>());
    return {};
}

HistoryRowModel::HistoryRowModel(QObject* parent) : QAbstractListModel(parent) {}

int HistoryRowModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has to report zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryRowContent& row = m_rows.at(index.row());
    switch (role) {
    case historyRole::content:
        return QVariant::fromValue(row);
    case historyRole::keys:
        return historyRowKeys(row);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title;
    default:
        return {};
    }
}

void HistoryRowModel::setRows(QList<HistoryRowContent> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void HistoryRowModel::appendRows(const QList<HistoryRowContent>& rows)
{
    if (rows.isEmpty())
        return;
    // The last index is inclusive: with 3 rows held and 2 added, rows 3 to 4 are announced. An
    // empty list would put the last index before the first, hence the return above.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(rows);
    endInsertRows();
}

void HistoryRowModel::setRow(int index, const HistoryRowContent& row)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows[index] = row;
    Q_EMIT dataChanged(this->index(index), this->index(index));
}

void HistoryRowModel::removeRowAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    beginRemoveRows({}, index, index);
    m_rows.removeAt(index);
    endRemoveRows();
}

int HistoryRowModel::indexOf(qint64 id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id)
            return int(i);
    return -1;
}

} // namespace qf
