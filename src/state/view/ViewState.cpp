#include "state/view/ViewState.h"

#include <optional>

#include <QSignalBlocker>

#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"

namespace qf {

ViewState::ViewState(AppState& state) : m_state(state) {}

void ViewState::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    Reading& reading = m_state.reading();
    if (tab == Tab::Search) {
        m_searchTabOpened = true;
        // Only the reader hands its place to the search as the origin.
        std::optional<SearchFrom> from;
        if (m_tab == Tab::Reader)
            from = SearchFrom{m_state.primary(), reading.book(), reading.chapter()};
        m_state.search().handOverFrom(from, QString());
        m_state.search().searchEntered = true;
    }
    if (tab == Tab::More)
        m_moreTab = MorePage::Settings;
    if (m_tab == Tab::Reader)
        reading.trailLeave(true);
    else if (tab == Tab::Reader)
        reading.trailBack();
    m_tab = tab;
    m_state.notifyListeners();
}

void ViewState::setCommentFilters(const CommentFilters& filters)
{
    if (filters == m_commentFilters)
        return;
    m_commentFilters = filters;
    Q_EMIT m_state.commentFiltersChanged();
    m_state.notifyListeners();
}

void ViewState::openSearch(std::optional<SearchFrom> from, const QString& scope)
{
    Reading& reading = m_state.reading();
    m_state.search().handOverFrom(
        from ? std::move(from) : SearchFrom{m_state.primary(), reading.book(), reading.chapter()}, scope);
    m_state.search().searchFocus = true;
    m_searchTabOpened = true;
    if (m_tab == Tab::Reader)
        reading.trailLeave(true);
    m_tab = Tab::Search;
    m_state.notifyListeners();
}

void ViewState::replaySearch(const HistoryEntry& entry, const QString& lang)
{
    const bool langOpen = m_state.databases().lang(lang) != nullptr;
    if (m_tab != Tab::Search) {
        // Quietly: the tab change and the replay are one change.
        const QSignalBlocker quiet(&m_state);
        setTab(Tab::Search);
    }
    m_state.search().replay(entry.extra, entry.lang, entry.scope, lang, langOpen);
    m_state.notifyListeners();
}

void ViewState::setMoreTab(MorePage page)
{
    // Straight to the page: no trail or search steps of a tab change.
    m_moreTab = page;
    m_tab = Tab::More;
    m_state.notifyListeners();
}

void ViewState::openLibrary()
{
    setMoreTab(MorePage::Library);
}

void ViewState::setImmersive(bool on)
{
    if (on == m_immersive)
        return;
    m_immersive = on;
    if (!on)
        m_barHidden = false;
    // Full screen is the window's own choice on this desktop; nothing to ask for.
    m_state.notifyListeners();
}

void ViewState::setBarHidden(bool hidden)
{
    if ((hidden && !m_state.barAutoHide()) || hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    m_state.notifyListeners();
}

} // namespace qf
