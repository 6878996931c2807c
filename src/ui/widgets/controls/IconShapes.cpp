/*
 * Draws shared figures with the painter's current pen, in a 24-unit square centred on (12, 12).
 * The info and help signs build on drawRound, and figures that can be solid or outlined take the
 * fill from the pen's colour.
 */
#include "ui/widgets/controls/IconShapes.h"

#include <QPainter>

namespace qf {

void drawSideArrow(QPainter& p, bool right)
{
    // s leads from the tip back along the shaft: the left arrow runs from 5 to 5 + 14 = 19, the
    // right one from 19 to 19 - 14 = 5.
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

void drawCross(QPainter& p)
{
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawRound(QPainter& p, bool filled)
{
    if (filled) {
        QPainterPath disc;
        disc.addEllipse(QPointF(12, 12), 9, 9);
        // The disc must be filled before the pen turns white. The white pen stays on the painter
        // after the return, which is how drawInfoSign's strokes show on the disc.
        p.fillPath(disc, p.pen().color());
        QPen pen = p.pen();
        pen.setColor(Qt::white);
        p.setPen(pen);
    } else {
        p.drawEllipse(QPointF(12, 12), 9, 9);
    }
}

void drawInfoSign(QPainter& p, bool filled)
{
    drawRound(p, filled);
    p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    p.drawPoint(QPointF(12, 7.8));
}

void drawHelpSign(QPainter& p)
{
    drawRound(p);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // starts at its lowest point, (12, 12.5), where the stem begins, and runs over the right side
    // and the top to the left.
    p.drawArc(QRectF(9, 6.5, 6, 6), -90 * 16, 270 * 16);
    p.drawLine(QPointF(12, 12.5), QPointF(12, 14));
    p.drawPoint(QPointF(12, 17));
}

void drawStopSquare(QPainter& p, bool filled)
{
    QPainterPath square;
    square.addRoundedRect(QRectF(6.5, 6.5, 11, 11), 1.5, 1.5);
    drawFigure(p, square, filled);
}

void drawBinLid(QPainter& p)
{
    p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
    p.drawLine(QPointF(9.5, 6.5), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(14, 4));
    p.drawLine(QPointF(14, 4), QPointF(14.5, 6.5));
}

std::pair<QPainterPath, QPainterPath> openBookPages(double top)
{
    // The right page mirrors the left about x = 12, so 3 becomes 21 and 5.5 becomes 18.5; change
    // both together.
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

void drawOpenBook(QPainter& p, double top)
{
    const auto [left, right] = openBookPages(top);
    p.drawPath(left);
    p.drawPath(right);
    p.drawLine(QPointF(12, top), QPointF(12, 19));
}

void drawFigure(QPainter& p, const QPainterPath& path, bool filled)
{
    // A filled figure gets no stroke, so it ends half a pen width inside the edge of its outlined
    // form.
    if (filled)
        p.fillPath(path, p.pen().color());
    else
        p.drawPath(path);
}

} // namespace qf
