#pragma once
// The colour ids of the bookmarked King James verses, for shading verse numbers: kept until the
// bookmarks change or the primary language moves.

#include <optional>

#include <QHash>
#include <QObject>
#include <QString>

#include "data/records/Records.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"

namespace qf {

class Bookmarks;

class BookmarkShades : public QObject
{
    Q_OBJECT

public:
    // Made before the screen's own handlers of bookmarksChanged, so that they read the new shades.
    BookmarkShades(Bookmarks& bookmarks, const BookmarkPlaceSources& places, QObject* parent = nullptr);

    // The more recently used bookmark wins a verse, the active one over all. Store errors pass on.
    const QHash<Ref, int>& shades();

private:
    Bookmarks& m_bookmarks;
    BookmarkPlaceSources m_places;
    std::optional<QString> m_primary; // nothing until read and after the bookmarks change
    QHash<Ref, int> m_shades;
};

} // namespace qf
