/*
 * Keeps the keyboard focus inside a sheet by walking Qt's focus chain, a ring through the window's
 * widgets, and passing over those that takesTab() refuses. The constructor notes the focus holder,
 * so it has to run before enter() moves the focus; leave() then hands it back.
 */
#include "ui/widgets/controls/SheetFocus.h"

#include <QApplication>

namespace qf {

namespace {

bool takesTab(const QWidget* sheet, const QWidget* widget)
{
    // Setting the focus on a widget with a focus proxy would land on the proxy instead, so such
    // widgets are passed over.
    return sheet->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

} // namespace

SheetFocus::SheetFocus() : m_before(QApplication::focusWidget()) {}

void SheetFocus::enter(QWidget* sheet, QWidget* first)
{
    if (!sheet)
        return;
    if (first && first->isVisible()) {
        first->setFocus(Qt::PopupFocusReason);
        return;
    }
    for (QWidget* w = sheet->nextInFocusChain(); w != sheet; w = w->nextInFocusChain())
        if (takesTab(sheet, w)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    // Nothing inside takes Tab, so the sheet itself gets the focus.
    sheet->setFocus(Qt::PopupFocusReason);
}

bool SheetFocus::step(QWidget* sheet, bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!from || !sheet->isAncestorOf(from))
        from = sheet;
    QWidget* candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != from && takesTab(sheet, candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != from);
    // A full round found no other control, so the focus stays where it was.
    return true;
}

void SheetFocus::leave(QWidget* sheet) const
{
    if (m_before && m_before != sheet && !sheet->isAncestorOf(m_before) && m_before->isVisible())
        m_before->setFocus(Qt::PopupFocusReason);
}

} // namespace qf
