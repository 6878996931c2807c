/*
 * Paints each shell icon from lines, arcs and paths in grid coordinates. shellIcon() hands a
 * painting function to keptLineIcon(), and draw() picks the figure for the enumerator. Figures
 * with a filled form share one helper for both forms, so outline and filled icon keep the same
 * shape. Solid areas painted here take the pen's colour, so the pen must be set before draw()
 * runs.
 */
#include "ui/shell/ShellIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// Every figure is drawn on a 24 by 24 grid.
void drawBook(QPainter& p, bool filled)
{
    // Each page is closed into a full outline of its own, so the two can be drawn or filled
    // separately.
    auto [left, right] = openBookPages(6);
    left.closeSubpath();
    right.closeSubpath();
    drawFigure(p, left, filled);
    drawFigure(p, right, filled);
}

void drawLabel(QPainter& p, bool filled)
{
    // A box from x 4 to 15 whose right side runs to a point at (20, 12), halfway down its height.
    QPainterPath path;
    path.moveTo(4, 7);
    path.lineTo(15, 7);
    path.lineTo(20, 12);
    path.lineTo(15, 17);
    path.lineTo(4, 17);
    path.closeSubpath();
    drawFigure(p, path, filled);
}

void drawBubbles(QPainter& p, bool filled)
{
    // Each tail is an open subpath of two lines; its missing third side lies on the bubble's
    // bottom edge, y 17 for the back one and y 13 for the front one.
    QPainterPath back;
    back.addRoundedRect(QRectF(8, 8, 13, 9), 2, 2);
    back.moveTo(17, 17);
    back.lineTo(19, 20);
    back.lineTo(19, 17);
    QPainterPath front;
    front.addRoundedRect(QRectF(3, 4, 13, 9), 2, 2);
    front.moveTo(6, 13);
    front.lineTo(5, 16.5);
    front.lineTo(9, 13);
    // The back bubble stays an outline in both forms. The front one comes second because the two
    // overlap from (8, 8) to (16, 13), and a filled front has to lie on top.
    p.drawPath(back);
    drawFigure(p, front, filled);
}

void drawGear(QPainter& p, bool filled)
{
    QPainterPath teeth;
    const QPointF c(12, 12);
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart, the first pointing right. Each spans 0.28 radians to
        // either side of its middle at radius 7 and 0.175 at radius 9.5, so it narrows from about
        // 3.9 to 3.3 units.
        const double a = i * M_PI / 4;
        const double w = 0.28;
        QPolygonF tooth;
        tooth << c + QPointF(std::cos(a - w) * 7, std::sin(a - w) * 7)
              << c + QPointF(std::cos(a - w / 1.6) * 9.5, std::sin(a - w / 1.6) * 9.5)
              << c + QPointF(std::cos(a + w / 1.6) * 9.5, std::sin(a + w / 1.6) * 9.5)
              << c + QPointF(std::cos(a + w) * 7, std::sin(a + w) * 7);
        teeth.addPolygon(tooth);
        teeth.closeSubpath();
    }
    QPainterPath ring;
    ring.addEllipse(c, 7, 7);
    // The foot corners of a tooth lie on the ring and the line between them runs inside it, so the
    // union leaves one outer contour without inner edges.
    QPainterPath body = teeth.united(ring);
    QPainterPath hole;
    hole.addEllipse(c, 3, 3);
    if (filled) {
        // The hole is cut out before filling, so the background shows through it; the outline form
        // simply draws it as a second circle.
        p.fillPath(body.subtracted(hole), p.pen().color());
    } else {
        p.drawPath(body);
        p.drawPath(hole);
    }
}

