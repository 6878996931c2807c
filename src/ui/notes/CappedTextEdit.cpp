/*
 * Every text change runs keepCap() and then fitHeight(), so the length, the counter and the height
 * follow typing, pasting and setPlainText() alike. Lengths are in UTF-16 units, so a character
 * outside the basic plane counts as two. The cut is itself a text change, and m_cutting keeps it
 * from starting another.
 */
#include "ui/notes/CappedTextEdit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

CappedTextEdit::CappedTextEdit(int cap, int leastLines, int mostLines, QWidget* parent)
    : QPlainTextEdit(parent), m_cap(cap), m_least(leastLines), m_most(mostLines), m_counter(new QLabel(parent))
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette muted = m_counter->palette();
    muted.setColor(QPalette::WindowText, colorsOf(parent).onSurfaceVariant);
    m_counter->setPalette(muted);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        keepCap();
        fitHeight();
    });
    // No textChanged has come for the empty field yet, so the counter and height get their first
    // values here.
    keepCap();
    fitHeight();
}

void CappedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        Q_EMIT submitted();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CappedTextEdit::keepCap()
{
    // removeSelectedText() below emits textChanged and comes back here; the outer call writes the
    // counter once the cut is done.
    if (m_cutting)
        return;
    const QString all = toPlainText();
    if (all.size() > m_cap) {
        // Cut what just went in, just before the caret, so the text already there stays whole.
        m_cutting = true;
        QTextCursor cursor = textCursor();
        const int over = int(all.size()) - m_cap;
        int end = cursor.position();
        // With a cap of 10, 12 units and the caret at 7, units 5 and 6 go. With the caret at 1 too
        // little stands before it, so the tail from 10 to 12 goes instead.
        int start = std::max(0, end - over);
        if (end - start < over) {
            start = m_cap;
            end = int(all.size());
        }
        // Never split a surrogate pair.
        if (start > 0 && all.at(start - 1).isHighSurrogate() && start < all.size() && all.at(start).isLowSurrogate())
            --start;
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
        m_cutting = false;
    }
    m_counter->setText(u"%1/%2"_s.arg(toPlainText().size()).arg(m_cap));
}

void CappedTextEdit::fitHeight()
{
    // With limits 3 and 8, an empty field is three lines tall and one of twenty lines stays at
    // eight and scrolls.
    const int lines = std::clamp(int(document()->lineCount()), m_least, m_most);
    const QFontMetrics metrics(font());
    const int margins =
        int(document()->documentMargin() * 2) + frameWidth() * 2 + contentsMargins().top() + contentsMargins().bottom();
    setFixedHeight(lines * metrics.lineSpacing() + margins);
}

} // namespace qf
