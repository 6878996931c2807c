#include "ui/reader/bookmarks/BookmarkShades.h"

#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"

namespace qf {

BookmarkShades::BookmarkShades(AppState& state, QObject* parent) : QObject(parent), m_state(state)
{
    connect(&state.bookmarks(), &Bookmarks::bookmarksChanged, this, [this] { m_primary.reset(); });
}

const QHash<Ref, int>& BookmarkShades::shades()
{
    AppState& state = m_state;
    if (m_primary == state.primary())
        return m_shades;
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
    m_shades = std::move(shades);
    m_primary = state.primary();
    return m_shades;
}

} // namespace qf
