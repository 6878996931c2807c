#pragma once
// What the bookmark button, the bar's chips and the bookmarks list do to a bookmark, each with the
// message it gives in the nearest messenger: a new bookmark here, moving one here (with an undo),
// and going to one. Store errors are reported, never thrown into the event loop.

#include <QSizeF>

#include "data/records/Records.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"

class QWidget;

namespace qf {

class Bookmarks;
class History;
class StateServices;

// What the bookmark actions use: the bookmarks, where the reader is, and the texts they say.
struct BookmarkSources
{
    Bookmarks& bookmarks;
    const History& history;
    Reading& reading;
    const DatabaseKeeper& databases;
    const MirrorFields& fields;
    const StateServices& texts;

    BookmarkPlaceSources places() const { return {reading, databases, fields}; }
};

// The primary edition's verse a bookmark made now would mark: the unit holding the King James
// verse the reader is at, else that verse.
Ref bookmarkHere(const BookmarkSources& from);
// A new active, engaged bookmark here; with `say`, "app.bm_added" names its verse.
void newBookmarkHereSaying(QWidget* context, const BookmarkSources& from, bool say);
// Moves the bookmark here and offers to put it back where it was; no offer when it was gone.
void moveBookmarkHereSaying(QWidget* context, const BookmarkSources& from, qint64 id);
// Opens the bookmark's place; says "app.bm_not_here" when it does not open in this Bible.
void goToBookmarkSaying(QWidget* context, const BookmarkSources& from, qint64 id);
// The bar has room: no on-screen keyboard and a window at least 500 high.
bool bookmarkBarFits(const QSizeF& window, double bottomInset);

} // namespace qf
