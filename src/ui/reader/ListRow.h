#pragma once
// One item of a PositionedList: measured for a width, painted into the rectangle it is given, and
// optionally carrying a few real controls. Rows are made lazily by the list's factory and dropped
// once they leave the viewport and its margin, so they must be cheap to make again.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QMouseEvent;
class QPainter;
class QWidget;

namespace qf {

class ListRow
{
public:
    virtual ~ListRow() = default;

    // The row's height at that width (in pixels); called before paint at every new width.
    virtual int heightForWidth(int width) = 0;
    // Paints the row into `rect` (viewport coordinates, the width last measured).
    virtual void paint(QPainter& painter, const QRect& rect) = 0;

    // Controls of the row; the list parents it to its viewport and places it over the row's
    // rectangle. The row keeps ownership. Null for a painted-only row.
    virtual QWidget* widget() { return nullptr; }

    // Pointer input at a point inside the row (row coordinates); true when the row took it.
    virtual bool mouseEvent(QMouseEvent* /*event*/, const QPoint& /*local*/) { return false; }
    // The pointer shape over a point of the row.
    virtual Qt::CursorShape cursorAt(const QPoint& /*local*/) { return Qt::ArrowCursor; }
    // A tooltip for a point of the row; empty for none.
    virtual QString toolTipAt(const QPoint& /*local*/) { return {}; }

    // What a screen reader finds in the row: one labelled box (row coordinates) per verse or
    // paragraph, with its element key. None for a row without text of its own.
    struct SpokenPart
    {
        QRect box;
        QString key;
        QString label;
    };
    virtual QList<SpokenPart> spokenParts() { return {}; }
};

} // namespace qf
