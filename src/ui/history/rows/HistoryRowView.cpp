/*
 * Shows history rows and turns mouse and keyboard input into signals for tapping, holding, asking
 * for a menu and removing. One real link button is moved to the hovered row, or to the current row
 * while the list has focus, and is placed again whenever scrolling, layout or resizing may have
 * moved the rows. A press runs through three handlers that share the pressed row, the hold timer
 * and the swipe state, so that one gesture ends as a tap, a hold or a swipe. With estimated
 * heights, the rows near the view are measured after each layout, scroll and resize.
 */
#include "ui/history/rows/HistoryRowView.h"

#include <cstdlib>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

#include "ui/history/rows/HistoryRowDelegate.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/shell/CopyLinks.h"

namespace qf {

namespace {

constexpr int kHoldMs = 500;
// A drag this far sideways (more than up or down) moves the row; a third of the row removes it.
constexpr int kSwipeStart = 12;

} // namespace

HistoryRowView::HistoryRowView(const HistoryLookups& lookups, QWidget* parent) : QListView(parent)
{
    m_delegate = new HistoryRowDelegate(lookups, *this);
    setItemDelegate(m_delegate);
    setUniformItemSizes(false);
    // Rows differ in height, and measureShown() corrects the scroll position in pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Makes the viewport receive the hover events that viewportEvent() handles.
    viewport()->setAttribute(Qt::WA_Hover);

    // The link is looked up when the button asks for it, from the row it stands on then, so one
    // button serves all rows. An invalid row gives an empty link.
    m_link = linkIcon(viewport(), lookups.texts, [this] {
        const QVariant value = m_linkRow.data(historyRole::content);
        return value.canConvert<HistoryRowContent>() ? value.value<HistoryRowContent>().link : QString();
    });
    m_link->setMinimumSize(48, 48);
    m_link->hide();

    m_hold.setSingleShot(true);
    m_hold.setInterval(kHoldMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        // The pressed row may have been removed, or the press given up for another button, while
        // the timer ran.
        if (m_pressed.isValid()) {
            m_held = true;
            Q_EMIT longPressed(m_pressed);
        }
    });
    // The release after a hold still makes the base class emit clicked; m_held stays set until the
    // next press and keeps it from counting as a tap.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!m_held)
            Q_EMIT tapped(index);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        measureShown();
        followPointer();
    });
    connect(&lookups.words, &HistoryWords::answered, viewport(), [this] { viewport()->update(); });
}

void HistoryRowView::placeLink(const QModelIndex& index)
{
    const QVariant value = index.data(historyRole::content);
    if (!index.isValid() || !value.canConvert<HistoryRowContent>()) {
        m_linkRow = QPersistentModelIndex();
        m_link->hide();
        return;
    }
    const HistoryRowContent row = value.value<HistoryRowContent>();
    if (row.trailing != HistoryTrailing::Link) {
        m_linkRow = QPersistentModelIndex();
        m_link->hide();
        return;
    }
    const QRect rect = visualRect(index);
    // The same plan at the same width as the row's own, so the button lands on the link's place in
    // it. Plan rectangles count from the row's corner and are moved to the row's place in the
    // viewport.
    const HistoryRowPlan plan = m_delegate->planFor(row, rect.width());
    m_linkRow = index;
    m_link->setObjectName(historyKey::link(row.id));
    m_link->setGeometry(plan.link.translated(rect.topLeft()).toAlignedRect());
    m_link->show();
    m_link->raise();
}

void HistoryRowView::followPointer()
{
    // Asks for the pointer's position itself, because rows can move under a pointer that stands
    // still and no hover event comes then.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex hovered = viewport()->rect().contains(at) ? indexAt(at) : QModelIndex();
    if (hovered.isValid())
        placeLink(hovered);
    else if (hasFocus() && currentIndex().isValid())
        placeLink(currentIndex());
    else
        placeLink({});
}

bool HistoryRowView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
        const QModelIndex hovered = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        // Skips planning the row again for each pixel moved within it.
        if (hovered != m_linkRow)
            placeLink(hovered.isValid() ? hovered : (hasFocus() ? currentIndex() : QModelIndex()));
        break;
    }
    case QEvent::HoverLeave:
        // Moving onto the button also leaves the viewport; hiding it then would take it away from
        // under the pointer.
        if (!m_link->underMouse())
            placeLink(hasFocus() ? currentIndex() : QModelIndex());
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void HistoryRowView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT tapped(currentIndex());
        return;
    }
    if (event->key() == Qt::Key_Menu && currentIndex().isValid()) {
        if (m_removable)
            Q_EMIT menuAsked(currentIndex(), viewport()->mapToGlobal(visualRect(currentIndex()).center()));
        else
            Q_EMIT longPressed(currentIndex());
        return;
    }
    // Asking for content keeps headings from being removed; without m_removable the key goes on to
    // the base class.
    if (m_removable && event->key() == Qt::Key_Delete && currentIndex().isValid() &&
        currentIndex().data(historyRole::content).isValid()) {
        Q_EMIT removeAsked(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void HistoryRowView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(viewport()->mapFrom(this, event->pos())) : currentIndex();
    if (index.isValid() && m_removable)
        Q_EMIT menuAsked(index, event->globalPos());
    else if (index.isValid())
        Q_EMIT longPressed(index);
    event->accept();
}

void HistoryRowView::mousePressEvent(QMouseEvent* event)
{
    // Each press starts afresh: only the left button on an item sets a pressed row and starts the
    // hold timer.
    m_held = false;
    m_pressed = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                                                  : QPersistentModelIndex();
    if (m_pressed.isValid())
        m_hold.start();
    m_pressAt = event->position().toPoint();
    m_swiping = false;
    QListView::mousePressEvent(event);
}

void HistoryRowView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_removable && m_pressed.isValid() && (event->buttons() & Qt::LeftButton) &&
        m_pressed.data(historyRole::content).isValid()) {
        const QPoint moved = event->position().toPoint() - m_pressAt;
        // Moving 14 across and 5 down starts a swipe; 14 across and 20 down does not. Once
        // started, the direction is no longer checked.
        if (!m_swiping && std::abs(moved.x()) >= kSwipeStart && std::abs(moved.x()) > std::abs(moved.y())) {
            m_swiping = true;
            m_held = true; // the release is no tap
            m_hold.stop();
        }
        if (m_swiping) {
            // The distance counts from the press, not from the last move, so moving back returns
            // the row to its place.
            m_delegate->setSwipe(m_pressed, moved.x());
            viewport()->update(visualRect(m_pressed));
            return;
        }
    }
    QListView::mouseMoveEvent(event);
}

