/*
 * Lays chips out in at most two rows and ends the second with a chip standing for those left out.
 * A placing pass only sets geometry: it reports a changed hidden count through one callback and
 * asks for a visibility update through the other. The count is taken up on a later event-loop
 * turn, where the more chip is rebuilt, the layout run again and visibility matched to it. The
 * layout depends on the more chip being its last item.
 */
#include "ui/widgets/fit/CappedRows.h"

#include <algorithm>
#include <cmath>

#include <QLayout>
#include <QPointer>
#include <QTimer>

#include "ui/widgets/fit/FitMath.h"
#include "ui/widgets/fit/ItemListLayout.h"

namespace qf {

namespace {

// Plans the chips into two rows, places what fits and reports how many were left out. A child that
// stands in no row gets an empty geometry at once (so it is not drawn) and is hidden after the pass.
class CappedWrapLayout : public ItemListLayout
{
public:
    using Told = std::function<void(int)>;
    using Placed = std::function<void()>;

    CappedWrapLayout(QWidget* parent, Told told, Placed placed)
        : ItemListLayout(parent), m_told(std::move(told)), m_placed(std::move(placed))
    {
    }

    // Takes the count the present more chip was built for. A new value needs another pass, because
    // placing compares it with the count found before it lets that chip show.
    void setSaid(int said)
    {
        if (said == m_said)
            return;
        m_said = said;
        invalidate();
    }
    // Answers from the last placing pass by item position; a widget that is not in the layout, or
    // a position no pass has covered yet, counts as not shown.
    bool shown(const QWidget* w) const
    {
        const QList<QLayoutItem*>& all = items();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i]->widget() == w)
                return m_shown.value(i, false);
        return false;
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override
    {
        double width = 0;
        int height = 0;
        for (QLayoutItem* item : items()) {
            const QSize s = item->widget()->sizeHint();
            width += s.width() + fit::kChipSpacing;
            height = std::max(height, s.height());
        }
        return {static_cast<int>(std::ceil(width)), height};
    }
    QSize minimumSize() const override
    {
        int width = 0;
        for (QLayoutItem* item : items())
            width = std::max(width, item->widget()->minimumSizeHint().width());
        return {width, 0};
    }

protected:
    int measureHeight(int width) const override
    {
        return static_cast<int>(std::ceil(run(QRect(0, 0, width, 0), false)));
    }
    void place(const QRect& rect) override { run(rect, true); }

private:
    // Measuring and placing share this code so that the promised height matches the rows drawn.
    // Only with `placing` does it set geometry, update m_shown and call back.
    double run(const QRect& rect, bool placing) const
    {
        const QList<QLayoutItem*>& all = items();
        if (all.isEmpty())
            return 0;
        const double maxWidth = rect.width();
        QList<QSizeF> sizes;
        QList<double> widths;
        sizes.reserve(all.size());
        widths.reserve(all.size());
        for (QLayoutItem* item : all) {
            const QSize s = item->widget()->sizeHint();
            // A chip wider than the row is cut to the row's width, so it can still stand in a row
            // by itself.
            const QSizeF size(std::min<double>(s.width(), maxWidth), s.height());
            sizes.append(size);
            widths.append(size.width());
        }
        const QList<QList<int>> rows = fit::cappedPlan(widths, maxWidth);
        const bool rtl = rightToLeft();

        QList<bool> inRow(all.size(), false);
        double y = 0;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            double rowHeight = 0;
            for (int i : rows[r])
                rowHeight = std::max(rowHeight, sizes[i].height());
            if (placing) {
                double x = 0;
                for (int i : rows[r]) {
                    // Right to left mirrors the offset: in a width of 200, a chip 50 wide at
                    // offset 54 starts at 200 - 54 - 50 = 96.
                    const double left = rtl ? maxWidth - x - sizes[i].width() : x;
                    const QPointF at(rect.x() + left, rect.y() + y + (rowHeight - sizes[i].height()) / 2);
                    all[i]->widget()->setGeometry(QRectF(at, sizes[i]).toRect());
                    inRow[i] = true;
                    x += sizes[i].width() + fit::kChipSpacing;
                }
            }
            y += rowHeight + (r + 1 < rows.size() ? fit::kChipRunSpacing : 0);
        }
        if (placing) {
            // Counts down from all chips except the more chip: with 10 chips and 7 of them in
            // rows, 3 are hidden.
            const auto moreIndex = all.size() - 1;
            int hidden = static_cast<int>(moreIndex);
            for (qsizetype i = 0; i < moreIndex; ++i)
                if (inRow[i])
                    --hidden;
            // The plan may give the more chip a place while it still carries an old number. It
            // stays out of sight until it has been rebuilt for this very count.
            inRow[moreIndex] = hidden > 0 && hidden == m_said;
            for (qsizetype i = 0; i < all.size(); ++i)
                if (!inRow[i])
                    all[i]->widget()->setGeometry(QRect(rect.topLeft(), QSize(0, 0)));
            m_shown = inRow;
            if (hidden != m_said)
                m_told(hidden);
            m_placed();
        }
        return y;
    }

    Told m_told;
    Placed m_placed;
    int m_said = 0;
    mutable QList<bool> m_shown;
};

CappedWrapLayout* wrapOf(const QWidget* w)
{
    return static_cast<CappedWrapLayout*>(w->layout());
}

} // namespace

CappedRows::CappedRows(const QList<QWidget*>& chips, MoreBuilder more, QWidget* parent)
    : QWidget(parent), m_chips(chips), m_build(std::move(more))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The layout must exist before the chips are added, and the more chip is built after them so
    // that it comes last.
    new CappedWrapLayout(
        this, [this](int count) { told(count); }, [this] { m_sync.ask(); });
    for (QWidget* chip : m_chips) {
        chip->setParent(this);
        layout()->addWidget(chip);
    }
    rebuildMore();
}

bool CappedRows::isShown(const QWidget* child) const
{
    return wrapOf(this)->shown(child);
}

void CappedRows::told(int count)
{
    if (count == m_hidden)
        return;
    // Queued because rebuilding adds and removes layout items, which must not happen during the
    // pass that reports. Several passes may queue the same count, hence the second check. With
    // `this` as context, the call is dropped if the widget is gone.
    QTimer::singleShot(0, this, [this, count] {
        if (m_hidden == count)
            return;
        m_hidden = count;
        rebuildMore();
        // Place the rebuilt chip in this same turn.
        layout()->activate();
        syncVisibility();
    });
}

// The old chip leaves the layout before the new one is appended, so there is one more chip and it
// is again the last item. Deletion is deferred to the event loop.
void CappedRows::rebuildMore()
{
    auto* wrap = wrapOf(this);
    if (m_more) {
        wrap->removeWidget(m_more);
        m_more->hide();
        m_more->deleteLater();
    }
    m_more = m_build(m_hidden, this);
    m_more->setParent(this);
    wrap->addWidget(m_more);
    wrap->setSaid(m_hidden);
}

void CappedRows::syncVisibility()
{
    auto* wrap = wrapOf(this);
    for (QWidget* chip : m_chips)
        chip->setVisible(wrap->shown(chip));
    m_more->setVisible(wrap->shown(m_more));
}

} // namespace qf
