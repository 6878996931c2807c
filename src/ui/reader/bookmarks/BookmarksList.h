#pragma once
// Every bookmark, most recently used first, each with rename, copy-link and delete; a tap goes to
// the bookmark and makes it the one in use. The same list stands in the bookmarks sheet, where a
// deletion's undo is a strip under the list, and in the history screen, where it is the page's
// message.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "data/user/UserRecords.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace qf {

class BookmarkListRow;
class Bookmarks;
class DatabaseKeeper;
class Openers;
class Packs;
class Reading;
class Settings;
class StateServices;
struct MirrorFields;

// What the list shows, follows and changes.
struct BookmarksListSources
{
    Bookmarks& bookmarks;
    // Only their change signals, and the places the bookmarks name.
    const Reading& reading;
    const Packs& packs;
    const Settings& settings;
    // The editions the places and the time lines name.
    DatabaseKeeper& databases;
    // The primary language, the time zone, the feedback and help switches.
    const MirrorFields& fields;
    const StateServices& texts;
    // The feedback and help pages of the header.
    Openers& openers;
};

class BookmarksList : public QWidget
{
    Q_OBJECT

public:
    // Follows the bookmarks, the editions and the settings it shows from then on; rebuild() makes it
    // first.
    BookmarksList(BookmarksListSources sources, bool inSheet, QWidget* parent = nullptr);

    void rebuild();

    // Closes the sheet the list stands in, before a tap goes to a bookmark.
    void setCloseSheet(std::function<void()> close) { m_closeSheet = std::move(close); }
    // The window whose height the sheet is kept within (the list's own window when unset).
    void setSizeReference(QWidget* window) { m_sizeReference = window; }
    // The clock of the last-use lines; tests set their own.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    QSize sizeHint() const override;

private:
    void goTo(qint64 id);
    void remove(const BookmarkRow& row);
    void showUndo(const QString& text, const QString& label, std::function<void()> action);
    void dropUndo();
    void rename(const BookmarkRow& row);
    void rebuildRows(const QList<BookmarkRow>& rows, std::optional<qint64> active);

    BookmarksListSources m_sources;
    bool m_inSheet;
    std::function<void()> m_closeSheet;
    QPointer<QWidget> m_sizeReference;
    std::function<QDateTime()> m_now;
    QLabel* m_title;
    QToolButton* m_feedback;
    QToolButton* m_help;
    QLabel* m_hint;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    QList<BookmarkListRow*> m_shown;
    QWidget* m_strip;
    QLabel* m_stripText;
    QPushButton* m_stripUndo;
    QTimer* m_undoTimer;
    std::function<void()> m_undo;
    QString m_builtKey;
    QList<BookmarkRow> m_builtRows;
    std::optional<qint64> m_builtActive;
};

} // namespace qf
