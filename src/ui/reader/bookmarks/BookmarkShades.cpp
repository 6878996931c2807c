/*
 * Builds the map from verse to colour id on demand and keeps it with the primary language it was
 * built for; a change of the bookmarks only clears that language, so the next `shades` call builds
 * anew.
 */
#include "ui/reader/bookmarks/BookmarkShades.h"

#include "data/user/MirrorFields.h"
#include "state/bookmarks/Bookmarks.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"

namespace qf {

BookmarkShades::BookmarkShades(Bookmarks& bookmarks, const BookmarkPlaceSources& places, QObject* parent)
    : QObject(parent), m_bookmarks(bookmarks), m_places(places)
{
    connect(&bookmarks, &Bookmarks::bookmarksChanged, this, [this] { m_primary.reset(); });
}

const QHash<Ref, int>& BookmarkShades::shades()
{
    if (m_primary == m_places.fields.primary)
        return m_shades;
    QHash<Ref, int> shades;
    const std::optional<qint64> active = m_bookmarks.activeBookmark();
    const QList<BookmarkRow> rows = m_bookmarks.bookmarkRows();
    std::optional<BookmarkRow> activeRow;
    // Most recently used first: walk from the end so the newer one wins.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        if (active && row->id == *active) {
            activeRow = *row;
            continue;
        }
        if (const std::optional<Ref> kjv = bookmarkKjv(m_places, row->code))
            shades.insert(*kjv, row->color);
    }
    // Inserted last, because `insert` replaces a colour already held for the verse.
    if (activeRow)
        if (const std::optional<Ref> kjv = bookmarkKjv(m_places, activeRow->code))
            shades.insert(*kjv, activeRow->color);
    // Stored only after the lookups: if one throws, the members stay as they were and the next
    // call tries again.
    m_shades = std::move(shades);
    m_primary = m_places.fields.primary;
    return m_shades;
}

} // namespace qf
