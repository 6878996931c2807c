/*
 * Shares a row's width among its children and, when they are too wide, adapts one step at a time.
 * A placing pass reports its width and natural width to measured(), which chooses a step and
 * queues it. applyStep() then changes the state, swaps the children, sets the font and activates
 * the layout, whose new measurement may queue the next step. The chain ends when no step is called
 * for. m_step holds the one waiting step, and later measurements do not replace it.
 */
#include "ui/widgets/fit/FitLine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QWidgetItem>

#include "ui/widgets/fit/ItemListLayout.h"

namespace qf {

namespace {

// Measures, shares out, wraps and places the chosen children; reports every measurement.
class ShareRowLayout : public ItemListLayout
{
public:
    using Measured = std::function<void(double available, double natural)>;

    ShareRowLayout(QWidget* parent, double gap, Measured onMeasured)
        : ItemListLayout(parent), m_gap(gap), m_onMeasured(std::move(onMeasured))
    {
    }

    void setGap(double gap)
    {
        if (gap == m_gap)
            return;
        m_gap = gap;
        invalidate();
    }

    // Width the row reports to its parent: the natural width at rest, so shrinking never changes
    // what the parent offers it.
    void setRestNatural(std::optional<double> natural) { m_restNatural = natural; }
    double naturalNow() const { return fit::rowNatural(maxWidths(), m_gap); }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // Reports the stored rest width while the row is shrunk or compact; with none stored, the
    // width of the present items counts.
    QSize sizeHint() const override
    {
        const double natural = m_restNatural.value_or(naturalNow());
        int height = 0;
        for (QLayoutItem* item : items())
            height = std::max(height, item->widget()->sizeHint().height());
        return {static_cast<int>(std::ceil(natural)), height};
    }
    // A minimum width of 0 lets the parent make the row narrower than its natural width, which is
    // what sets the steps going.
    QSize minimumSize() const override
    {
        int height = 0;
        for (QLayoutItem* item : items())
            height = std::max(height, item->widget()->minimumSizeHint().height());
        return {0, height};
    }

protected:
    // Uses the same plan and line heights as place(), so both agree on the height, but reports no
    // measurement.
    int measureHeight(int width) const override
    {
        const fit::SharePlan plan = fit::shareRow(maxWidths(), m_gap, width);
        const QList<double> heights = lineHeights(plan);
        double total = 0;
        for (double h : heights)
            total += h;
        return static_cast<int>(std::ceil(total));
    }

    void place(const QRect& rect) override
    {
        const double available = rect.width();
        const QList<double> maxes = maxWidths();
        // Reporting here is harmless to the loop below: the callback only queues a step, so the
        // items and their widths stay the same for this pass.
        m_onMeasured(available, fit::rowNatural(maxes, m_gap));

        const fit::SharePlan plan = fit::shareRow(maxes, m_gap, available);
        const QList<double> heights = lineHeights(plan);
        const bool rtl = rightToLeft();
        const QList<QLayoutItem*>& all = items();
        double y = rect.y();
        qsizetype i = 0;
        for (int line = 0; line < plan.lines(); ++line) {
            double x = 0;
            for (; i < all.size() && plan.lineOf[i] == line; ++i) {
                QWidget* w = all[i]->widget();
                const double width = plan.widths[i];
                const double h = std::min(childHeight(w, width), heights[line]);
                // Right to left mirrors the offset: in a row at 10 that is 300 wide, a first child
                // 80 wide starts at 10 + 300 - 0 - 80 = 230.
                const double left = rtl ? rect.x() + available - x - width : rect.x() + x;
                const double top = y + (heights[line] - h) / 2;
                w->setGeometry(QRectF(left, top, width, h).toRect());
                // Steps by the plan's gap, which may be narrower than m_gap.
                x += width + plan.gap;
            }
            y += heights[line];
        }
    }

private:
    QList<double> maxWidths() const
    {
        QList<double> out;
        out.reserve(items().size());
        for (QLayoutItem* item : items()) {
            QWidget* w = item->widget();
            out.append(std::min(w->sizeHint().width(), w->maximumWidth()));
        }
        return out;
    }
    // The width is rounded to whole pixels before asking, since a child whose text wraps can need
    // more height when narrower.
    static double childHeight(QWidget* w, double width)
    {
        if (w->hasHeightForWidth())
            return w->heightForWidth(static_cast<int>(std::round(width)));
        return w->sizeHint().height();
    }
    QList<double> lineHeights(const fit::SharePlan& plan) const
    {
        QList<double> heights(plan.lines(), 0.0);
        const QList<QLayoutItem*>& all = items();
        for (qsizetype i = 0; i < all.size(); ++i)
            heights[plan.lineOf[i]] = std::max(heights[plan.lineOf[i]], childHeight(all[i]->widget(), plan.widths[i]));
        return heights;
    }

