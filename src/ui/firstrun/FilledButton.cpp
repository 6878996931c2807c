/*
 * Colours a push button through its palette once, while it is built, and draws a focus ring over
 * the stock painting whenever it repaints with the focus.
 */
#include "ui/firstrun/FilledButton.h"

#include <QPainter>

#include "ui/shell/Theme.h"

namespace qf {

FilledButton::FilledButton(const QString& key, QWidget* parent) : QPushButton(parent)
{
    setObjectName(key);
    setDefault(true);
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    const ThemeColors& colors = colorsOf(parent ? parent : this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, colors.primary);
    palette.setColor(QPalette::ButtonText, colors.onPrimary);
    setPalette(palette);
    setAutoFillBackground(true);
}

void FilledButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colorsOf(this).onPrimary, 2));
    painter.setBrush(Qt::NoBrush);
    // The ring sits 4 inside each edge: a 200 by 48 button gets a ring of 192 by 40.
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), radius::field, radius::field);
}

} // namespace qf
