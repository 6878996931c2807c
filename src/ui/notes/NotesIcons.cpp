/*
 * Draws each icon from lines, curves and polygons on the painter that lineIcon hands to a
 * callback. The points given here lie between 2.5 and 21.5 on both axes, around a centre of (12,
 * 12), and y grows downwards. Colour and size go to lineIcon alone; the drawing code sets neither
 * pen nor brush. The buttons go through draw and the note states through drawGlyph, and both reuse
 * the eye and the slash.
 */
#include "ui/notes/NotesIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

void slash(QPainter& p)
{
    p.drawLine(QPointF(4, 4), QPointF(20, 20));
}

void drawEye(QPainter& p)
{
    // A quadratic curve reaches only halfway to its control point: from y 12 towards 3 it peaks at
    // 7.5, and below at 16.5, which leaves room for the pupil from 9 to 15.
    QPainterPath eye;
    eye.moveTo(2.5, 12);
    eye.quadTo(12, 3, 21.5, 12);
    eye.quadTo(12, 21, 2.5, 12);
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void drawPerson(QPainter& p)
{
    p.drawEllipse(QPointF(12, 8), 3.5, 3.5);
    // The control points sit at the corners (5, 14) and (19, 14), so the halves meet level at (12,
    // 14) in a smooth shoulder line; the bottom stays open.
    QPainterPath body;
    body.moveTo(5, 20);
    body.quadTo(5, 14, 12, 14);
    body.quadTo(19, 14, 19, 20);
    p.drawPath(body);
}

void drawCloud(QPainter& p)
{
    QPainterPath cloud;
    // Qt counts angles anticlockwise from three o'clock, so the negative sweeps run clockwise: up
    // the left side, over the top, down the right side. A straight line joins each arc to the one
    // before, and closing the path draws the flat base at y 18.
    cloud.moveTo(7, 18);
    cloud.arcTo(QRectF(3, 11, 7, 7), 270, -180);
    cloud.arcTo(QRectF(7, 6, 10, 10), 160, -150);
    cloud.arcTo(QRectF(15, 11, 6, 7), 90, -180);
    cloud.closeSubpath();
    p.drawPath(cloud);
}

void drawStar(QPainter& p, const QPointF& c, double r)
{
    QPolygonF star;
    // Ten corners 36 degrees apart alternate between the outer radius and 0.45 of it, starting
    // straight up. With r 3.6 the inner corners lie 1.62 from the centre.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double d = i % 2 == 0 ? r : r * 0.45;
        star << QPointF(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
    }
    p.drawPolygon(star);
}

void draw(QPainter& p, NotesIcon icon)
{
    switch (icon) {
    case NotesIcon::Review: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 18, 13), 2.5, 2.5);
        // The tail is a subpath of its own, left open because the bubble's lower edge at y 17
        // already closes it.
        bubble.moveTo(7, 17);
        bubble.lineTo(6, 21);
        bubble.lineTo(11, 17);
        p.drawPath(bubble);
        drawStar(p, QPointF(12, 10.5), 3.6);
        break;
    }
    case NotesIcon::Send: {
        QPolygonF plane({QPointF(3, 4), QPointF(21, 12), QPointF(3, 20), QPointF(6, 12)});
        p.drawPolygon(plane);
        p.drawLine(QPointF(6, 12), QPointF(13, 12));
        break;
    }
    case NotesIcon::Close:
        drawCross(p);
        break;
    case NotesIcon::VisibilityOff:
        drawEye(p);
        slash(p);
        break;
    case NotesIcon::PersonOff:
        drawPerson(p);
        slash(p);
        break;
    case NotesIcon::OutgoingMail:
        p.drawRect(QRectF(2.5, 6, 14, 11));
        p.drawPolyline(QPolygonF({QPointF(2.5, 6), QPointF(9.5, 12), QPointF(16.5, 6)}));
        p.drawLine(QPointF(15, 18.5), QPointF(21.5, 18.5));
        p.drawPolyline(QPolygonF({QPointF(19, 16), QPointF(21.5, 18.5), QPointF(19, 21)}));
        break;
    case NotesIcon::Share:
        p.drawEllipse(QPointF(17, 5.5), 2.5, 2.5);
        p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(17, 18.5), 2.5, 2.5);
        p.drawLine(QPointF(8.2, 10.8), QPointF(14.8, 6.8));
        p.drawLine(QPointF(8.2, 13.2), QPointF(14.8, 17.2));
        break;
    case NotesIcon::Delete:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5)}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case NotesIcon::Refresh: {
        QPainterPath arc;
        // Without arcMoveTo the path would begin with a line from (0, 0). The arc runs from 60 to
        // 350 degrees, leaving a gap of 70 with the arrowhead at its start.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
        arc.arcTo(QRectF(4, 4, 16, 16), 60, 290);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({QPointF(16, 2.5), QPointF(16.5, 5.8), QPointF(13, 6.5)}));
        break;
    }
    case NotesIcon::Discussion: {
        p.drawRoundedRect(QRectF(2.5, 3.5, 13, 9), 2, 2);
        QPainterPath second;
        // The open outline keeps 2 units clear of the first bubble: it begins at y 14.5 under the
        // edge at 12.5 and ends at x 17.5 beside the edge at 15.5.
        second.moveTo(8.5, 14.5);
        second.lineTo(8.5, 16);
        second.quadTo(8.5, 17.5, 10.5, 17.5);
        second.lineTo(16, 17.5);
        second.lineTo(19, 20.5);
        second.lineTo(19, 17.5);
        second.quadTo(21.5, 17.5, 21.5, 15.5);
        second.lineTo(21.5, 10);
        second.quadTo(21.5, 8, 19.5, 8);
        second.lineTo(17.5, 8);
        p.drawPath(second);
        break;
    }
    }
}

void drawGlyph(QPainter& p, NoteGlyph glyph)
{
    switch (glyph) {
    case NoteGlyph::Phone:
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case NoteGlyph::Outbox:
        p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(3, 20), QPointF(21, 20), QPointF(21, 13)}));
        p.drawPolyline(QPolygonF(
            {QPointF(3, 13), QPointF(8, 13), QPointF(9.5, 16), QPointF(14.5, 16), QPointF(16, 13), QPointF(21, 13)}));
        p.drawLine(QPointF(12, 3), QPointF(12, 11));
        p.drawPolyline(QPolygonF({QPointF(8.5, 6.5), QPointF(12, 3), QPointF(15.5, 6.5)}));
        break;
    case NoteGlyph::ClockFace:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case NoteGlyph::Globe:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case NoteGlyph::NoEntry:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case NoteGlyph::CloudOff:
        drawCloud(p);
        slash(p);
        break;
    case NoteGlyph::EyeOff:
        drawEye(p);
        slash(p);
        break;
    }
}

} // namespace

QIcon notesIcon(NotesIcon icon, const QColor& color, int size)
{
    // The callback holds the enum by value, so it does not depend on this call's arguments.
    return lineIcon(color, size, [icon](QPainter& p) { draw(p, icon); });
}

QIcon noteGlyphIcon(NoteGlyph glyph, const QColor& color, int size)
{
    return lineIcon(color, size, [glyph](QPainter& p) { drawGlyph(p, glyph); });
}

} // namespace qf
