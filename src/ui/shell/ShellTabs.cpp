/*
 * Holds the fixed lists of tabs and rail destinations and converts between a tab and a rail index.
 * The two conversions rest on the order of the rail list: three plain tabs first, then the More
 * pages from index 3. A change to that list must be made in both functions too.
 */
#include "ui/shell/ShellTabs.h"

using namespace Qt::StringLiterals;

namespace qf {

const QList<NavEntry>& shellTabs()
{
    // An entry that names the same icon twice looks the same whether selected or not.
    static const QList<NavEntry> tabs = {
        {u"app.read"_s, ShellIcon::Book, ShellIcon::BookFilled},
        {u"search.button"_s, ShellIcon::Search, ShellIcon::Search},
        {u"breadcrumb.topics"_s, ShellIcon::Topics, ShellIcon::Topics},
        {u"app.history"_s, ShellIcon::History, ShellIcon::History},
        {u"app.tags"_s, ShellIcon::Label, ShellIcon::LabelFilled},
        {u"app.more"_s, ShellIcon::Dots, ShellIcon::Dots},
    };
    return tabs;
}

const QList<NavEntry>& railDestinations()
{
    static const QList<NavEntry> rail = {
        {u"app.read"_s, ShellIcon::Book, ShellIcon::BookFilled},
        {u"breadcrumb.topics"_s, ShellIcon::Topics, ShellIcon::Topics},
        {u"app.tags"_s, ShellIcon::Label, ShellIcon::LabelFilled},
        {u"app.languages"_s, ShellIcon::Translate, ShellIcon::Translate},
        {u"app.comments"_s, ShellIcon::Comments, ShellIcon::CommentsFilled},
        {u"app.settings"_s, ShellIcon::Gear, ShellIcon::GearFilled},
    };
    return rail;
}

std::optional<int> railIndexFor(Tab tab, MorePage moreTab)
{
    switch (tab) {
    case Tab::Reader:
        return 0;
    case Tab::Topics:
        return 1;
    case Tab::Tags:
        return 2;
    case Tab::More:
        // More page 1, for example, is rail destination 4.
        return pageIndex(moreTab) + 3;
    case Tab::Search:
    case Tab::History:
        break;
    }
    return std::nullopt;
}

RailAction railActionFor(int index)
{
    static const Tab tabs[] = {Tab::Reader, Tab::Topics, Tab::Tags};
    if (index >= 0 && index < 3)
        return {false, tabs[index], MorePage::Library};
    // Index 4 gives More page 1. Values out of range are clamped: 9 gives page 2, and a negative
    // index, which fails the test above, gives page 0.
    return {true, Tab::More, morePageAt(std::clamp(index - 3, 0, 2)).value_or(MorePage::Library)};
}

} // namespace qf
