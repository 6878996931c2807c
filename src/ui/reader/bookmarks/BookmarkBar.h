#pragma once
// The bookmark bar at the foot of the reader: the active bookmark (tap to see them all) with its
// flow switch, and a row of chips, one per bookmark, that keeps its order while the bar is open so
// chips do not move under the pointer; new bookmarks come first.

#include <optional>

#include <QFrame>
#include <QList>

#include "data/user/UserRecords.h"
#include "ui/reader/bookmarks/BookmarkActions.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace qf {

class BookmarkChip;
class Openers;
class Packs;
class Settings;

class BookmarkBar : public QFrame
{
    Q_OBJECT

public:
    // Follows the bookmarks, the editions and the theme from then on; rebuild() makes it first.
    // The sheet of every bookmark opens through `openers`.
    BookmarkBar(const BookmarkSources& sources, const Packs& packs, const Settings& settings, Openers& openers,
                QWidget* parent = nullptr);

    void rebuild();

    // The rows in the order the chips show.
    QList<BookmarkRow> ordered() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the rows when the bookmarks changed and updates the order; true when new ids came first.
    bool updateOrder();
    void updateHeader(const std::optional<BookmarkRow>& active);
    void updateChips(std::optional<qint64> active);

    BookmarkSources m_sources;
    Openers& m_openers;
    std::optional<QList<qint64>> m_order;
    QList<BookmarkRow> m_rows;
    bool m_rowsRead = false; // until the next bookmarksChanged

    QStackedWidget* m_header;
    QLabel* m_none;
    QPushButton* m_name;
    QLabel* m_circle;
    QLabel* m_title;
    QLabel* m_subtitle;
    QFrame* m_flow;
    QToolButton* m_flowOn;
    QToolButton* m_flowOff;
    QToolButton* m_list;
    QToolButton* m_close;
    QScrollArea* m_chipScroll;
    QHBoxLayout* m_chipRow;
    QToolButton* m_add;
    QList<BookmarkChip*> m_chips;
    std::optional<qint64> m_activeId;
};

} // namespace qf
