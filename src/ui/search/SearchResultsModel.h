#pragma once
// The search results list as a model: one row per SearchResultRow, replaced whole when a new
// answer arrives. The display role is the row's title and text; RowRole gives the row itself.

#include <QAbstractListModel>
#include <QList>

#include "ui/search/SearchResultRows.h"

namespace qf {

class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        KeyRole = Qt::UserRole + 1,
        KindRole,
    };

    explicit SearchResultsModel(QObject* parent = nullptr);

    void setRows(QList<SearchResultRow> rows);
    const QList<SearchResultRow>& rows() const { return m_rows; }
    // The row of a model index; null for an invalid index.
    const SearchResultRow* rowAt(const QModelIndex& index) const;
    // The index of the row with that key, or an invalid index.
    QModelIndex indexOfKey(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<SearchResultRow> m_rows;
};

} // namespace qf
