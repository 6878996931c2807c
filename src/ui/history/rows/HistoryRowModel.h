#pragma once
// A list model of prepared history rows and day headings, for lists that show nothing else (the
// history tab, the jump list, test windows). Items are replaced, appended or changed in place; the
// content role holds each row's HistoryRowContent, the heading role a heading's text and the key
// role a row's element keys. Long lists may hand over rows that are only stubs, each made whole
// when it is first asked for.

#include <functional>
#include <vector>

#include <QAbstractListModel>
#include <QList>

#include "ui/history/rows/HistoryRow.h"

namespace qf {

// The roles a model of history rows answers (any model may answer them).
namespace historyRole {
inline constexpr int content = Qt::UserRole + 40; // HistoryRowContent
inline constexpr int keys = Qt::UserRole + 41;    // QStringList: the element keys the row shows
inline constexpr int heading = Qt::UserRole + 42; // QString: a day heading's text (no content)
// QString: who the row is and how it stands, without making the row (the same text, the same
// height at a width); empty for headings.
inline constexpr int identity = Qt::UserRole + 43;
} // namespace historyRole

// One item of a history list: a day heading, or a row with an optional key of its own (put first
// among its element keys).
struct HistoryListItem
{
    QString heading; // not empty: a heading
    HistoryRowContent row;
    QString key;

    bool isHeading() const { return !heading.isEmpty(); }
};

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
    // Headings can be neither chosen nor reached with the arrow keys.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRows(const QList<HistoryRowContent>& rows);
    void setItems(QList<HistoryListItem> items);
    // Items whose rows are stubs (the id and whatever the caller sets): `make(index)` gives the
    // whole row of the item at that index when the row is first asked for.
    using RowMaker = std::function<HistoryRowContent(int index)>;
    void setItems(QList<HistoryListItem> items, RowMaker make);
    const QList<HistoryListItem>& items() const { return m_items; }
    void appendRows(const QList<HistoryRowContent>& rows);
    void appendItems(const QList<HistoryListItem>& items);
    // Changes one row in place (selection, current); nothing for an index out of range.
    void setRow(int index, const HistoryRowContent& row);
    void removeRowAt(int index);
    // The index of the row of a line id; -1 when absent.
    int indexOf(qint64 id) const;

private:
    const HistoryRowContent& rowAt(int index) const;

    mutable QList<HistoryListItem> m_items;
    RowMaker m_make;
    mutable std::vector<bool> m_made; // with a maker: which rows are whole
};

} // namespace qf
