#pragma once
// The page of the search tab: the query box over one list of results. Every change of the query or
// of the application state asks the runner for a search; the list keeps showing the previous
// answer until the new one arrives, so typing never waits for a search.

#include <memory>
#include <optional>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include "state/search/SearchRunner.h"
#include "state/search/SearchScreenState.h"
#include "ui/shell/AppScope.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;
class QToolButton;

namespace qf {

class SearchOptionsPanel;
class SearchPick;
class SearchResultsModel;
class SearchRowDelegate;
struct SearchResultRow;

class SearchScreen : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    // Must be placed under an AppScope before rebuild() runs.
    explicit SearchScreen(QWidget* parent = nullptr);
    ~SearchScreen() override;

    void rebuild() override;

    // The answer on screen; nothing before the first one.
    const std::optional<SearchResults>& results() const { return m_results; }
    SearchResultsModel& model() { return *m_model; }
    SearchRunner& runner() { return *m_runner; }
    SearchPick& pick() { return *m_pick; }
    // Opens what the row stands for, as a click does (picks it while picking).
    void activateRow(const SearchResultRow& row);
    // A long press on a row: starts picking with it.
    void pressRow(const SearchResultRow& row);
    // The picked verses quoted one by one in the saved copy format, in the shown order.
    QString pickedCopyText() const;
    // Stars the picked verses, or takes the star off when every one carries it; a store that
    // refuses is shown and reported.
    void favoritePicked();

Q_SIGNALS:
    // An answer was shown.
    void resultsShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queryEdited(const QString& text);
    void requestRun();
    void showResults(const SearchResults& results);
    void updateStatus();
    void layRows();
    void layOptions();
    void applyOption(const QString& key);
    void pickChanged();

    std::unique_ptr<SearchScreenState> m_search;
    std::unique_ptr<SearchRunner> m_runner;
    std::optional<SearchRequest> m_asked;
    std::optional<SearchResults> m_results;
    QLineEdit* m_query;
    QToolButton* m_clear;
    QLabel* m_status;
    QListView* m_list;
    SearchResultsModel* m_model;
    SearchRowDelegate* m_delegate;
    SearchPick* m_pick;
    QWidget* m_pickBar;
    QLabel* m_pickCount;
    QPushButton* m_pickCopy;
    QPushButton* m_pickFavorite;
    QPushButton* m_select;
    QTimer* m_hold;
    QPersistentModelIndex m_pressed;
    bool m_heldDown = false;
    QSet<int> m_collapsed;
    QToolButton* m_optionsButton;
    QLabel* m_summary;
    SearchOptionsPanel* m_options;
    bool m_optionsOpen = false;
    QPointer<QShortcut> m_find; // owned by the window
};

} // namespace qf
