/*
 * Draws each icon as strokes and paths on a grid of about 24 by 24 units, with y growing
 * downwards. readerIcon() hands keptLineIcon() a callback into draw(), which picks the figure by
 * enumerator. Outlined and filled variants share one path and differ in a flag, so a pair can't
 * drift apart in shape.
 */
#include "ui/reader/toolbar/ReaderIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

QPainterPath bookmarkPath()
{
    QPainterPath path;
    path.moveTo(6, 3.5);
    path.lineTo(18, 3.5);
    path.lineTo(18, 20.5);
    // The notch: its point lies 4 units above the two bottom corners.
    path.lineTo(12, 16.5);
    path.lineTo(6, 20.5);
    path.closeSubpath();
    return path;
}

QPainterPath starPath()
{
    QPainterPath path;
    // Ten points, 36 degrees apart, alternate between radius 9.5 (tips) and 4 (inner corners). The
    // start at -90 degrees points up: i = 0 gives (12, 3), i = 1 about (14.35, 9.26).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 9.5 : 4;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(12 + r * std::cos(a), 12.5 + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void drawCorners(QPainter& p, bool outward)
{
    // Two arrows on the diagonal, out to the corners or in to the middle.
    const QPointF a = outward ? QPointF(14, 10) : QPointF(19, 5);
    const QPointF b = outward ? QPointF(19, 5) : QPointF(14, 10);
    p.drawLine(a, b);
    // b is the arrow's head and gets two barbs of 4.5 units. Outward they run from (19, 5) to
    // (14.5, 5) and (19, 9.5); inward from (14, 10) to (14, 5.5) and (18.5, 10).
    p.drawLine(b, b + QPointF(outward ? -4.5 : 0, outward ? 0 : -4.5));
    p.drawLine(b, b + QPointF(outward ? 0 : 4.5, outward ? 4.5 : 0));
    // The second arrow is the first turned half round about (12, 12), so a change to one needs the
    // opposite signs in the other.
    const QPointF c = outward ? QPointF(10, 14) : QPointF(5, 19);
    const QPointF d = outward ? QPointF(5, 19) : QPointF(10, 14);
    p.drawLine(c, d);
    p.drawLine(d, d + QPointF(outward ? 4.5 : 0, outward ? 0 : 4.5));
    p.drawLine(d, d + QPointF(outward ? 0 : -4.5, outward ? -4.5 : 0));
}

void draw(QPainter& p, ReaderIcon icon)
{
    // There is no default case: a new enumerator without a case draws nothing, and compilers can
    // warn about it.
    switch (icon) {
    case ReaderIcon::Back:
    case ReaderIcon::Forward:
        drawSideArrow(p, icon == ReaderIcon::Forward);
        break;
    case ReaderIcon::Subtitles:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawLine(QPointF(6.5, 12), QPointF(9.5, 12));
        p.drawLine(QPointF(12, 12), QPointF(17.5, 12));
        p.drawLine(QPointF(6.5, 15.5), QPointF(13, 15.5));
        p.drawLine(QPointF(15.5, 15.5), QPointF(17.5, 15.5));
        break;
    case ReaderIcon::Headphones: {
        QPainterPath arc;
        arc.moveTo(4.5, 15);
        // Angles in arcTo() count anticlockwise from three o'clock, so 180 with a sweep of -180
        // runs from the left over the top to the right. The path is first joined from (4.5, 15) up
        // to the arc's start at (4.5, 12).
        arc.arcTo(QRectF(4.5, 4, 15, 16), 180, -180);
        p.drawPath(arc);
        p.drawRoundedRect(QRectF(3.5, 14, 4, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(16.5, 14, 4, 6), 1.5, 1.5);
        break;
    }
    case ReaderIcon::BookmarkAdd:
        p.drawPath(bookmarkPath());
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawLine(QPointF(9, 10), QPointF(15, 10));
        break;
    case ReaderIcon::Bookmark:
    case ReaderIcon::BookmarkFilled:
        drawFigure(p, bookmarkPath(), icon == ReaderIcon::BookmarkFilled);
        break;
    case ReaderIcon::Review: {
        QPainterPath box;
        box.moveTo(4, 4);
        box.lineTo(20, 4);
        box.lineTo(20, 16);
        box.lineTo(8, 16);
        // The slant from (8, 16) to (4, 20) makes the tail of the speech bubble.
        box.lineTo(4, 20);
        box.closeSubpath();
        p.drawPath(box);
        p.drawLine(QPointF(9, 12.5), QPointF(15.5, 7.5));
        break;
    }
    case ReaderIcon::Help: {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        QPainterPath hook;
        hook.moveTo(9.5, 9.5);
        // Starts exactly at (9.5, 9.5), so no joining line appears, and goes three quarters round
        // clockwise to (12, 12), from where the stem drops.
        hook.arcTo(QRectF(9.5, 7, 5, 5), 180, -270);
        hook.lineTo(12, 14);
        p.drawPath(hook);
        p.drawPoint(QPointF(12, 17));
        break;
    }
    case ReaderIcon::OpenBook:
        drawOpenBook(p, 6.5);
        break;
    case ReaderIcon::OpenInFull:
        drawCorners(p, true);
        break;
    case ReaderIcon::CloseFullscreen:
        drawCorners(p, false);
        break;
    case ReaderIcon::Touch: {
        QPainterPath finger;
        finger.moveTo(10, 20);
        finger.lineTo(7, 14.5);
        finger.lineTo(9, 13.5);
        finger.lineTo(10, 15);
        finger.lineTo(10, 6);
        // The fingertip: a half circle of radius 1.5 from (10, 6) over the top to (13, 6). The
        // path stays open, so no line closes the wrist.
        finger.arcTo(QRectF(10, 4.5, 3, 3), 180, -180);
        finger.lineTo(13, 11);
        finger.lineTo(18, 12);
        finger.lineTo(17, 20);
        p.drawPath(finger);
        break;
    }
    case ReaderIcon::Star:
    case ReaderIcon::StarFilled:
        drawFigure(p, starPath(), icon == ReaderIcon::StarFilled);
        break;
    }
}

} // namespace

QIcon readerIcon(ReaderIcon icon, const QColor& color, int size)
{
    // The enumerator's number goes along as the icon's identity within "reader". The callback
    // holds `icon` by value, so it doesn't depend on this call still running.
    return keptLineIcon("reader", int(icon), color, size, [icon](QPainter& painter) { draw(painter, icon); });
}

} // namespace qf
