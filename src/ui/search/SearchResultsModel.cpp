#include "ui/search/SearchResultsModel.h"

namespace qf {

SearchResultsModel::SearchResultsModel(QObject* parent) : QAbstractListModel(parent) {}

void SearchResultsModel::setRows(QList<SearchResultRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const SearchResultRow* SearchResultsModel::rowAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return nullptr;
    return &m_rows[index.row()];
}

QModelIndex SearchResultsModel::indexOfKey(const QString& key) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return index(int(i));
    }
    return {};
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    const SearchResultRow* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->text.isEmpty() ? row->title : row->title + QLatin1Char('\n') + row->text;
    case KeyRole:
        return row->key;
    case KindRole:
        return int(row->kind);
    default:
        return {};
    }
}

Qt::ItemFlags SearchResultsModel::flags(const QModelIndex& index) const
{
    const SearchResultRow* row = rowAt(index);
    if (!row)
        return Qt::NoItemFlags;
    if (row->kind == SearchResultRow::Kind::heading ||
        (row->kind == SearchResultRow::Kind::message && row->key != QLatin1String("search-more")))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace qf
