/*
 * Draws the listening controls' icons from plain lines, arcs and paths. audioIcon hands lineIcon a
 * small painting function, and that function calls draw, which picks the figure by enum value.
 * Coordinates are in grid units and draw sets neither pen nor scale, so both must be in place on
 * the painter before it runs. Figures shared with other icon sets come from the helpers in
 * IconShapes.h.
 */
#include "ui/audio/AudioIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// The tip lies halfway between top and bottom, so the triangle is symmetric about that height: top
// 5.5 and bottom 18.5 put the tip at y 12, the middle of the grid. Closing the path adds the
// upright side.
QPainterPath triangle(double left, double top, double bottom, double tip)
{
    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(tip, (top + bottom) / 2);
    path.lineTo(left, bottom);
    path.closeSubpath();
    return path;
}

// Every figure is drawn on a 24 by 24 grid.
void draw(QPainter& p, AudioIcon icon)
{
    // There is no default branch, so a new AudioIcon value without a case here gives an empty
    // icon.
    switch (icon) {
    case AudioIcon::Play:
        drawFigure(p, triangle(7.5, 5.5, 18.5, 18.5), true);
        break;
    case AudioIcon::PlayCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        drawFigure(p, triangle(10, 8.5, 15.5, 16), true);
        break;
    case AudioIcon::Pause:
        p.drawLine(QPointF(9, 6.5), QPointF(9, 17.5));
        p.drawLine(QPointF(15, 6.5), QPointF(15, 17.5));
        break;
    case AudioIcon::Stop:
        drawStopSquare(p, true);
        break;
    case AudioIcon::Ring:
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. This arc
        // starts at the top (90) and runs 270 degrees through left and bottom to three o'clock,
        // leaving the upper right quarter open.
        p.drawArc(QRectF(5, 5, 14, 14), 90 * 16, 270 * 16);
        break;
    case AudioIcon::Info:
    case AudioIcon::InfoFilled:
        drawInfoSign(p, icon == AudioIcon::InfoFilled);
        break;
    case AudioIcon::MyLocation:
        // The ring spans 5.5 to 18.5, so the four ticks below start on its edge and point
        // outwards.
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.drawEllipse(QPointF(12, 12), 2, 2);
        p.drawLine(QPointF(12, 2.5), QPointF(12, 5.5));
        p.drawLine(QPointF(12, 18.5), QPointF(12, 21.5));
        p.drawLine(QPointF(2.5, 12), QPointF(5.5, 12));
        p.drawLine(QPointF(18.5, 12), QPointF(21.5, 12));
        break;
    case AudioIcon::Headphones: {
        // The upper half of a circle, ending at (20, 12) and (4, 12), where the two uprights take
        // over and run down into the ear cups.
        p.drawArc(QRectF(4, 4, 16, 16), 0, 180 * 16);
        p.drawLine(QPointF(4, 12), QPointF(4, 16));
        p.drawLine(QPointF(20, 12), QPointF(20, 16));
        QPainterPath left;
        left.addRoundedRect(QRectF(4, 13, 4, 7), 1.5, 1.5);
        QPainterPath right;
        right.addRoundedRect(QRectF(16, 13, 4, 7), 1.5, 1.5);
        drawFigure(p, left, true);
        drawFigure(p, right, true);
        break;
    }
    case AudioIcon::CheckCircle:
        drawRound(p, true);
        p.drawLine(QPointF(8, 12.5), QPointF(11, 15.5));
        p.drawLine(QPointF(11, 15.5), QPointF(16.5, 9));
        break;
    case AudioIcon::CloudDownload: {
        QPainterPath cloud;
        // Unlike drawArc, arcTo takes whole degrees, and a negative sweep runs clockwise. The path
        // starts at the bottom of the left bulge (7, 18), passes over the left, middle and right
        // bulges and ends at (18, 18); closing it draws the flat base. Where one arc doesn't begin
        // at the end of the last, arcTo joins them with a straight line, so changing one rectangle
        // also moves these joins.
        cloud.moveTo(7, 18);
        cloud.arcTo(QRectF(3, 10, 8, 8), 270, -180);
        cloud.arcTo(QRectF(6.5, 5, 11, 11), 160, -150);
        cloud.arcTo(QRectF(14, 9.5, 8, 8.5), 90, -180);
        cloud.closeSubpath();
        p.drawPath(cloud);
        p.drawLine(QPointF(12, 10.5), QPointF(12, 15.5));
        p.drawLine(QPointF(9.8, 13.5), QPointF(12, 15.7));
        p.drawLine(QPointF(14.2, 13.5), QPointF(12, 15.7));
        break;
    }
    case AudioIcon::Bin:
        p.drawLine(QPointF(5, 7), QPointF(19, 7));
        p.drawLine(QPointF(9.5, 7), QPointF(10, 4.5));
        p.drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
        p.drawLine(QPointF(14, 4.5), QPointF(14.5, 7));
        p.drawLine(QPointF(7, 7), QPointF(8, 19.5));
        p.drawLine(QPointF(8, 19.5), QPointF(16, 19.5));
        p.drawLine(QPointF(16, 19.5), QPointF(17, 7));
        p.drawLine(QPointF(10.5, 10), QPointF(10.5, 16.5));
        p.drawLine(QPointF(13.5, 10), QPointF(13.5, 16.5));
        break;
    }
}

} // namespace

QIcon audioIcon(AudioIcon icon, const QColor& color, int size)
{
    // The icon value is captured by copy, so the painting function doesn't depend on this call's
    // parameters.
    return lineIcon(color, size, [icon](QPainter& p) { draw(p, icon); });
}

} // namespace qf
