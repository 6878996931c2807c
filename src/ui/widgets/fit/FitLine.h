#pragma once
// One row of controls across the full width it is given. It keeps to one line as long as it can:
// it shares the width among its children, swaps in the compact children when there are any, and
// shrinks the row's text step by step down to `minScale`; only when even that does not fit does it
// wrap. Every change is chosen during layout and carried out after it (queued), so a layout pass
// never changes the row's state and a width change never makes the layout oscillate. The text scale
// is the row's own font (its parent's, scaled), so children that set their own font size keep it.

#include <QList>
#include <QWidget>

#include "ui/widgets/fit/FitMath.h"
#include "ui/widgets/fit/NextTurn.h"

namespace qf {

class FitLine : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `children` and `compact` (empty when there are no compact children).
    // `gap` is the space between neighbours; `minScale` the smallest text scale (0.8 everywhere).
    explicit FitLine(const QList<QWidget*>& children, const QList<QWidget*>& compact = {}, double gap = 4,
                     double minScale = 0.8, QWidget* parent = nullptr);

    // Current text scale (1 at rest), whether the compact children show, whether the row stopped
    // at its floor still too wide, and whether a step waits for the next event-loop turn.
    double scale() const { return m_state.scale; }
    bool usesCompact() const { return m_state.useCompact; }
    bool gaveUp() const { return m_state.gaveUp; }
    bool pending() const { return m_turn.waiting(); }
    const fit::FitState& state() const { return m_state; }

    double gap() const { return m_gap; }
    // Changes the gap; asks for a new layout when it differs.
    void setGap(double gap);

    const QList<QWidget*>& normalChildren() const { return m_children; }
    const QList<QWidget*>& compactChildren() const { return m_compact; }

private:
    void measured(double available, double natural);
    void applyStep();
    void showChosen();
    void applyScale();

    QList<QWidget*> m_children;
    QList<QWidget*> m_compact;
    double m_gap;
    double m_minScale;
    fit::FitState m_state;
    fit::FitStep m_step;
    NextTurn m_turn{this, [this] { applyStep(); }};
    bool m_showingCompact = false;
};

} // namespace qf
