/*
 * Builds the verse number at the side of a block, with the edition's own reference in smaller type
 * below it when there is one. Sizes scale with the factor given at construction and are then
 * fixed, while colours are set each time the label is shown. Taps and context menu requests go to
 * the callbacks, if set.
 */
#include "ui/original/reading/OlVerseLabel.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/shell/Theme.h"

namespace qf {

OlVerseLabel::OlVerseLabel(const QString& label, const QString& own, const QString& ownKey, bool ownRtl, double d,
                           QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 4, 6, 2);
    column->setSpacing(0);
    auto* number = new QLabel(label, this);
    number->setTextFormat(Qt::PlainText);
    QFont bold = font();
    // Qt wants a pixel size above zero, so a tiny factor still gives 1; a factor of 1.5 gives
    // 22.5, rounded to 23.
    bold.setPixelSize(std::max(1, int(std::lround(15 * d))));
    bold.setWeight(QFont::Bold);
    number->setFont(bold);
    m_number = number;
    // Lets the mouse pass through the text, so press and release reach this widget and its
    // handlers.
    number->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(number);
    if (!own.isEmpty()) {
        auto* line = new QLabel(own, this);
        line->setObjectName(ownKey);
        line->setTextFormat(Qt::PlainText);
        line->setLayoutDirection(ownRtl ? Qt::RightToLeft : Qt::LeftToRight);
        QFont small = font();
        small.setPixelSize(std::max(1, int(std::lround(10.5 * d))));
        line->setFont(small);
        m_own = line;
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(line);
    }
    column->addStretch();
    // Taken after both lines are in the layout, so the hint covers them.
    setFixedSize(sizeHint());
}

void OlVerseLabel::showEvent(QShowEvent* event)
{
    // The colours of the theme the label is shown in (rows are made before they are placed).
    const ThemeColors& colours = colorsOf(this);
    QPalette palette = m_number->palette();
    palette.setColor(QPalette::WindowText, colours.primary);
    m_number->setPalette(palette);
    if (m_own) {
        palette.setColor(QPalette::WindowText, colours.onSurfaceVariant);
        m_own->setPalette(palette);
    }
    QWidget::showEvent(event);
}

void OlVerseLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release after dragging off the label is no tap, which lets the user back out of a press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) {
        event->accept();
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void OlVerseLabel::contextMenuEvent(QContextMenuEvent* event)
{
    if (onLongPress) {
        event->accept();
        onLongPress();
    }
}

} // namespace qf
