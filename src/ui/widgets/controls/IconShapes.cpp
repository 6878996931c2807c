#include "ui/widgets/controls/IconShapes.h"

#include <QPainter>

namespace qf {

void drawSideArrow(QPainter& p, bool right)
{
    const double s = right ? -1 : 1;
    const double x = right ? 19 : 5;
    p.drawLine(QPointF(x, 12), QPointF(x + s * 14, 12));
    p.drawLine(QPointF(x, 12), QPointF(x + s * 6, 6));
    p.drawLine(QPointF(x, 12), QPointF(x + s * 6, 18));
}

void drawPlus(QPainter& p)
{
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

std::pair<QPainterPath, QPainterPath> openBookPages(double top)
{
    QPainterPath left;
    left.moveTo(12, top);
    left.cubicTo(9, top - 1.5, 5.5, top - 1.5, 3, top - 0.5);
    left.lineTo(3, 18.5);
    left.cubicTo(5.5, 17.5, 9, 17.5, 12, 19);
    QPainterPath right;
    right.moveTo(12, top);
    right.cubicTo(15, top - 1.5, 18.5, top - 1.5, 21, top - 0.5);
    right.lineTo(21, 18.5);
    right.cubicTo(18.5, 17.5, 15, 17.5, 12, 19);
    return {left, right};
}

void drawFigure(QPainter& p, const QPainterPath& path, bool filled)
{
    if (filled)
        p.fillPath(path, p.pen().color());
    else
        p.drawPath(path);
}

} // namespace qf
