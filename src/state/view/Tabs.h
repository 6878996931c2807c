#pragma once
// The window's six tabs and the More tab's pages. Their order is the bar's and the rail's; the
// numbers only matter where a list of pages is indexed by them.

#include <optional>

namespace qf {

enum class Tab
{
    Reader,
    Search,
    Topics,
    History,
    Tags,
    More,
};
inline constexpr int tabCount = 6;

enum class MorePage
{
    Library,
    Comments,
    Settings,
};
inline constexpr int morePageCount = 3;

constexpr int tabIndex(Tab tab)
{
    return static_cast<int>(tab);
}

constexpr int pageIndex(MorePage page)
{
    return static_cast<int>(page);
}

// The tab at a bar or page-list position; nothing outside the six.
constexpr std::optional<Tab> tabAt(int index)
{
    if (index < 0 || index >= tabCount)
        return std::nullopt;
    return static_cast<Tab>(index);
}

constexpr std::optional<MorePage> morePageAt(int index)
{
    if (index < 0 || index >= morePageCount)
        return std::nullopt;
    return static_cast<MorePage>(index);
}

} // namespace qf
