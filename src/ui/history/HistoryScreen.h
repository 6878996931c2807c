#pragma once
// The history tab: inner tabs History and Bookmarks. The history page lists the history lines (and
// the reading-trail spans when the trail switch is on) newest first under day headings, read through
// one pager per query a little at a time: a first load, then slices after each turn of the event
// loop of at most 24 ms, more whenever the list nears its end. A filter box searches the lines'
// texts, verse words and dates; a day range, the trail chip, the first-words switch, select mode
// with copying, clearing the whole history, and removing a row (a sideways drag, the Delete key or
// its menu) without a question. Refreshes in place on every change of the state while shown; a
// hidden tab reads nothing.

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "data/user/UserRecords.h"
#include "ui/history/HistoryLookups.h"
#include "ui/history/find/HistoryFilter.h"
#include "ui/widgets/lists/ListSelection.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace qf {

class FindBox;
class History;
class HistoryDaysDialog;
class HistoryFind;
class HistoryPager;
class HistoryRowModel;
class HistoryRowView;
class Openers;
class Packs;
class SelectBar;

// What the history tab reads and asks.
struct HistoryScreenSources
{
    HistoryLookups lookups;
    History& history;
    Packs& packs;
    HistoryFind& find;
    Openers& openers;
    // Whether the user store is open (the lines can be read).
    std::function<bool()> userStoreOpen;
    // Makes the Bookmarks tab's page, the first time that tab shows.
    std::function<QWidget*(QWidget* parent)> bookmarks;
};

class HistoryScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryScreen(HistoryScreenSources sources, QWidget* parent = nullptr);
    ~HistoryScreen() override;

    // Brings the page up to date with the state; makes a new pager when the query or the history
    // changed (keeping at least the length loaded before when only the history changed).
    void rebuild();

    FindBox* filterBox() const { return m_filter; }
    HistoryRowView* list() const { return m_list; }
    HistoryRowModel* model() const { return m_model; }
    // Null before the first build while shown.
    HistoryPager* pager() const { return m_pager.get(); }
    QLabel* footer() const { return m_footer; }
    QLabel* emptyLine() const { return m_empty; }
    ListSelection<qint64>& selection() { return m_selection; }
    const std::optional<HistoryDays>& range() const { return m_range; }
    // A picked range; none clears it.
    void setRange(const std::optional<HistoryDays>& range);
    // Removes the line or span at once, from the store first.
    void removeEntry(qint64 id);
    // Opens the day-range picker (its result replaces the range).
    void pickDays();
    // Asks whether to clear the whole history.
    void askClear();
    // The picker while it is open.
    HistoryDaysDialog* daysDialog() const;
    // Whether a reading slice waits for the next turn of the event loop.
    bool reading() const { return m_readScheduled; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The colours and drawn icons of the theme in use.
    void restyle();
    struct Shown
    {
        bool words = false;
        bool trailExists = false;
        bool trailOn = false;
        bool empty = true;
    };

    QString query() const;
    QString pagerKey(const Shown& shown) const;
    QString rowsKey(bool words) const;
    Shown readShown();
    void makePager(const Shown& shown, const QString& key);
    void flatten();
    void readOn();
    void slice();
    void nearEnd();
    void paintState(const Shown& shown);
    void refreshSelection();
    void tap(const QModelIndex& index);
    void menu(const QModelIndex& index, const QPoint& at);
    void copyChosen(int what);
    void showTab(int index);
    const HistoryEntry* entryOf(const QModelIndex& index) const;
    QList<qint64> loadedIds() const;

    HistoryScreenSources m_sources;
    const HistoryLookups& m_lookups;
    History& m_history;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QWidget* m_historyPage;
    QWidget* m_bookmarks = nullptr;
    SelectBar* m_selectBar;
    FindBox* m_filter;
    QToolButton* m_days;
    QToolButton* m_words;
    QToolButton* m_select;
    QToolButton* m_clear = nullptr;
    QToolButton* m_dropDays = nullptr;
    QWidget* m_chips;
    QPushButton* m_trailChip;
    QWidget* m_daysChip;
    QLabel* m_daysLabel;
    HistoryRowView* m_list;
    HistoryRowModel* m_model;
    QLabel* m_footer;
    QLabel* m_empty;
    QPointer<HistoryDaysDialog> m_daysDialog;

    QString m_filterText;
    std::optional<HistoryDays> m_range;
    ListSelection<qint64> m_selection;
    std::unique_ptr<HistoryPager> m_pager;
    QString m_pagerKey;
    bool m_linesMoved = false; // the history lines changed since the pager was made
    bool m_removing = false;   // while telling of a line removed here
    QString m_rowsKey;
    qsizetype m_flatCount = 0;
    QString m_lastDay;
    int m_want = 0;
    bool m_readScheduled = false;
    QElapsedTimer m_lastPaint;
    bool m_rebuilding = false;
    Shown m_shown;
};

} // namespace qf
