#include "state/view/ViewState.h"

#include <optional>

#include <QSignalBlocker>

#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"

namespace qf {

ViewState::ViewState(AppState& state) : m_state(state) {}

void ViewState::setTab(int tab)
{
    if (tab == m_tab)
        return;
    Reading& reading = m_state.reading();
    if (tab == 1) {
        m_searchTabOpened = true;
        // Only the reader hands its place to the search as the origin.
        std::optional<SearchFrom> from;
        if (m_tab == 0)
            from = SearchFrom{m_state.primary(), reading.book(), reading.chapter()};
        m_state.search().handOverFrom(from, QString());
        m_state.search().searchEntered = true;
    }
    if (tab == 5)
        m_moreTab = 2;
    if (m_tab == 0)
        reading.trailLeave(true);
    else if (tab == 0)
        reading.trailBack();
    m_tab = tab;
    m_state.notifyListeners();
}

void ViewState::openSearch(std::optional<SearchFrom> from, const QString& scope)
{
    Reading& reading = m_state.reading();
    m_state.search().handOverFrom(
        from ? std::move(from) : SearchFrom{m_state.primary(), reading.book(), reading.chapter()}, scope);
    m_state.search().searchFocus = true;
    m_searchTabOpened = true;
    if (m_tab == 0)
        reading.trailLeave(true);
    m_tab = 1;
    m_state.notifyListeners();
}

void ViewState::replaySearch(const HistoryEntry& entry, const QString& lang)
{
    const bool langOpen = m_state.databases().lang(lang) != nullptr;
    if (m_tab != 1) {
        // Quietly: the tab change and the replay are one change.
        const QSignalBlocker quiet(&m_state);
        setTab(1);
    }
    m_state.search().replay(entry.extra, entry.lang, entry.scope, lang, langOpen);
    m_state.notifyListeners();
}

void ViewState::setMoreTab(int page)
{
    // Straight to the page: no trail or search steps of a tab change.
    m_moreTab = page;
    m_tab = 5;
    m_state.notifyListeners();
}

void ViewState::openLibrary()
{
    setMoreTab(0);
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
