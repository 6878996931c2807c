/*
 * Draws the small line icons of the history tab and picks one for a tool or for a kind of history
 * line. The draw functions hold bare shapes on one shared coordinate grid and set no pen; they are
 * handed to lineIcon() together with the colour and size. The two public functions choose between
 * these shapes and the ready icons of shellIcon(), and keep no state between calls.
 */
#include "ui/history/rows/HistoryIcons.h"

#include <QPainter>

#include "ui/shell/ShellIcons.h"
#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// An open book with a page lifting off the right side.
void drawStories(QPainter& p)
{
    drawOpenBook(p, 6);
    QPainterPath page;
    page.moveTo(12, 6);
    page.cubicTo(14, 3.5, 17, 3, 19, 3.5);
    page.lineTo(19, 15);
    // The path stays open from (12, 17.5) back to (12, 6), so its outline has no line down that
    // side.
    page.cubicTo(17, 14.5, 14, 15.5, 12, 17.5);
    p.drawPath(page);
}

// A frame with two caption lines.
void drawSubtitles(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
    p.drawLine(QPointF(6.5, 12.5), QPointF(10, 12.5));
    p.drawLine(QPointF(12, 12.5), QPointF(17.5, 12.5));
    p.drawLine(QPointF(6.5, 15.5), QPointF(13, 15.5));
    p.drawLine(QPointF(15, 15.5), QPointF(17.5, 15.5));
}

void drawCalendar(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    p.drawLine(QPointF(4, 10), QPointF(20, 10));
    p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
    p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
    p.drawPoint(QPointF(8.5, 14));
    p.drawPoint(QPointF(12, 14));
    p.drawPoint(QPointF(15.5, 14));
    // A second row of days with a single dot. drawPoint() takes the dot's size from the pen's
    // width, so a thinner pen shrinks the dots too.
    p.drawPoint(QPointF(8.5, 17));
}

void drawSelect(QPainter& p)
{
    p.drawPolyline(QPolygonF{QPointF(3.5, 7), QPointF(5.5, 9), QPointF(9, 5)});
    p.drawPolyline(QPolygonF{QPointF(3.5, 15), QPointF(5.5, 17), QPointF(9, 13)});
    p.drawLine(QPointF(12, 7), QPointF(20.5, 7));
    p.drawLine(QPointF(12, 15), QPointF(20.5, 15));
}

void drawSweep(QPainter& p)
{
    p.drawLine(QPointF(17, 3.5), QPointF(12.5, 11));
    QPainterPath brush;
    brush.moveTo(9, 10);
    brush.lineTo(16, 13.5);
    brush.lineTo(13.5, 20.5);
    brush.lineTo(4, 16);
    brush.closeSubpath();
    p.drawPath(brush);
    p.drawLine(QPointF(8, 18), QPointF(10, 14));
}

void drawRestart(QPainter& p)
{
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 110 and sweeping 290 degrees ends at 400, which is 40, so a gap of 70 degrees stays open
    // at the top. The arrow head below has its corner close to the arc's start.
    p.drawArc(QRectF(5, 5, 14, 14), 110 * 16, 290 * 16);
    p.drawPolyline(QPolygonF{QPointF(5, 4.5), QPointF(9.6, 6.4), QPointF(7.6, 11)});
}

} // namespace

QIcon historyToolIcon(HistoryTool tool, const QColor& color, int size)
{
    // Words leaves the switch and takes the final return, which also gives a value for a tool that
    // has no case yet.
    switch (tool) {
    case HistoryTool::Calendar:
        return lineIcon(color, size, drawCalendar);
    case HistoryTool::Select:
        return lineIcon(color, size, drawSelect);
    case HistoryTool::Sweep:
        return lineIcon(color, size, drawSweep);
    case HistoryTool::Restart:
        return lineIcon(color, size, drawRestart);
    case HistoryTool::Words:
        break;
    }
    return lineIcon(color, size, drawSubtitles);
}

QIcon historyKindIcon(HistoryKind kind, const QColor& color, int size)
{
    switch (kind) {
    case HistoryKind::Read:
        return lineIcon(color, size, [](QPainter& p) { drawOpenBook(p, 6); });
    case HistoryKind::Strongs:
        return shellIcon(ShellIcon::Translate, color, size);
    case HistoryKind::Topic:
        return shellIcon(ShellIcon::Topics, color, size);
    case HistoryKind::Original:
        return lineIcon(color, size, drawSubtitles);
    case HistoryKind::Trail:
        return lineIcon(color, size, drawStories);
    case HistoryKind::Search:
        break;
    }
    return shellIcon(ShellIcon::Search, color, size);
}

} // namespace qf
