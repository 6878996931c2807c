/*
 * Supplies the icons of the settings rows by one of two routes. settingsIcon hands some kinds to
 * the shell and info icon sets and sends the rest to draw(), which strokes them with the painter
 * it is given. A new kind therefore needs a case in one of the two switches, or it comes out
 * blank.
 */
#include "ui/settings/SettingsIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/info/InfoIcons.h"
#include "ui/shell/ShellIcons.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// An arrow along x = 12 from `from` to `to`, its head at `to`.
void verticalArrow(QPainter& p, double from, double to)
{
    // The head's strokes start 4 units behind the tip. As y grows downward, an arrow from 14 to
    // 3.5 points up and they start at y = 7.5.
    const double back = to > from ? -4 : 4;
    p.drawLine(QPointF(12, from), QPointF(12, to));
    p.drawLine(QPointF(8, to + back), QPointF(12, to));
    p.drawLine(QPointF(16, to + back), QPointF(12, to));
}

void draw(SettingsIcon icon, QPainter& p)
{
    switch (icon) {
    case SettingsIcon::Pen: {
        QPainterPath pen;
        pen.moveTo(5, 19);
        pen.lineTo(6, 15);
        pen.lineTo(16, 5);
        pen.lineTo(19, 8);
        pen.lineTo(9, 18);
        pen.closeSubpath();
        p.drawPath(pen);
        p.drawLine(QPointF(14, 7), QPointF(17, 10));
        break;
    }
    case SettingsIcon::Outbox:
        p.drawRoundedRect(QRectF(4, 11, 16, 9), 1.5, 1.5);
        p.drawLine(QPointF(4, 15), QPointF(9, 15));
        p.drawLine(QPointF(15, 15), QPointF(20, 15));
        // The arrow starts inside the box and leaves through its top edge; the line at y = 15 is
        // left open from x = 9 to 15 around its foot.
        verticalArrow(p, 14, 3.5);
        break;
    case SettingsIcon::UpDown:
        p.drawLine(QPointF(8, 19), QPointF(8, 5));
        p.drawLine(QPointF(4.5, 8.5), QPointF(8, 5));
        p.drawLine(QPointF(11.5, 8.5), QPointF(8, 5));
        p.drawLine(QPointF(16, 5), QPointF(16, 19));
        p.drawLine(QPointF(12.5, 15.5), QPointF(16, 19));
        p.drawLine(QPointF(19.5, 15.5), QPointF(16, 19));
        break;
    case SettingsIcon::Upload:
        p.drawLine(QPointF(5, 19.5), QPointF(19, 19.5));
        // Upload and Download share the base line and differ only in the direction of the arrow.
        verticalArrow(p, 16, 4);
        break;
    case SettingsIcon::Download:
        p.drawLine(QPointF(5, 19.5), QPointF(19, 19.5));
        verticalArrow(p, 4, 16);
        break;
    case SettingsIcon::Report: {
        QPainterPath sign;
        sign.moveTo(12, 4);
        sign.lineTo(20.5, 19);
        sign.lineTo(3.5, 19);
        sign.closeSubpath();
        p.drawPath(sign);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        // A single point is as large as the pen is wide, which makes the dot of the exclamation
        // mark.
        p.drawPoint(QPointF(12, 16.5));
        break;
    }
    case SettingsIcon::Tune:
        for (const double y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        // The brush is set after the three lines so that the knobs on them are filled in the line
        // colour.
        p.setBrush(p.pen().color());
        p.drawEllipse(QPointF(15, 6), 1.8, 1.8);
        p.drawEllipse(QPointF(8, 12), 1.8, 1.8);
        p.drawEllipse(QPointF(13, 18), 1.8, 1.8);
        break;
    case SettingsIcon::Globe:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        // The narrow ellipse reads as a meridian and the line below as the equator.
        p.drawEllipse(QPointF(12, 12), 3.5, 8);
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case SettingsIcon::Copy:
        p.drawRoundedRect(QRectF(8.5, 8.5, 11, 11), 1.5, 1.5);
        // An open line shows just the edges of the rear sheet that the front one leaves uncovered.
        p.drawPolyline(QPolygonF(
            {QPointF(5.5, 15.5), QPointF(4.5, 15.5), QPointF(4.5, 4.5), QPointF(15.5, 4.5), QPointF(15.5, 5.5)}));
        break;
    case SettingsIcon::New: {
        // A badge of eight points around a star mark.
        QPolygonF badge;
        // Sixteen corners 22.5 degrees apart alternate between radius 9 and 6.5: corner 0 lies at
        // (21, 12), corner 1 near (18, 14.5).
        for (int i = 0; i < 16; ++i) {
            const double angle = i * 3.14159265358979 / 8;
            const double r = i % 2 == 0 ? 9 : 6.5;
            badge << QPointF(12 + r * std::cos(angle), 12 + r * std::sin(angle));
        }
        p.drawPolygon(badge);
        p.drawLine(QPointF(12, 8.5), QPointF(12, 13));
        p.drawPoint(QPointF(12, 15.5));
        break;
    }
    case SettingsIcon::Refresh:
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc runs from 60 to 350 degrees and leaves a gap at the upper right for the arrow
        // head.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 290 * 16);
        p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7.5));
        p.drawLine(QPointF(15.5, 7.5), QPointF(19.5, 7.5));
        break;
    default:
        break;
    }
}

} // namespace

QIcon settingsIcon(SettingsIcon icon, const QColor& color, int size)
{
    switch (icon) {
    case SettingsIcon::Label:
        return shellIcon(ShellIcon::Label, color, size);
    case SettingsIcon::Translate:
        return shellIcon(ShellIcon::Translate, color, size);
    case SettingsIcon::Help:
        return infoIcon(InfoIcon::Help, color, size);
    case SettingsIcon::Info:
        return infoIcon(InfoIcon::Info, color, size);
    case SettingsIcon::Storage:
        return infoIcon(InfoIcon::Space, color, size);
    default:
        // The enum's number goes along with the set name, so each kind passes its own pair. The
        // kind is captured by value, so the drawing function does not depend on this call's
        // variables.
        return keptLineIcon("settings", static_cast<int>(icon), color, size, [icon](QPainter& p) { draw(icon, p); });
    }
}

} // namespace qf
