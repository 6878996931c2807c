#pragma once
// What the bookmark button, the bar's chips and the bookmarks list do to a bookmark, each with the
// message it gives in the nearest messenger: a new bookmark here, moving one here (with an undo),
// and going to one. Store errors are reported, never thrown into the event loop.

#include <QSizeF>

#include "data/records/Records.h"

class QWidget;

namespace qf {

class AppState;

// The primary edition's verse a bookmark made now would mark: the unit holding the King James
// verse the reader is at, else that verse.
Ref bookmarkHere(AppState& state);
// A new active, engaged bookmark here; with `say`, "app.bm_added" names its verse.
void newBookmarkHereSaying(QWidget* context, AppState& state, bool say);
// Moves the bookmark here and offers to put it back where it was; no offer when it was gone.
void moveBookmarkHereSaying(QWidget* context, AppState& state, qint64 id);
// Opens the bookmark's place; says "app.bm_not_here" when it does not open in this Bible.
void goToBookmarkSaying(QWidget* context, AppState& state, qint64 id);
// The bar has room: no on-screen keyboard and a window at least 500 high.
bool bookmarkBarFits(const QSizeF& window, double bottomInset);

} // namespace qf
