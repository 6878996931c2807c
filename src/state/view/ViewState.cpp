/*
 * Keeps what the window shows and announces changes in a fixed manner: the new values are stored
 * first, then the signals go out, and m_host.notify() closes those methods that call it. A move to
 * the search tab by setTab, openSearch or replaySearch also hands m_search its origin or request
 * before the signals, so listeners find it ready.
 */
#include "state/view/ViewState.h"

#include <optional>

#include <QSignalBlocker>

#include "state/search/SearchHandOver.h"

namespace qf {

// All six callbacks must be set, since they are called without a check, and search must outlive
// the view, which keeps only a reference.
ViewState::ViewState(SearchHandOver& search, ViewHost host) : m_search(search), m_host(std::move(host)) {}

void ViewState::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    if (tab == Tab::Search) {
        m_searchTabOpened = true;
        // Only the reader hands its place to the search as the origin.
        std::optional<SearchFrom> from;
        // Decided while m_tab still names the tab being left, and read before leaveReader() runs
        // below.
        if (m_tab == Tab::Reader)
            from = m_host.readerPlace();
        m_search.handOverFrom(from, std::nullopt);
        m_search.searchEntered = true;
    }
    if (tab == Tab::More)
        m_moreTab = MorePage::Settings;
    if (m_tab == Tab::Reader)
        m_host.leaveReader();
    else if (tab == Tab::Reader)
        m_host.backInReader();
    m_tab = tab;
    Q_EMIT tabChanged();
    m_host.notify();
}

void ViewState::arriveInReader()
{
    if (m_tab == Tab::Reader)
        return;
    m_tab = Tab::Reader;
    Q_EMIT arrivedFromElsewhere();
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
    m_host.notify();
}

void ViewState::openSearch(std::optional<SearchFrom> from, std::optional<Width> scope)
{
    m_search.handOverFrom(from ? std::move(from) : m_host.readerPlace(), scope);
    m_search.searchFocus = true;
    m_searchTabOpened = true;
    if (m_tab == Tab::Reader)
        m_host.leaveReader();
    const bool moved = m_tab != Tab::Search;
    m_tab = Tab::Search;
    if (moved)
        Q_EMIT tabChanged();
    Q_EMIT searchHandedOver();
    m_host.notify();
}

void ViewState::replaySearch(const HistoryEntry& entry, const QString& lang)
{
    const bool langOpen = m_host.langOpen(lang);
    const bool moved = m_tab != Tab::Search;
    if (moved) {
        // Quietly: the tab change and the replay are one change.
        const QSignalBlocker quietView(this);
        setTab(Tab::Search);
    }
    // Has to follow setTab, whose own hand-over would otherwise come after the replay. The blocker
    // holds back signals only; the notify() callback inside setTab still runs.
    m_search.replay(entry.extra, entry.lang, entry.scope, lang, langOpen);
    if (moved)
        Q_EMIT tabChanged();
    Q_EMIT searchHandedOver();
    m_host.notify();
}

void ViewState::setMoreTab(MorePage page)
{
    // Straight to the page: no trail or search steps of a tab change.
    m_moreTab = page;
    m_tab = Tab::More;
    Q_EMIT tabChanged();
    m_host.notify();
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
    m_host.notify();
}

void ViewState::setBarHidden(bool hidden)
{
    // With auto-hide off, true is refused while false still gets through, so a hidden bar can be
    // brought back.
    if ((hidden && !m_host.barAutoHide()) || hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    Q_EMIT barChanged();
    m_host.notify();
}

} // namespace qf
