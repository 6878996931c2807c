/*
 * Draws the bookmark icons as line shapes: `bookmarkIcon` hands `lineIcon` the colour, the size
 * and a drawing callback, so `draw` works in fixed coordinates and sets neither pen nor scale.
 */
#include "ui/reader/bookmarks/BookmarkIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

void draw(QPainter& p, BookmarkIcon icon)
{
    switch (icon) {
    case BookmarkIcon::Add:
        drawPlus(p);
        break;
    case BookmarkIcon::List: {
        // Two bookmarks, one behind the other.
        QPainterPath front;
        front.moveTo(8, 7);
        front.lineTo(17, 7);
        front.lineTo(17, 21);
        front.lineTo(12.5, 17.5);
        front.lineTo(8, 21);
        front.closeSubpath();
        p.drawPath(front);
        // Only the top and right edges of the rear bookmark are drawn, clear of the front one, so
        // no line of it crosses the front shape.
        p.drawLine(QPointF(11, 3.5), QPointF(20, 3.5));
        p.drawLine(QPointF(20, 3.5), QPointF(20, 17));
        break;
    }
    case BookmarkIcon::Rename: {
        QPainterPath pen;
        pen.moveTo(5, 19);
        pen.lineTo(5.8, 15.2);
        pen.lineTo(15.5, 5.5);
        pen.lineTo(18.5, 8.5);
        pen.lineTo(8.8, 18.2);
        pen.closeSubpath();
        p.drawPath(pen);
        // Parallel to the pen's upper end and 2 units in on each axis, this line marks that end
        // off from the shaft.
        p.drawLine(QPointF(13.5, 7.5), QPointF(16.5, 10.5));
        break;
    }
    case BookmarkIcon::Delete:
        drawBinLid(p);
        p.drawRoundedRect(QRectF(6.5, 6.5, 11, 13.5), 1.5, 1.5);
        p.drawLine(QPointF(10, 10), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 10), QPointF(14, 16.5));
        break;
    }
}

} // namespace

QIcon bookmarkIcon(BookmarkIcon icon, const QColor& color, int size)
{
    return lineIcon(color, size, [icon](QPainter& p) { draw(p, icon); });
}

} // namespace qf
