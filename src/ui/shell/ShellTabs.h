#pragma once
// The frame's six tabs, the six destinations of the side rail and how the two map onto each other.
// The rail has no Search and no History: those tabs leave no rail destination chosen.

#include <optional>

#include <QList>
#include <QString>

#include "state/view/Tabs.h"
#include "ui/shell/ShellIcons.h"

namespace qf {

struct NavEntry
{
    QString labelKey;
    ShellIcon icon;
    ShellIcon selectedIcon;
};

// Read, Search, Topics, History, Tags, More, in the order of `Tab`.
const QList<NavEntry>& shellTabs();
// Read, Topics, Tags, Languages, Comments, Settings (rail 0 to 5).
const QList<NavEntry>& railDestinations();

// The rail destination that stands for the tab (and the More page on the More tab); none for Search
// and History.
std::optional<int> railIndexFor(Tab tab, MorePage moreTab);

// What choosing a rail destination does: a tab change, or a More page.
struct RailAction
{
    bool morePage = false; // ViewState::setMoreTab with `page`, else ViewState::setTab with `tab`
    Tab tab = Tab::Reader;
    MorePage page = MorePage::Library;

    friend bool operator==(const RailAction&, const RailAction&) = default;
};
RailAction railActionFor(int index);

} // namespace qf
