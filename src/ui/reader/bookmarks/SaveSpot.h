#pragma once
// Saving the reader's place as a named bookmark that does not become the active one.

class QWidget;

namespace qf {

struct BookmarkSources;

// Asks for a name (the verse's or the chapter's label first) in a dialog; saving adds the
// bookmark, tells the bookmark state and says where it went. Cancelling does nothing.
void saveSpot(QWidget* context, const BookmarkSources& from);

} // namespace qf
