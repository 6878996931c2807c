/*
 * Stores headings and rows in one flat list and answers a view's questions about them by role. A
 * row handed over as a stub is replaced by its whole content the first time a role needs that
 * content; the identity role and the search by id read the stub alone, so they stay cheap in long
 * lists. While a maker is set, a parallel list of flags tells which rows are whole, and each
 * change to the items keeps it in step with them.
 */
#include "ui/history/rows/HistoryRowModel.h"

namespace qf {

// A plain row gives its title and perhaps its link. A full row puts one key for the right-hand
// column, chosen by what fills it, between the title and the date.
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
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant HistoryRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const HistoryListItem& item = m_items.at(index.row());
    if (item.isHeading()) {
        if (role == historyRole::heading || role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return item.heading;
        return {};
    }
    switch (role) {
    case historyRole::identity:
        // Read from the item and not through rowAt(), so that asking leaves a stub a stub; the
        // stub must already carry its id and current state.
        return QString(item.key + u'|' + QString::number(item.row.id) + u'|' + QString::number(int(item.row.current)));
    case historyRole::content:
    case historyRole::keys:
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
    // Only the roles that show the row make it.
    const HistoryRowContent& row = rowAt(index.row());
    switch (role) {
    case historyRole::content:
        return QVariant::fromValue(row);
    case historyRole::keys: {
        QStringList keys = historyRowKeys(row);
        if (!item.key.isEmpty())
            keys.prepend(item.key);
        return keys;
    }
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title;
    default:
        return {};
    }
}

const HistoryRowContent& HistoryRowModel::rowAt(int index) const
{
    HistoryListItem& item = m_items[index];
    if (m_make && !m_made[size_t(index)]) {
        // Flagged before the call, so that a maker asking the model for this same row gets the
        // stub back instead of being called without end. The maker must not add or remove items,
        // since `item` refers into the list.
        m_made[size_t(index)] = true;
        item.row = m_make(index);
    }
    return item.row;
}

Qt::ItemFlags HistoryRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_items.size() || m_items.at(index.row()).isHeading())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void HistoryRowModel::appendItems(const QList<HistoryListItem>& items)
{
    if (items.isEmpty())
        return;
    // The last index is inclusive: 3 items added to 10 are rows 10 to 12. An empty list would give
    // 10 to 9, hence the return above.
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    if (m_make)
        m_made.resize(size_t(m_items.size()), true);
    endInsertRows();
}

void HistoryRowModel::setRows(const QList<HistoryRowContent>& rows)
{
    QList<HistoryListItem> items;
    items.reserve(rows.size());
    for (const HistoryRowContent& row : rows)
        items.append({{}, row, {}});
    setItems(std::move(items));
}

void HistoryRowModel::setItems(QList<HistoryListItem> items)
{
    setItems(std::move(items), {});
}

void HistoryRowModel::setItems(QList<HistoryListItem> items, RowMaker make)
{
    beginResetModel();
    m_items = std::move(items);
    m_make = std::move(make);
    // Comes after both moves because it reads the new maker and the new item count; without a
    // maker the flags stay empty.
    m_made.assign(m_make ? size_t(m_items.size()) : 0, false);
    endResetModel();
}

void HistoryRowModel::appendRows(const QList<HistoryRowContent>& rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + rows.size() - 1));
    for (const HistoryRowContent& row : rows)
        m_items.append({{}, row, {}});
    // Appended rows are whole, so the maker is not called for them; the flags of earlier rows are
    // kept.
    if (m_make)
        m_made.resize(size_t(m_items.size()), true);
    endInsertRows();
}

void HistoryRowModel::setRow(int index, const HistoryRowContent& row)
{
    if (index < 0 || index >= m_items.size() || m_items.at(index).isHeading())
        return;
    m_items[index].row = row;
    // Otherwise the maker would overwrite this content at the next request.
    if (m_make)
        m_made[size_t(index)] = true;
    Q_EMIT dataChanged(this->index(index), this->index(index));
}

void HistoryRowModel::removeRowAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    beginRemoveRows({}, index, index);
    m_items.removeAt(index);
    // Later flags move up by one together with their items.
    if (m_make)
        m_made.erase(m_made.begin() + index);
    endRemoveRows();
}

// Searches from the top without making rows; with a repeated id the first one wins.
int HistoryRowModel::indexOf(qint64 id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (!m_items.at(i).isHeading() && m_items.at(i).row.id == id)
            return int(i);
    return -1;
}

} // namespace qf
