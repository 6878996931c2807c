#pragma once
// Paints the rows of the comments page: a day heading, or a comment in three lines (the place and
// the time of day; the text; the person line with the author, the signature ID or person tag and
// the language). The remove flag of others' comments is a real button the list lays over the
// row's flag place. Rows are measured for their width, so texts wrap.

#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

namespace qf {

class CommentsModel;
struct CommentLook;

// Where the parts of a comment row lie, for painting and for hit tests.
struct CommentRowParts
{
    QRect place;
    QRect clock;
    QRect text;
    QRect icon;
    QRect author;
    QRect tag; // empty when there is no person tag
    QRect lang;
    QRect flag; // empty for the user's own entries
    int height = 0;
};

class CommentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CommentRowDelegate(const CommentsModel& model, QObject* parent = nullptr);

    // The parts of a comment row laid in `rect` (its height is the row's).
    CommentRowParts partsOf(const CommentLook& look, const QRect& rect, const QFont& base) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kFlagSize = 48;

private:
    const CommentsModel& m_model;
};

} // namespace qf
