#pragma once
// The page of the search tab: the query box over one list of results. Every change of the query or
// of the application state asks the runner for a search; the list keeps showing the previous
// answer until the new one arrives, so typing never waits for a search.

#include <memory>
#include <optional>

#include <QWidget>

#include "state/search/SearchRunner.h"
#include "state/search/SearchScreenState.h"
#include "ui/shell/AppScope.h"

class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

namespace qf {

class SearchResultsModel;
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
    // Opens what the row stands for, as a click does.
    void activateRow(const SearchResultRow& row);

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

    std::unique_ptr<SearchScreenState> m_search;
    std::unique_ptr<SearchRunner> m_runner;
    std::optional<SearchRequest> m_asked;
    std::optional<SearchResults> m_results;
    QLineEdit* m_query;
    QToolButton* m_clear;
    QLabel* m_status;
    QListView* m_list;
    SearchResultsModel* m_model;
};

} // namespace qf