void HistoryRowView::mouseReleaseEvent(QMouseEvent* event)
{
    m_hold.stop();
    if (m_swiping) {
        m_swiping = false;
        const int moved = event->position().toPoint().x() - m_pressAt.x();
        // The row is copied and the swipe state cleared before the signal, as its receiver may
        // remove the row at once. In a viewport 360 wide the swipe must end at least 120 from the
        // press, to either side.
        const QPersistentModelIndex row = m_pressed;
        m_pressed = QPersistentModelIndex();
        m_delegate->setSwipe({}, 0);
        viewport()->update();
        if (row.isValid() && std::abs(moved) * 3 >= viewport()->width())
            Q_EMIT removeAsked(row);
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
    // Cleared only after the base class has handled the release and emitted its click.
    m_pressed = QPersistentModelIndex();
}

void HistoryRowView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    if (hasFocus())
        placeLink(current);
}

void HistoryRowView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // A link already placed on a hovered row is left there.
    if (currentIndex().isValid() && !m_linkRow.isValid())
        placeLink(currentIndex());
}

void HistoryRowView::setMeasuringOnlyShown(bool on)
{
    m_delegate->setEstimating(on);
    // Heights measured before the switch must not carry over; the delayed layout comes back
    // through doItemsLayout(), which measures the shown rows.
    m_delegate->forgetMeasured();
    scheduleDelayedItemsLayout();
}

void HistoryRowView::doItemsLayout()
{
    // The rows need positions before it can be told which are near the view, and the link goes
    // last because measuring may move them again.
    QListView::doItemsLayout();
    measureShown();
    relink();
}

void HistoryRowView::relink()
{
    // A removed row or a model reset makes the kept index invalid while the button may still show;
    // the pointer then decides where it goes.
    if (m_linkRow.isValid())
        placeLink(m_linkRow);
    else if (m_link && m_link->isVisible())
        followPointer();
}

void HistoryRowView::measureShown()
{
    // Setting the scroll bar below calls this method again through valueChanged; m_measuring stops
    // that inner call.
    if (!m_delegate->estimating() || m_measuring || !model() || model()->rowCount() == 0)
        return;
    m_measuring = true;
    // A screenful above and below the view too, so that a page's scroll meets measured rows. A
    // relayout can bring other rows into view: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        const int height = std::max(1, viewport()->height());
        const QModelIndex top = indexAt(QPoint(1, 0));
        const int first = top.isValid() ? top.row() : 0;
        const int topOffset = top.isValid() ? visualRect(top).top() : 0;
        bool changed = false;
        int row = first;
        // Upwards from the top row, then downwards from it, as far as the margins reach.
        for (int r = first - 1; r >= 0; --r) {
            const QModelIndex index = model()->index(r, 0);
            // In a view 600 high, rows are measured from 600 above its top edge to 1200 below it,
            // which is one screenful past the bottom.
            if (visualRect(index).bottom() < -height)
                break;
            // With |= measure() runs for each row, even after one has already changed.
            changed |= m_delegate->measure(index);
        }
        for (; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, 0);
            if (visualRect(index).top() > 2 * height)
                break;
            changed |= m_delegate->measure(index);
        }
        if (!changed)
            break;
        // Laid out again with the measured heights; the top row stays where it was on screen.
        QListView::doItemsLayout();
        if (top.isValid()) {
            QScrollBar* bar = verticalScrollBar();
            // If the top row stood at -10 and now stands at 90, the bar moves on by 100 and the
            // row is back at -10.
            bar->setValue(bar->value() + visualRect(top).top() - topOffset);
        }
    }
    m_measuring = false;
}

void HistoryRowView::resizeEvent(QResizeEvent* event)
{
    // Measured heights hold while the width does.
    if (!m_delegate->estimating() || event->size().width() != event->oldSize().width())
        m_delegate->forget();
    // Comes after the heights are forgotten, so that a layout started here does not use those of
    // the old width.
    QListView::resizeEvent(event);
    measureShown();
    relink();
}

} // namespace qf
