/*
 * Picks an icon for each kind of history entry: some come from the shell's set, the others are
 * drawn here by small functions handed to lineIcon(), which gets the colour and size.
 */
#include "ui/history/HistoryIcons.h"

#include <QPainter>

#include "ui/shell/ShellIcons.h"
#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

void drawOpenBook(QPainter& p)
{
    const auto [left, right] = openBookPages(6);
    p.drawPath(left);
    p.drawPath(right);
    // The spine, on the middle line x = 12 where the two pages meet.
    p.drawLine(QPointF(12, 6), QPointF(12, 19));
}

// An open book with a page lifting off the right side.
void drawStories(QPainter& p)
{
    drawOpenBook(p);
    // Starts and ends on the spine, so the path can stay open on that side. It stops at 17.5,
    // above the spine's end at 19.
    QPainterPath page;
    page.moveTo(12, 6);
    page.cubicTo(14, 3.5, 17, 3, 19, 3.5);
    page.lineTo(19, 15);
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

} // namespace

QIcon historyKindIcon(HistoryKind kind, const QColor& color, int size)
{
    switch (kind) {
    case HistoryKind::Read:
        return lineIcon(color, size, drawOpenBook);
    case HistoryKind::Strongs:
        return shellIcon(ShellIcon::Translate, color, size);
    case HistoryKind::Topic:
        return shellIcon(ShellIcon::Topics, color, size);
    case HistoryKind::Original:
        return lineIcon(color, size, drawSubtitles);
    case HistoryKind::Trail:
        return lineIcon(color, size, drawStories);
    case HistoryKind::Search:
        // Search leaves the switch for the return below, which also serves a value that matches no
        // case.
        break;
    }
    return shellIcon(ShellIcon::Search, color, size);
}

} // namespace qf
