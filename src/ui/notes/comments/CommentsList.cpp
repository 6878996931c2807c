/*
 * Lists the comment rows and turns mouse and keyboard input into the signals opened, personTapped
 * and flagAsked. Hit tests ask the delegate's partsOf with the row's visual rectangle and the
 * list's font, so they meet what was painted. One flag button at most is kept, on the hovered row
 * or else on the current one; placeFlag makes, moves and removes it as hover, current row, size,
 * scrolling or the model change. Heading rows are passed over by the keys and ignored by taps.
 */
#include "ui/notes/comments/CommentsList.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include "ui/notes/comments/CommentRowDelegate.h"
#include "ui/notes/comments/CommentsModel.h"

namespace qf {

// The model is held by reference and must outlive the list. The delegate is a child of the list
// and goes with it.
CommentsList::CommentsList(CommentsModel& model, FlagMaker makeFlag, HoverText hoverText, QWidget* parent)
    : QListView(parent), m_model(model), m_delegate(new CommentRowDelegate(model, this)),
      m_makeFlag(std::move(makeFlag)), m_hoverText(std::move(hoverText))
{
    setObjectName(QStringLiteral("comments-list"));
    setModel(&m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Texts wrap, so row heights depend on the width and the rows have to be laid out again when
    // it changes.
    setResizeMode(QListView::Adjust);
    // Long caches are measured a batch at a time, so the first rows paint at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(60);
    setWordWrap(true);
    // Makes Qt send the viewport the hover events that viewportEvent handles.
    viewport()->setAttribute(Qt::WA_Hover);
    setViewportMargins(0, 0, 0, 24);
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        // After a reset the old indexes mean nothing and the button belongs to an entry that may
        // be gone, so both are dropped.
        m_hovered = QPersistentModelIndex();
        placeFlag(QModelIndex());
    });
}

// Looks for the nearest comment from row in the direction of step, which is 1 or -1, and gives -1
// when there is none. The start may lie just outside the list: -1 with step 1 tries row 0 first,
// rowCount() with step -1 the last row. With headings at 0 and 3, row 2 leads down to 4, and row 1
// leads up to -1.
int CommentsList::nextCommentRow(int row, int step) const
{
    for (int r = row + step; r >= 0; r += step) {
        // Walking down past the rows made so far makes the next ones.
        if (r >= m_model.rowCount() && step > 0 && m_model.canFetchMore(QModelIndex()))
            m_model.fetchMore(QModelIndex());
        if (r >= m_model.rowCount())
            break;
        if (!m_model.isHeading(r))
            return r;
    }
    return -1;
}

void CommentsList::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (row >= 0 && !m_model.isHeading(row)) {
            Q_EMIT opened(row);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Menu:
        if (row >= 0 && !m_model.isHeading(row)) {
            Q_EMIT flagAsked(row);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int next = nextCommentRow(row, event->key() == Qt::Key_Down ? 1 : -1);
        if (next >= 0)
            setCurrentIndex(m_model.index(next));
        // Accepted even when there is no further comment, so the base class does not move the
        // current row onto a heading.
        event->accept();
        return;
    }
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

// Tab and Shift+Tab walk through the comments first and leave the list only past its last or first
// one. With no current row, the walk starts at the end it comes from.
bool CommentsList::focusNextPrevChild(bool next)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : (next ? -1 : m_model.rowCount());
    const int to = nextCommentRow(row, next ? 1 : -1);
    if (hasFocus() && to >= 0) {
        setCurrentIndex(m_model.index(to));
        return true;
    }
    return QListView::focusNextPrevChild(next);
}

void CommentsList::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || m_model.isHeading(index.row()))
        return;
    const CommentLook& look = m_model.lookAt(index.row());
    const CommentRowParts parts = m_delegate->partsOf(look, visualRect(index), font());
    // An own entry has a null tag rectangle, so a tap anywhere on it opens it.
    if (!parts.tag.isNull() && parts.tag.contains(event->position().toPoint())) {
        Q_EMIT personTapped(look.tag);
        return;
    }
    Q_EMIT opened(index.row());
}

void CommentsList::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by keyboard has no meaningful pointer position, so it applies to the
    // current row.
    const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (index.isValid() && !m_model.isHeading(index.row()))
        Q_EMIT flagAsked(index.row());
    event->accept();
}

bool CommentsList::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const PooledComment* entry = index.isValid() ? m_model.entryAt(index.row()) : nullptr;
        if (entry && m_hoverText) {
            const CommentLook& look = m_model.lookAt(index.row());
            const CommentRowParts parts = m_delegate->partsOf(look, visualRect(index), font());
            // Only the place of an entry about a verse has a tooltip. Passing parts.place to
            // showText makes Qt hide it once the pointer leaves that rectangle.
            if (look.verse && parts.place.contains(help->pos())) {
                const QString text = m_hoverText(*entry);
                if (!text.isEmpty()) {
                    QToolTip::showText(help->globalPos(), text, viewport(), parts.place);
                    return true;
                }
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
        const QModelIndex index = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        // Moves within one row change nothing, so the button is not placed anew for each of them.
        // Between rows it goes back to the current row.
        if (index != m_hovered) {
            m_hovered = index;
            placeFlag(index.isValid() ? index : currentIndex());
        }
        break;
    }
    case QEvent::HoverLeave:
        m_hovered = QPersistentModelIndex();
        // With the pointer on the button itself the button stays, or it would vanish before it
        // could be clicked.
        if (!(m_flag && m_flag->underMouse()))
            placeFlag(currentIndex());
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void CommentsList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    // A hovered row has precedence, so moving by keyboard does not take the button away from under
    // the mouse.
    if (!m_hovered.isValid())
        placeFlag(current);
}

void CommentsList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeFlagAgain();
}

void CommentsList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    placeFlagAgain();
}

void CommentsList::placeFlagAgain()
{
    const QModelIndex row = m_flagRow;
    m_flagRow = QPersistentModelIndex();
    placeFlag(row);
}

// Headings, own entries and an invalid index get no button, and an existing one is removed.
// deleteLater waits for the event loop, so a call that comes from the old button's own signal can
// still return through it.
void CommentsList::placeFlag(const QModelIndex& index)
{
    const PooledComment* entry = index.isValid() ? m_model.entryAt(index.row()) : nullptr;
    const bool others = entry && !m_model.lookAt(index.row()).own;
    if (!others || !m_makeFlag) {
        if (m_flag)
            m_flag->deleteLater();
        m_flag = nullptr;
        m_flagRow = QPersistentModelIndex();
        return;
    }
    // Same row as before: the button is kept and only its geometry is brought up to date.
    if (m_flag && m_flagRow == index) {
        m_flag->setGeometry(m_delegate->partsOf(m_model.lookAt(index.row()), visualRect(index), font()).flag);
        return;
    }
    if (m_flag)
        m_flag->deleteLater();
    // The viewport is the parent because visualRect, and so the flag rectangle, is in viewport
    // coordinates. The maker may return null, and the row then goes without a button.
    m_flag = m_makeFlag(viewport(), *entry);
    m_flagRow = index;
    if (!m_flag)
        return;
    // Keyboard focus stays with the list, which the walk in focusNextPrevChild depends on.
    m_flag->setFocusPolicy(Qt::NoFocus);
    m_flag->setGeometry(m_delegate->partsOf(m_model.lookAt(index.row()), visualRect(index), font()).flag);
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_flag->show();
}

} // namespace qf
