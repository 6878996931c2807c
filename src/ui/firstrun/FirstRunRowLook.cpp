/*
 * Gives both kinds of language row the same button settings and draws their shared fill and focus
 * ring, with the caller's painter.
 */
#include "ui/firstrun/FirstRunRowLook.h"

#include <QAbstractButton>
#include <QPainter>

#include "ui/firstrun/FirstRunLine.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"

namespace qf {

void setUpFirstRunRow(QAbstractButton* row, const QString& name, const QString& code)
{
    row->setText(name);
    row->setCheckable(true);
    row->setCursor(Qt::PointingHandCursor);
    // Repaints the row as the pointer enters or leaves, which the rows' underMouse() fill depends
    // on.
    row->setAttribute(Qt::WA_Hover);
    followParentFont(row, 1.25);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSpoken(row, name, code);
}

void fillFirstRunRow(QPainter& painter, const QWidget* row, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(row->rect().adjusted(0, 2, 0, -2), radius::box, radius::box);
}

void ringFirstRunRow(QPainter& painter, const QWidget* row)
{
    painter.setPen(QPen(colorsOf(row).primary, 2));
    painter.setBrush(Qt::NoBrush);
    // One further in than the fill, so the outer edge of the 2 wide pen meets the fill's edge.
    painter.drawRoundedRect(QRectF(row->rect()).adjusted(1, 3, -1, -3), radius::box, radius::box);
}

} // namespace qf
