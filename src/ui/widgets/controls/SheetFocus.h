#pragma once
// A sheet laid over the whole window on a scrim is modal: while it is open the keyboard belongs to
// it. Tab must not wander to the controls under the scrim, and once the sheet closes the focus goes
// back to what had it before, usually the button that opened it.

#include <QPointer>
#include <QWidget>

namespace qf {

class SheetFocus
{
public:
    // Remembers what has the focus now: make it as the sheet opens.
    SheetFocus();

    // Gives the focus to `first`, or else to the first control inside `sheet` that Tab reaches.
    static void enter(QWidget* sheet, QWidget* first = nullptr);
    // For the sheet's focusNextPrevChild: moves the focus to the next (or previous) control inside
    // `sheet`, round from the last to the first. Always true: the sheet keeps Tab.
    static bool step(QWidget* sheet, bool next);
    // Gives the focus back, unless what had it is gone, hidden or inside `sheet`.
    void leave(QWidget* sheet) const;

private:
    QPointer<QWidget> m_before;
};

} // namespace qf