void draw(QPainter& p, ShellIcon icon)
{
    // There is no default case: an enumerator added without a case here gives an empty icon.
    switch (icon) {
    case ShellIcon::Book:
    case ShellIcon::BookFilled:
        drawBook(p, icon == ShellIcon::BookFilled);
        break;
    case ShellIcon::Search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // The handle starts about 6.4 from the centre of the lens, just outside its radius of 6.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case ShellIcon::Topics: {
        QPainterPath path;
        path.moveTo(3, 6);
        path.lineTo(9, 6);
        path.lineTo(11, 8);
        path.lineTo(21, 8);
        path.lineTo(21, 19);
        path.lineTo(3, 19);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        p.drawLine(QPointF(7, 15.5), QPointF(14, 15.5));
        break;
    }
    case ShellIcon::History:
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // starts at 150 degrees and runs 300 clockwise, which leaves a gap of 60 degrees on the
        // left for the arrowhead.
        p.drawArc(QRectF(4, 4, 16, 16), 150 * 16, -300 * 16);
        p.drawLine(QPointF(4.5, 8.5), QPointF(4.6, 12.5));
        p.drawLine(QPointF(4.5, 8.5), QPointF(8.3, 8.9));
        p.drawLine(QPointF(12, 8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        break;
    case ShellIcon::Label:
    case ShellIcon::LabelFilled:
        drawLabel(p, icon == ShellIcon::LabelFilled);
        break;
    case ShellIcon::Dots:
        // The dots are filled paths rather than ellipses drawn with the pen, so the pen's width
        // does not add to their radius of 1.8.
        for (const double x : {6.0, 12.0, 18.0})
            p.fillPath(
                [x] {
                    QPainterPath dot;
                    dot.addEllipse(QPointF(x, 12), 1.8, 1.8);
                    return dot;
                }(),
                p.pen().color());
        break;
    case ShellIcon::Translate:
        p.drawLine(QPointF(3, 6), QPointF(12, 6));
        p.drawLine(QPointF(7.5, 4), QPointF(7.5, 6));
        p.drawArc(QRectF(2, 1, 11, 12), -90 * 16, 90 * 16);
        p.drawLine(QPointF(5, 9), QPointF(10, 14));
        p.drawLine(QPointF(11, 21), QPointF(15.5, 10));
        p.drawLine(QPointF(15.5, 10), QPointF(20, 21));
        // The crossbar ends on the legs: at y 17 they have run 7 of their 11 units down, which
        // puts them at about x 12.6 and 18.4.
        p.drawLine(QPointF(12.6, 17), QPointF(18.4, 17));
        break;
    case ShellIcon::Comments:
    case ShellIcon::CommentsFilled:
        drawBubbles(p, icon == ShellIcon::CommentsFilled);
        break;
    case ShellIcon::Gear:
    case ShellIcon::GearFilled:
        drawGear(p, icon == ShellIcon::GearFilled);
        break;
    case ShellIcon::Link:
        // The corner radius is half the height of 7, which makes the ends round; the two links
        // overlap by one unit in the middle.
        p.drawRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        break;
    case ShellIcon::Close:
        drawCross(p);
        break;
    case ShellIcon::Back:
        drawSideArrow(p);
        break;
    case ShellIcon::Undo:
        // Half a turn clockwise from (13, 7) over the right side to (13, 19), where the two
        // straight lines join on.
        p.drawArc(QRectF(6, 7, 14, 12), 90 * 16, -180 * 16);
        p.drawLine(QPointF(13, 7), QPointF(5, 7));
        p.drawLine(QPointF(5, 7), QPointF(8.5, 3.5));
        p.drawLine(QPointF(5, 7), QPointF(8.5, 10.5));
        p.drawLine(QPointF(13, 19), QPointF(8, 19));
        break;
    case ShellIcon::Filter:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        p.drawLine(QPointF(10, 17), QPointF(14, 17));
        break;
    }
}

} // namespace

QIcon shellIcon(ShellIcon icon, const QColor& color, int size)
{
    // The icon is captured by value, so the painting function does not depend on this call's
    // arguments staying alive.
    return keptLineIcon("shell", int(icon), color, size, [icon](QPainter& painter) { draw(painter, icon); });
}

} // namespace qf