    double m_gap;
    Measured m_onMeasured;
    std::optional<double> m_restNatural;
};

ShareRowLayout* shareRowOf(QWidget* w)
{
    return static_cast<ShareRowLayout*>(w->layout());
}

} // namespace

FitLine::FitLine(const QList<QWidget*>& children, const QList<QWidget*>& compact, double gap, double minScale,
                 QWidget* parent)
    : QWidget(parent), m_children(children), m_compact(compact), m_gap(gap), m_minScale(minScale)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    new ShareRowLayout(this, gap, [this](double available, double natural) { measured(available, natural); });
    for (QWidget* w : m_children)
        w->setParent(this);
    // Both sets are parented here, but only the normal children enter the layout; the compact ones
    // wait hidden until showChosen() swaps them in.
    for (QWidget* w : m_compact) {
        w->setParent(this);
        w->hide();
    }
    for (QWidget* w : m_children)
        layout()->addWidget(w);
}

void FitLine::setGap(double gap)
{
    m_gap = gap;
    shareRowOf(this)->setGap(gap);
}

// Runs inside a layout pass. measureFit() records the width even while a step is waiting; only the
// step it returns is dropped then.
void FitLine::measured(double available, double natural)
{
    const fit::FitStep step = fit::measureFit(m_state, available, natural, !m_compact.isEmpty(), m_minScale);
    if (step.kind == fit::FitStep::Kind::None || m_turn.waiting())
        return;
    m_step = step;
    // After this pass: the state changes only between layouts.
    m_turn.ask();
}

void FitLine::applyStep()
{
    const fit::FitState before = m_state;
    fit::applyFitStep(m_state, m_step);
    // Giving up and resuming change neither scale nor children, so they need no new layout.
    if (m_state.scale == before.scale && m_state.useCompact == before.useCompact)
        return;
    // The width the parent sees stays that of the normal children at full size.
    auto* row = shareRowOf(this);
    // Must come before showChosen() and applyScale(): only now do the items still have their
    // full-size widths. Later steps keep this figure, and a reset clears it below.
    if (before.scale == 1 && !before.useCompact && !m_showingCompact)
        row->setRestNatural(row->naturalNow());
    if (m_state.scale == 1 && !m_state.useCompact)
        row->setRestNatural(std::nullopt);
    showChosen();
    applyScale();
    // Needed because setRestNatural() does not invalidate the layout itself.
    row->invalidate();
    // Measure the new state in this same turn; the parent learns of the new height as usual.
    row->activate();
    updateGeometry();
}

// Does nothing when the wanted set already shows, so a step that only shrinks leaves the items in
// place. An empty compact set is never swapped in.
void FitLine::showChosen()
{
    const bool wantCompact = m_state.useCompact && !m_compact.isEmpty();
    if (wantCompact == m_showingCompact)
        return;
    auto* row = shareRowOf(this);
    const QList<QWidget*>& out = wantCompact ? m_children : m_compact;
    const QList<QWidget*>& in = wantCompact ? m_compact : m_children;
    for (QWidget* w : out) {
        row->removeWidget(w);
        w->hide();
    }
    for (QWidget* w : in) {
        row->addWidget(w);
        w->show();
    }
    m_showingCompact = wantCompact;
}

void FitLine::applyScale()
{
    if (m_state.scale == 1) {
        // A default QFont has no attributes set, so the row takes its parent's font again.
        setFont(QFont());
        return;
    }
    // Scales the parent's font, not the row's own, because state.scale is the total and not a
    // factor on the last step. From 10pt, 0.9 gives 9 and a following 0.85 gives 8.5, not 7.65.
    QFont base = parentWidget() ? parentWidget()->font() : QApplication::font(this);
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead and
    // held to at least 1.
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * m_state.scale);
    else
        base.setPixelSize(std::max(1, static_cast<int>(std::lround(base.pixelSize() * m_state.scale))));
    setFont(base);
}

} // namespace qf
