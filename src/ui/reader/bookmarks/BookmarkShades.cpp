#include "ui/reader/bookmarks/BookmarkShades.h"

#include <optional>

#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"

namespace qf {

namespace {

struct Cache
{
    const AppState* state = nullptr;
    qint64 version = -1;
    QString primary;
    QHash<Ref, int> shades;
};

Cache& cache()
{
    static Cache one;
    return one;
}

} // namespace

const QHash<Ref, int>& BookmarkShades::of(AppState& state)
{
    Cache& kept = cache();
    const qint64 version = state.bookmarks().bookmarksVersion();
    if (kept.state == &state && kept.version == version && kept.primary == state.primary())
        return kept.shades;
    QHash<Ref, int> shades;
    const std::optional<qint64> active = state.bookmarks().activeBookmark();
    const QList<BookmarkRow> rows = state.bookmarks().bookmarkRows();
    std::optional<BookmarkRow> activeRow;
    // Most recently used first: walk from the end so the newer one wins.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        if (active && row->id == *active) {
            activeRow = *row;
            continue;
        }
        if (const std::optional<Ref> kjv = bookmarkKjv(state, row->code))
            shades.insert(*kjv, row->color);
    }
    if (activeRow)
        if (const std::optional<Ref> kjv = bookmarkKjv(state, activeRow->code))
            shades.insert(*kjv, activeRow->color);
    kept = Cache{&state, version, state.primary(), std::move(shades)};
    return kept.shades;
}

void BookmarkShades::reset()
{
    cache() = Cache{};
}

} // namespace qf
