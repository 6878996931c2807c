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
        m_state.search().handOverFrom(from, std::nullopt);
        m_state.search().searchEntered = true;
    }
    if (tab == Tab::More)
        m_moreTab = MorePage::Settings;
    if (m_tab == Tab::Reader)
        reading.trailLeave(true);
    else if (tab == Tab::Reader)
        reading.trailBack();
    m_tab = tab;
    Q_EMIT tabChanged();
    m_state.announceStoreMoves();
}

void ViewState::arriveInReader()
{
    if (m_tab == Tab::Reader)
        return;
    m_tab = Tab::Reader;
    Q_EMIT tabChanged();
}

void ViewState::showBar()
{
    if (!m_barHidden)
        return;
    m_barHidden = false;
    Q_EMIT barChanged();
}

void ViewState::setCommentFilters(const CommentFilters& filters)
{
    if (filters == m_commentFilters)
        return;
    m_commentFilters = filters;
    Q_EMIT commentFiltersChanged();
    m_state.announceStoreMoves();
}

void ViewState::openSearch(std::optional<SearchFrom> from, std::optional<Width> scope)
{
    Reading& reading = m_state.reading();
    m_state.search().handOverFrom(
        from ? std::move(from) : SearchFrom{m_state.primary(), reading.book(), reading.chapter()}, scope);
    m_state.search().searchFocus = true;
    m_searchTabOpened = true;
    if (m_tab == Tab::Reader)
        reading.trailLeave(true);
    const bool moved = m_tab != Tab::Search;
    m_tab = Tab::Search;
    if (moved)
        Q_EMIT tabChanged();
    Q_EMIT searchHandedOver();
    m_state.announceStoreMoves();
}

void ViewState::replaySearch(const HistoryEntry& entry, const QString& lang)
{
    const bool langOpen = m_state.databases().lang(lang) != nullptr;
    const bool moved = m_tab != Tab::Search;
    if (moved) {
        // Quietly: the tab change and the replay are one change.
        const QSignalBlocker quietState(&m_state);
        const QSignalBlocker quietView(this);
        setTab(Tab::Search);
    }
    m_state.search().replay(entry.extra, entry.lang, entry.scope, lang, langOpen);
    if (moved)
        Q_EMIT tabChanged();
    Q_EMIT searchHandedOver();
    m_state.announceStoreMoves();
}

void ViewState::setMoreTab(MorePage page)
{
    // Straight to the page: no trail or search steps of a tab change.
    m_moreTab = page;
    m_tab = Tab::More;
    Q_EMIT tabChanged();
    m_state.announceStoreMoves();
}

void ViewState::noteMoreTab(MorePage page)
{
    if (m_moreTab == page)
        return;
    m_moreTab = page;
    Q_EMIT tabChanged();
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
    Q_EMIT barChanged();
    m_state.announceStoreMoves();
}

void ViewState::setBarHidden(bool hidden)
{
    if ((hidden && !m_state.barAutoHide()) || hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    Q_EMIT barChanged();
    m_state.announceStoreMoves();
}

} // namespace qf
