#pragma once
// One bookmark in the bookmarks list: its colour swatch with the short reference, its title, how
// it follows the reading and when it was last used, and buttons to rename it, copy a link to it
// and delete it. A tap elsewhere on the row goes to the bookmark.

#include <QAbstractButton>

#include "data/user/UserRecords.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"

class QLabel;
class QToolButton;

namespace qf {

// What the row shows, worked out by the list.
struct BookmarkRowLook
{
    QString shortRef;
    QString title;
    QString subtitle;
    BookmarkColors colors;
    QColor activeBorder;
    bool active = false;
};

class BookmarkListRow : public QAbstractButton
{
    Q_OBJECT

public:
    // Keys: "bm-row-", "bm-row-swatch-", "bm-rename-", "bm-link-" and "bm-delete-" with the id.
    explicit BookmarkListRow(const BookmarkRow& row, QWidget* parent = nullptr);

    const BookmarkRow& row() const { return m_row; }
    void setLook(const BookmarkRowLook& look, const QString& renameTip, const QString& linkTip,
                 const QString& deleteTip);

Q_SIGNALS:
    void renameAsked(const BookmarkRow& row);
    void linkAsked(const BookmarkRow& row);
    void deleteAsked(const BookmarkRow& row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BookmarkRow m_row;
    bool m_active = false;
    QLabel* m_swatch;
    QLabel* m_title;
    QLabel* m_subtitle;
    QToolButton* m_rename;
    QToolButton* m_link;
    QToolButton* m_delete;
};

// The 60 × 36 swatch: the fill, the border (strong for the active bookmark) and the short
// reference shrunk to fit.
QPixmap bookmarkSwatch(const BookmarkRowLook& look, const QFont& font, qreal ratio);

} // namespace qf
