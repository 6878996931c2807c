#pragma once
// The view facet of the application state: which tab and which more page show, immersive reading
// and the hidden bar.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "data/user/UserRecords.h"
#include "state/search/SearchHandOver.h"
#include "state/search/SearchWidth.h"
#include "state/view/CommentFilters.h"
#include "state/view/Tabs.h"

namespace qf {

// What the view asks of the rest of the state, all on the interface thread.
struct ViewHost
{
    // After a change: tells what moved in the store underneath.
    std::function<void()> notify;
    // The reader's place in the primary language, as the origin of a search from it.
    std::function<SearchFrom()> readerPlace;
    // The reader is left (its reading trail parks) and returned to (the trail resumes).
    std::function<void()> leaveReader;
    std::function<void()> backInReader;
    // Whether the edition of that language is open.
    std::function<bool(const QString& lang)> langOpen;
    // Whether the bar hides itself while reading.
    std::function<bool()> barAutoHide;
};

class ViewState : public QObject
{
    Q_OBJECT

public:
    // `search` takes the searches handed to the search tab.
    ViewState(SearchHandOver& search, ViewHost host);

    Tab tab() const { return m_tab; }
    MorePage moreTab() const { return m_moreTab; }
    // Switching to search hands over the reader's place as the origin (none from another tab);
    // switching to more opens its settings page; leaving and returning to the reader parks and
    // resumes the reading trail. The tab already shown changes nothing.
    void setTab(Tab tab);
    // Shows the search tab for a search from a place (the reader's when none) with a scope (Book,
    // Chapter or none); the query box takes the focus. Notifies.
    void openSearch(std::optional<SearchFrom> from = std::nullopt, std::optional<Width> scope = std::nullopt);
    // Reopens a search history line, in `lang` when that edition is open. Notifies.
    void replaySearch(const HistoryEntry& entry, const QString& lang);
    // The more tab on that page, without the steps of a tab change.
    void setMoreTab(MorePage page);
    // The more tab's languages and data packs page.
    void openLibrary();
    // The More tab's own strip chose a page: kept, without the steps of a tab change; a new page
    // sends tabChanged().
    void noteMoreTab(MorePage page);
    // The comments page's filters, kept for the run. A change emits commentFiltersChanged, then
    // notifies; the same filters change nothing.
    const CommentFilters& commentFilters() const { return m_commentFilters; }
    void setCommentFilters(const CommentFilters& filters);
    // The search tab has been opened in this run.
    bool searchTabOpened() const { return m_searchTabOpened; }

    // Immersive reading; leaving it shows the bar again. Unchanged: nothing.
    void setImmersive(bool on);
    // Hiding only while auto-hide is on; showing always. Unchanged: nothing.
    void setBarHidden(bool hidden);
    bool immersive() const { return m_immersive; }
    bool barHidden() const { return m_barHidden; }

    // --- For the arrivals and the settings ---

    // An arrival shows the reader, without the steps of a tab change; from another tab it sends
    // arrivedFromElsewhere(), then tabChanged().
    void arriveInReader();
    // Auto-hide was turned off; sends barChanged() only.
    void showBar();

Q_SIGNALS:
    // The tab or the more tab's page shown changed.
    void tabChanged();
    // An arrival at a place (a topic's verse, a search hit, a tag walk, a comment) brought the reader
    // forward from another tab: what was left open over the reader is not what the reader came for.
    void arrivedFromElsewhere();
    // A search was handed to the search tab (opened from a place or replayed from history).
    void searchHandedOver();
    // The comments page's filters changed.
    void commentFiltersChanged();
    // Immersive reading or the hidden bar changed.
    void barChanged();

private:
    SearchHandOver& m_search;
    ViewHost m_host;
    Tab m_tab = Tab::Reader;
    MorePage m_moreTab = MorePage::Library;
    bool m_searchTabOpened = false;
    bool m_immersive = false;
    bool m_barHidden = false;
    CommentFilters m_commentFilters;
};

} // namespace qf
