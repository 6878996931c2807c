#pragma once
// The filters of the comments page: they live as long as the program runs and are never stored.

#include <optional>

#include <QString>

namespace qf {

struct CommentFilters
{
    bool mine = false;           // only the user's own entries
    bool drafts = false;         // the user's notes in place of the comments
    std::optional<QString> lang; // only entries of that own language code
    std::optional<QString> who;  // only entries of that person tag

    bool operator==(const CommentFilters&) const = default;
};

} // namespace qf
