#pragma once
// Facets built from their constructors, without the program, for the tests that build a screen
// from its parts: hosts whose callbacks answer plainly and record nothing, and the facets most
// screens read, over a pack keeper in a temporary data folder and a user store in memory.

#include <functional>
#include <memory>

#include <QDateTime>
#include <QString>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace qf {
class Tags;
} // namespace qf

namespace qf::test {

// The time every quiet clock tells: noon on 19 December 2026, UTC.
QDateTime quietNow();

// Quiet hosts: nothing stored is found and writes go nowhere, no edition opens on request, nobody
// is told of a change, a text is its key. A builder sets again the few callbacks it wires to the
// facets beside it.
ReadingHost quietReadingHost();
SettingsHost quietSettingsHost();
// Its signature keys live in a keyring in memory.
NotesHost quietNotesHost();
// The reader stands at John 3 in English; no edition is open.
ViewHost quietViewHost();
HistoryHost quietHistoryHost();
BookmarkHost quietBookmarkHost();
PacksHost quietPacksHost();
EditionLabels::Hooks quietLabelHooks();

// The settings, tags, reading and view facets over the English edition, as the program wires them
// where one facet reads another (the reading opens editions in the keeper and shows tabs in the
// view); the rest of their hosts are quiet. The settings, tags and reading are attached to the store.
class FacetsAlone
{
public:
    // The English test edition made in the data folder and opened.
    FacetsAlone();
    // The carried core and English edition copied from the folder the build made them in, and
    // opened; a missing pack leaves its database closed.
    explicit FacetsAlone(const QString& packsDir);
    ~FacetsAlone();

    FacetsAlone(const FacetsAlone&) = delete;
    FacetsAlone& operator=(const FacetsAlone&) = delete;

    TempDir dir;
    FakePlatform platform;
    DatabaseKeeper keeper;
    MirrorFields fields;
    UserStore store;
    SearchHandOver search;
    // What the facets' clocks tell; a test may move it.
    QDateTime now = quietNow();
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Tags> tags;
    std::unique_ptr<Reading> reading;
    std::unique_ptr<ViewState> view;

private:
    FacetsAlone(const std::function<void(const QString& datasets)>& fill);
};

} // namespace qf::test
