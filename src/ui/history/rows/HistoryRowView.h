#pragma once
// A list of history rows painted by HistoryRowDelegate from any model that answers
// historyRole::content. Only the hovered or focused row has a real link button (key
// "history-link-" + id, copying the row's link); the other rows paint its icon. A click or Enter is
// a tap; a right click, the context-menu key or a press held for half a second is a long press.
// Lists that let rows go (setRemovable) hear a sideways drag past a third of the row, or the Delete
// key, as a removal, and a right click or the context-menu key as a menu. Repaints when first words
// arrive.

#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

class QToolButton;

namespace qf {

struct HistoryLookups;
class HistoryRowDelegate;

class HistoryRowView : public QListView
{
    Q_OBJECT

public:
    explicit HistoryRowView(const HistoryLookups& lookups, QWidget* parent = nullptr);

    HistoryRowDelegate& rowDelegate() const { return *m_delegate; }
    // The real link button (hidden while no row is hovered or focused).
    QToolButton* linkButton() const { return m_link; }
    // The row the link button stands on; invalid when hidden.
    QModelIndex linkRow() const { return m_linkRow; }
    // Rows can be dragged away and deleted; a right click asks for the row's menu.
    void setRemovable(bool on) { m_removable = on; }
    // For long lists: only the rows in and near the view are measured, as they come into it; the
    // others are laid out as one-line rows until then. What is on screen never moves when rows
    // above it are measured.
    void setMeasuringOnlyShown(bool on);
    // Measures the rows in and near the view that are not measured yet.
    void measureShown();
    void doItemsLayout() override;

Q_SIGNALS:
    void tapped(const QModelIndex& index);
    void longPressed(const QModelIndex& index);
    // Only while removable.
    void removeAsked(const QModelIndex& index);
    void menuAsked(const QModelIndex& index, const QPoint& globalPos);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLink(const QModelIndex& index);
    void followPointer();
    // The button again over its row as laid out now; a row gone gives it to the row under the
    // pointer or the focused one, or hides it.
    void relink();

    HistoryRowDelegate* m_delegate = nullptr;
    QToolButton* m_link = nullptr;
    QPersistentModelIndex m_linkRow;
    QPersistentModelIndex m_pressed;
    QTimer m_hold;
    bool m_held = false;
    bool m_removable = false;
    QPoint m_pressAt;
    bool m_swiping = false;
    bool m_measuring = false;
};

} // namespace qf
