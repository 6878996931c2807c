#pragma once
// Paints the rows of the search results list and measures them at the list's width: verse rows as
// one paragraph (bold reference, then the verse with its hits marked), headers, the count line and
// the text buttons. Heights are kept per row and width until the rows change.

#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "ui/search/HitMarks.h"

class QAbstractItemView;

namespace qf {

class SearchResultsModel;
struct SearchResultRow;

class SearchRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SearchRowDelegate(SearchResultsModel& model, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Forgets the measured heights (new rows, new width or font).
    void forget() { m_heights.clear(); }

    // The laid-out paragraph of a row at a text width; its lines start at y 0.
    void layoutRow(QTextLayout& layout, const SearchResultRow& row, const QFont& font, const QPalette& palette,
                   qreal width) const;

    // Where a verse row's end (the verse-page button or the tick box) lies in the row; empty for
    // other rows.
    QRect rowEndRect(const SearchResultRow& row, const QRect& rowRect) const;

private:
    void paintNotedMark(QPainter* painter, const QTextLayout& layout, const SearchResultRow& row, const QPointF& origin,
                        const QPalette& palette) const;
    void paintRowEnd(QPainter* painter, const SearchResultRow& row, const QRect& end, const QPalette& palette) const;

    SearchResultsModel& m_model;
    QAbstractItemView& m_view;
    mutable QHash<qint64, int> m_heights; // row * 100000 + width
};

} // namespace qf
