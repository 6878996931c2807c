/*
 * Keeps the full text apart from the shown one, so each new width is cut from the whole and a
 * widened label gets its words back.
 */
#include "ui/notes/CutLabel.h"

#include <algorithm>

#include <QResizeEvent>

#include "ui/widgets/fit/TextFit.h"

namespace qf {

CutLabel::CutLabel(const QString& text, int maxLines, QWidget* parent) : QLabel(parent), m_maxLines(maxLines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(1);
    setFullText(text);
}

void CutLabel::setFullText(const QString& text)
{
    m_full = text;
    setAccessibleName(text);
    // A width of 0 or 1 says nothing useful, so 400 serves until a resize brings the real one.
    cut(width() > 1 ? width() : 400);
}

void CutLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // New text can change the height; reacting to the width alone keeps that from cutting again.
    if (event->size().width() != event->oldSize().width())
        cut(event->size().width());
}

void CutLabel::cut(int width)
{
    const QString shown = fit::elidedLines(m_full, font(), std::max(1, width), m_maxLines).join(u'\n');
    if (shown != text())
        setText(shown);
}

} // namespace qf
