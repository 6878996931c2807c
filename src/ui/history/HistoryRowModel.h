#pragma once
// A list model of prepared history rows, for lists that show nothing but history rows (the
// history tab, the jump list, test windows). Rows are replaced, appended or changed in place; the
// content role holds each row's HistoryRowContent and the key role its element keys.

#include <QAbstractListModel>
#include <QList>

#include "ui/history/HistoryRow.h"

namespace qf {

// The roles a model of history rows answers (any model may answer them).
namespace historyRole {
inline constexpr int content = Qt::UserRole + 40; // HistoryRowContent
inline constexpr int keys = Qt::UserRole + 41;    // QStringList: the element keys the row shows
} // namespace historyRole

// The element keys a row with that content shows.
QStringList historyRowKeys(const HistoryRowContent& row);
// The element keys of a row of any model: its key role, else the keys of its content role; the one
// accessor tests read rows' keys through.
QStringList historyRowKeysAt(const QModelIndex& index);

class HistoryRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit HistoryRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setRows(QList<HistoryRowContent> rows);
    void appendRows(const QList<HistoryRowContent>& rows);
    // Changes one row in place (selection, current); nothing for an index out of range.
    void setRow(int index, const HistoryRowContent& row);
    void removeRowAt(int index);
    const QList<HistoryRowContent>& rows() const { return m_rows; }
    // The row index of a line id; -1 when absent.
    int indexOf(qint64 id) const;

private:
    QList<HistoryRowContent> m_rows;
};

} // namespace qf
