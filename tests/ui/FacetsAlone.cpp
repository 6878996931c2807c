/*
 * Builds program facets without the program. The quiet host functions fill each callback with a
 * harmless answer, and `FacetsAlone` replaces the few that have to reach a neighbouring facet. Its
 * public constructors differ only in how they fill the datasets folder; both delegate to the
 * private one, which fills the folder, opens the databases, and then makes the facets over one
 * shared keeper and an in-memory store.
 */
#include "ui/FacetsAlone.h"

#include <QDir>
#include <QFile>

#include "community/CredentialStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/bookmarks/Tags.h"
#include "support/LangFixtures.h"

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

// The data root inside `dir`, its datasets folder filled by `fill` before the platform sees it.
QString filledRoot(const TempDir& dir, const std::function<void(const QString&)>& fill)
{
    // Returns the root only after `fill` has run, so the call can stand in an initialiser and the
    // files exist before the platform is constructed.
    const QString datasets = dir.path(u"root/datasets"_s);
    QDir().mkpath(datasets);
    fill(datasets);
    return dir.path(u"root"_s);
}

} // namespace

QDateTime quietNow()
{
    // A fixed time keeps results that depend on the date the same on every run.
    return QDateTime(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);
}

ReadingHost quietReadingHost()
{
    ReadingHost host;
    // An empty optional means that nothing is stored, so the facet falls back on its own defaults.
    host.setting = [](const QString&) { return std::optional<QString>(); };
    host.setSetting = [](const QString&, const QString&) {};
    host.setLayout = [](ParallelLayout) {};
    host.openEdition = [](const QString&) { return false; };
    host.leaveVisit = [] {};
    host.recordVisit = [](bool) {};
    host.restUnit = [] { return std::optional<Unit>(); };
    host.linesWritten = [] {};
    host.followBookmark = [](const QString&) {};
    host.disengageBookmark = [] {};
    host.arriveInReader = [] {};
    host.showTab = [](Tab) {};
    host.takeSearchCode = [](const SearchCode&, bool) {};
    host.notify = [] {};
    host.clock = [] { return quietNow().toMSecsSinceEpoch(); };
    return host;
}

SettingsHost quietSettingsHost()
{
    SettingsHost host;
    host.t = [](const QString& key) { return key; };
    host.notify = [] {};
    host.library = [] { return nullptr; };
    host.openRemainingSoon = [] {};
    host.showBar = [] {};
    host.prune = [] {};
    host.settleBookmarks = [] {};
    host.setPrimary = [](const QString&) {};
    host.settingsImported = [](const QSet<QString>&) {};
    host.useSite = [](const std::optional<QString>&) { return false; };
    return host;
}

NotesHost quietNotesHost()
{
    NotesHost host;
    // Each call hands out a new store, so a key saved through one isn't found in the next.
    host.credentials = [] { return std::make_unique<MemoryCredentialStore>(); };
    host.setting = [](Setting) { return std::optional<QString>(); };
    host.setSwitch = [](Setting, bool) {};
    host.bookSlug = [](int) { return std::optional<QString>(); };
    host.bookOfSlug = [](const QString&) { return std::optional<int>(); };
    host.clock = [] { return quietNow(); };
    host.notify = [] {};
    host.userStoreWritten = [] {};
    // The continuation runs at once, inside the call, as if the core were already open.
    host.whenCoreReady = [](std::function<void()> then) { then(); };
    host.returnStart = [] { return false; };
    host.contact = [](bool) {};
    host.takeDailyNotes = [] { return false; };
    return host;
}

ViewHost quietViewHost()
{
    ViewHost host;
    host.notify = [] {};
    host.readerPlace = [] { return SearchFrom{u"en"_s, 43, 3}; };
    host.leaveReader = [] {};
    host.backInReader = [] {};
    host.langOpen = [](const QString&) { return false; };
    host.barAutoHide = [] { return false; };
    return host;
}

HistoryHost quietHistoryHost()
{
    HistoryHost host;
    host.tab = [] { return Tab::Reader; };
    host.seen = [](qint64) {};
    host.notify = [] {};
    host.clock = [] { return quietNow().toMSecsSinceEpoch(); };
    host.countHeatLater = [] {};
    return host;
}

BookmarkHost quietBookmarkHost()
{
    BookmarkHost host;
    host.t = [](const QString& key) { return key; };
    host.notify = [] {};
    return host;
}

PacksHost quietPacksHost()
{
    PacksHost host;
    host.notify = [] {};
    host.setting = [](Setting) { return std::optional<QString>(); };
    host.setSetting = [](Setting, const QString&) {};
    host.clearSetting = [](Setting) {};
    host.choosePrimary = [](const QString&) {};
    host.reopened = [] {};
    host.rememberListed = [](const QString&, const QString&, const QString&) {};
    host.tellPackDamage = [](const QString&, bool) {};
    return host;
}

EditionLabels::Hooks quietLabelHooks()
{
    return EditionLabels::Hooks{[](const QString&) { return std::optional<QString>(); },
                                [](const QString&, const QString&) {}, [](const QString& key) { return key; }};
}

FacetsAlone::FacetsAlone() : FacetsAlone([](const QString& datasets) { buildEnglishEdition(datasets); }) {}

// The lambda may hold `packsDir` by reference because the delegated constructor calls it before
// returning and doesn't keep it.
FacetsAlone::FacetsAlone(const QString& packsDir)
    : FacetsAlone([&packsDir](const QString& datasets) {
          for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s})
              QFile::copy(packsDir + u'/' + name, datasets + u'/' + name);
      })
{
}

// Members are initialised in the order the class declares them, not in the order written here.
// `dir` must stay declared before `platform`, whose root is made inside it, and `platform` before
// `keeper`.
FacetsAlone::FacetsAlone(const std::function<void(const QString&)>& fill)
    : platform(filledRoot(dir, fill)), keeper(platform, DatabaseKeeper::Hooks{}),
      store(SqlDatabase::openMemory(), [] {})
{
    // The databases are opened before a facet is built over the keeper.
    keeper.openFirst(u"en"_s, {}, false);
    settings = std::make_unique<Settings>(fields, keeper, quietSettingsHost());
    settings->attach(store);
    tags = std::make_unique<Tags>();
    tags->attach(store);

    ReadingHost readingHost = quietReadingHost();
    readingHost.openEdition = [this](const QString& code) { return keeper.lang(code) != nullptr; };
    // The view is made last, so this callback must not run before the constructor has finished; it
    // looks the view up only when it is called.
    readingHost.showTab = [this](Tab tab) { view->setTab(tab); };
    // Reads `now` on every call, so a test that moves the time is followed at once.
    readingHost.clock = [this] { return now.toMSecsSinceEpoch(); };
    reading = std::make_unique<Reading>(keeper, fields, std::move(readingHost));
    reading->attach(store);

    ViewHost viewHost = quietViewHost();
    // Answers from the same keeper as the reading, so both agree on which editions are open.
    viewHost.langOpen = [this](const QString& lang) { return keeper.lang(lang) != nullptr; };
    view = std::make_unique<ViewState>(search, std::move(viewHost));
}

// Defined here because the header only declares `Tags`, and its `unique_ptr` needs the full type
// to delete it. The facets are declared last and so are destroyed before the store and keeper they
// use.
FacetsAlone::~FacetsAlone() = default;

} // namespace qf::test
