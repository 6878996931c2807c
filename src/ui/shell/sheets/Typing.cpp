/*
 * Answers from whichever widget has the focus at the moment of the call; nothing is remembered
 * between calls.
 */
#include "ui/shell/sheets/Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/shell/WindowRules.h"

namespace qf {

bool textBoxHasCursor()
{
    // Focus may sit on a child of a text field, so the search climbs through the parents. The
    // nearest field decides, and a read-only one ends the search with false.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(w))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return !plain->isReadOnly();
    }
    return false;
}

bool typingOnShortScreen(const QWidget* widget)
{
    // No on-screen keyboard takes room here: the whole window height counts.
    return textBoxHasCursor() && windowSizeOf(widget).height() < 260;
}

void hideKeyboard()
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

} // namespace qf
