#pragma once
// Paints history rows from their prepared content (historyRole::content) and day headings
// (historyRole::heading) and measures them at the
// list's width through planHistoryRow. The link button is painted as an icon; the list puts a real
// button over the hovered or focused row (HistoryRowView). First words are asked for as rows are
// painted, and the list repaints when they come.

#include <utility>

#include <QDateTime>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "ui/history/HistoryLookups.h"
#include "ui/history/rows/HistoryRowPlan.h"

class QAbstractItemView;

namespace qf {

struct HistoryRowContent;

// Lines of a row's text, one under the other from the rectangle's top; right-to-left lines keep
// to the start edge, and all of them to the end edge with `rtl`.
void drawHistoryLines(QPainter* painter, const QStringList& lines, const QRectF& rect, const QFont& font, bool rtl);

class HistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Dates count from the lookups' clock now; the delegate belongs to the view.
    HistoryRowDelegate(HistoryLookups lookups, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The plan of a row at a width, in the view's fonts.
    HistoryRowPlan planFor(const HistoryRowContent& row, int width) const;
    // The fonts of a row (its languages' families) in the view's font at the interface's scale.
    HistoryRowFonts fontsFor(const HistoryRowContent& row) const;
    // Forgets measured heights and the date samples (new day, font or scale).
    void forget();
    // For long lists: a row counts as a one-line row until measure() has measured it, so that
    // laying out the list measures nothing (HistoryRowView measures the rows near the view).
    void setEstimating(bool on) { m_estimating = on; }
    bool estimating() const { return m_estimating; }
    // Measures the row at the view's width; true when its height differs from the one the view
    // was given for it.
    bool measure(const QModelIndex& index) const;
    // Whether the row's height is measured (always, without estimating).
    bool measured(const QModelIndex& index) const;
    // Rows look otherwise now (the width or what they show changed): every row counts as
    // unmeasured again. Rows are known by their identity role, so new items alone change nothing.
    void forgetMeasured() { m_exact.clear(); }
    // The row being dragged sideways and how far; an invalid index: none.
    void setSwipe(const QPersistentModelIndex& row, int dx)
    {
        m_swipeRow = row;
        m_swipeDx = dx;
    }

private:
    QFont headingFont() const;
    int rowHeight(const HistoryRowContent& row, int width) const;
    int oneLineHeight(int width) const;
    void paintRightColumn(QPainter* painter, const HistoryRowContent& row, const HistoryRowPlan& plan,
                          const HistoryRowFonts& fonts, const QColor& color) const;

    HistoryLookups m_lookups;
    QAbstractItemView& m_view;
    HistoryDateSamples m_samples;
    mutable QHash<QString, int> m_heights;
    mutable QHash<QString, qreal> m_sampleWidths;
    QPersistentModelIndex m_swipeRow;
    int m_swipeDx = 0;
    bool m_estimating = false;
    mutable QHash<QString, int> m_exact;          // while estimating: measured heights by row identity
    mutable std::pair<int, int> m_oneLine{-1, 0}; // a one-line row's height at a width
};

} // namespace qf
