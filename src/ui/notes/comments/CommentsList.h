#pragma once
// The list of the comments page over a CommentsModel. Tab and Shift+Tab walk the comment rows
// (leaving the list at either end), Enter or a click opens a row's place, a click on a person tag
// chooses that person, the context-menu key or a right click opens an other reader's remove
// sheet, and resting on a verse's place shows the verse. Only the hovered or current row of
// another reader has a real remove flag; the others leave its place free.

#include <functional>

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

class QToolButton;

namespace qf {

class CommentRowDelegate;
class CommentsModel;
struct PooledComment;

class CommentsList : public QListView
{
    Q_OBJECT

public:
    using FlagMaker = std::function<QToolButton*(QWidget* parent, const PooledComment& entry)>;
    using HoverText = std::function<QString(const PooledComment& entry)>;

    CommentsList(CommentsModel& model, FlagMaker makeFlag, HoverText hoverText, QWidget* parent = nullptr);

    CommentsModel& commentsModel() const { return m_model; }
    // The real flag (null while no other reader's row is hovered or current).
    QToolButton* flag() const { return m_flag; }
    // Lays the flag on the row again (after the model changed).
    void placeFlagAgain();

Q_SIGNALS:
    void opened(int row);
    void personTapped(const QString& tag);
    void flagAsked(int row);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The next comment row from `row` in that direction; -1 when none.
    int nextCommentRow(int row, int step) const;
    void placeFlag(const QModelIndex& index);

    CommentsModel& m_model;
    CommentRowDelegate* m_delegate;
    FlagMaker m_makeFlag;
    HoverText m_hoverText;
    QPointer<QToolButton> m_flag;
    QPersistentModelIndex m_flagRow;
    QPersistentModelIndex m_hovered;
};

} // namespace qf
