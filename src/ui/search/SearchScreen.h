#pragma once
// The page of the search tab: the action row, the query box over one list of results, with the
// options panel and the pick bar between them. Every change of the query, of the open packs, the
// languages, the user's marks and notes or a search handed over asks the runner for a search; the list keeps showing
// the previous answer until the new one arrives, so typing never waits for a search. Rows that hold controls get
// widgets laid over them.

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include "state/search/SearchRunner.h"
#include "state/search/SearchScreenState.h"

class QLabel;
class QLineEdit;
class QListView;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class QToolButton;

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class History;
class HistoryArrows;
class Notes;
class Openers;
class Packs;
class Reading;
class Settings;
class StartSequence;
class StateServices;
class Tags;
class ViewState;
struct MirrorFields;
struct SearchHandOver;
class SearchOptionsPanel;
class SearchPick;
class SearchResultsModel;
class SearchScreenData;
class SearchRowDelegate;
class SearchRowEnd;
class SelectBar;
struct ContentHit;
struct SearchResultRow;

// What the search page shows, follows and changes. What reads the whole program's stores (the
// page's search state and data, the request of a search, the copied text) and the history arrows
// come made by the caller.
struct SearchPageSources
{
    Reading& reading;
    History& history;
    ViewState& view;
    Tags& tags;
    const Notes& notes;
    const Settings& settings;
    const Packs& packs;
    const DatabaseKeeper& databases;
    const EditionLabels& labels;
    const MirrorFields& fields;
    const StateServices& texts;
    const SearchHandOver& handOver;
    std::function<std::unique_ptr<SearchScreenState>()> screenState;
    std::function<std::unique_ptr<SearchScreenData>()> data;
    std::function<SearchRequest(const SearchFields& fields, const SearchPlace& place)> request;
    std::function<QString(const SearchResults& results, const SearchFields& fields)> copyText;
    std::function<HistoryArrows*(QWidget* parent)> historyArrows;
    // The start whose end shows the texts anew; null without the program around the page.
    const StartSequence* start = nullptr;
};

// Rows the results list measures per turn of the event loop: the first screen shows after one
// batch while the rest are measured in the following turns.
inline constexpr int kSearchRowBatch = 40;

class SearchScreen : public QWidget
{
    Q_OBJECT

public:
    // Shows nothing before the first rebuild(); from then on follows the facets' change signals of
    // what it shows. The pages and sheets it opens go through `openers`.
    SearchScreen(SearchPageSources sources, Openers& openers, QWidget* parent = nullptr);
    ~SearchScreen() override;

    // Reads all it shows anew: the texts, the history arrows, a search handed over, and asks for a
    // search.
    void rebuild();

    // The answer on screen; nothing before the first one.
    const std::optional<SearchResults>& results() const { return m_results; }
    const SearchFields& fields() const;
    SearchResultsModel& model() { return *m_model; }
    SearchRunner& runner() { return *m_runner; }
    SearchPick& pick() { return *m_pick; }
    // The widget laid over the slot row of that key; null when the answer has no such row.
    QWidget* slotWidget(const QString& key) const;
    // Opens what the row stands for, as a click does (picks it while picking).
    void activateRow(const SearchResultRow& row);
    // A click on a verse row's end: its tick box while picking, else its verse-page button.
    void activateRowEnd(const SearchResultRow& row);
    // A long press on a row: starts picking with it.
    void pressRow(const SearchResultRow& row);
    // The text the copy button copies.
    QString copyText() const;
    // Both text boxes give up the focus.
    void hideKeyboard();

Q_SIGNALS:
    // An answer was shown.
    void resultsShown();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc clears the box first (as its clear button does), then goes back to the reader.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followSignals();
    // The window's find key; made once the page stands in a window.
    void makeFindKey();
    void showTexts();
    // Takes what was handed to the search tab, leaves the boxes when the tab is left, and asks for
    // a search.
    void takeHandOver();
    void queryEdited(const QString& text);
    void clearQuery();
    void requestRun();
    void showResults(const SearchResults& results);
    void layRows();
    void laySlots(const QList<SearchResultRow>& rows);
    QWidget* makeSlot(const QString& key);
    void placeSlots();
    void placeSelect();
    void layOptions();
    void applyOption(const QString& key);
    void toggleOptions();
    int panelHeight() const;
    void pickChanged();
    void openContent(const ContentHit& hit);
    void openStrongs(const QString& id, const QString& word = {});
    void goTo(const QString& text);
    void recordQuery();
    void later(std::function<void()> action);
    bool narrowWindow() const;
    void layArrows();
    // Records the query shown as a search line unless it reads as a verse reference.
    void recordShownSearch();
    // Tab goes through the page as it is laid out: the action row, the box, the controls laid over
    // the results, then the results.
    void orderTabs();
    // The row the keyboard stands on, moved `step` rows among those a reader can open; false when
    // there is none that way.
    bool stepKeyRow(int step);

    std::unique_ptr<SearchScreenState> m_search;
    SearchPageSources m_sources;
    Openers& m_openers;
    std::unique_ptr<SearchScreenData> m_data;
    std::unique_ptr<SearchRunner> m_runner;
    std::optional<SearchRequest> m_asked;
    std::optional<SearchResults> m_results;
    QWidget* m_actions;
    QWidget* m_arrows = nullptr;
    HistoryArrows* m_historyArrows = nullptr;
    QToolButton* m_toReading;
    QToolButton* m_copy;
    SearchRowEnd* m_rowEnd;
    QLineEdit* m_query;
    QToolButton* m_clear;
    QLabel* m_patternHint;
    QListView* m_list;
    SearchResultsModel* m_model;
    SearchRowDelegate* m_delegate;
    SearchPick* m_pick;
    QWidget* m_pickBar;
    SelectBar* m_selectBar = nullptr;
    QList<QWidget*> m_pickActions;
    QPushButton* m_select;
    QTimer* m_hold;
    QPersistentModelIndex m_pressed;
    bool m_heldDown = false;
    QSet<int> m_collapsed;
    QHash<QString, QString> m_uncapped; // capped row key -> the query it was opened for
    QHash<QString, QPointer<QWidget>> m_slots;
    QLineEdit* m_narrow; // laid over its slot row; kept across answers so typing keeps its focus
    QToolButton* m_optionsButton;
    QLabel* m_summary;
    SearchOptionsPanel* m_options;
    bool m_optionsOpen = false;
    QPropertyAnimation* m_optionsMotion = nullptr;
    bool m_placing = false;
    QPointer<QShortcut> m_find; // owned by the window
};

} // namespace qf
