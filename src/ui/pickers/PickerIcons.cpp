/*
 * Draws the picker's icons as strokes on a 24 by 24 grid. pickerIcon hands the drawing to lineIcon
 * together with the colour and size, so the figures set neither pen nor scale themselves.
 */
#include "ui/pickers/PickerIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// Every figure is drawn on a 24 by 24 grid.
void draw(QPainter& p, PickerIcon icon)
{
    switch (icon) {
    case PickerIcon::Back: {
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        QPainterPath head;
        head.moveTo(11, 6);
        head.lineTo(5, 12);
        head.lineTo(11, 18);
        p.drawPath(head);
        break;
    }
    case PickerIcon::Tiles:
        // Corners at 4 and 13.5 with a side of 6.5 leave a gap of 3 between the tiles and a margin
        // of 4 around them.
        for (const double x : {4.0, 13.5})
            for (const double y : {4.0, 13.5})
                p.drawRoundedRect(QRectF(x, y, 6.5, 6.5), 1.2, 1.2);
        break;
    case PickerIcon::List:
        for (const double y : {6.0, 12.0, 18.0}) {
            p.drawPoint(QPointF(4.5, y));
            p.drawLine(QPointF(8.5, y), QPointF(20, y));
        }
        break;
    case PickerIcon::Download: {
        p.drawLine(QPointF(12, 4), QPointF(12, 15));
        QPainterPath head;
        head.moveTo(7, 10.5);
        head.lineTo(12, 15.5);
        head.lineTo(17, 10.5);
        p.drawPath(head);
        p.drawLine(QPointF(5, 19.5), QPointF(19, 19.5));
        break;
    }
    }
}

} // namespace

QIcon pickerIcon(PickerIcon icon, const QColor& color, int size)
{
    // The icon is captured by value, so the function does not depend on this call's parameter.
    return lineIcon(color, size, [icon](QPainter& painter) { draw(painter, icon); });
}

} // namespace qf
