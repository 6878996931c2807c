#pragma once
// The frame's six tabs, the six destinations of the side rail and how the two map onto each other.
// The rail has no Search and no History: those tabs leave no rail destination chosen.

#include <optional>

#include <QList>
#include <QString>

#include "ui/shell/ShellIcons.h"

namespace qf {

struct NavEntry
{
    QString labelKey;
    ShellIcon icon;
    ShellIcon selectedIcon;
};

// Read, Search, Topics, History, Tags, More (tabs 0 to 5).
const QList<NavEntry>& shellTabs();
// Read, Topics, Tags, Languages, Comments, Settings (rail 0 to 5).
const QList<NavEntry>& railDestinations();

// The rail destination that stands for the tab (and the More page on tab 5); none for Search and
// History.
std::optional<int> railIndexFor(int tab, int moreTab);

// What choosing a rail destination does: a tab change, or a More page.
struct RailAction
{
    bool morePage = false; // AppState::setMoreTab with `value`, else AppState::setTab with it
    int value = 0;

    friend bool operator==(const RailAction&, const RailAction&) = default;
};
RailAction railActionFor(int index);

} // namespace qf
