#include "ui/verse/VersePageParts.h"

#include <QDir>
#include <QFile>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/Tabs.h"

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

QString rootWithPacks(const TempDir& dir, const QString& packsDir)
{
    const QString root = dir.path(u"root"_s);
    QDir().mkpath(root + u"/datasets"_s);
    for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s})
        QFile::copy(packsDir + u'/' + name, root + u"/datasets/"_s + name);
    return root;
}

ReadingHost quietReadingHost()
{
    ReadingHost host;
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
    host.clock = [] { return qint64(1'700'000'000'000); };
    return host;
}

} // namespace

VersePageParts::VersePageParts(const QString& packsDir)
    : platform(rootWithPacks(dir, packsDir)), keeper(platform, DatabaseKeeper::Hooks{}),
      fonts([](const QByteArray&) { return true; })
{
    keeper.openFirst(u"en"_s, {}, false);
    labels = std::make_unique<EditionLabels>(
        keeper, EditionLabels::Hooks{[](const QString&) { return std::optional<QString>(); },
                                     [](const QString&, const QString&) {}, [](const QString& key) { return key; }});
    store = std::make_unique<UserStore>(SqlDatabase::openReadWrite(dir.path(u"user.sqlite"_s)), [] {});
    reading = std::make_unique<Reading>(keeper, fields, quietReadingHost());
    HistoryHost historyHost;
    historyHost.tab = [] { return Tab::Reader; };
    historyHost.seen = [](qint64) {};
    historyHost.notify = [] {};
    historyHost.clock = [] { return qint64(1'700'000'000'000); };
    historyHost.countHeatLater = [] {};
    history = std::make_unique<History>(*reading, historyHost);
    history->attach(*store);
    tags = std::make_unique<Tags>();
    tags->attach(*store);
    SettingsHost settingsHost;
    settingsHost.t = [](const QString& key) { return key; };
    settings = std::make_unique<Settings>(fields, keeper, settingsHost);
    downloads = std::make_unique<DatasetDownloads>();
    packs = std::make_unique<Packs>(platform, keeper, fonts, fields, *downloads, options, QString(), PacksHost{});
    BookmarkHost bookmarkHost;
    bookmarkHost.t = [](const QString& key) { return key; };
    bookmarks = std::make_unique<Bookmarks>(*reading, bookmarkHost);
    readingAudio = createReadingAudioStore(dir.path(u"root"_s));
}

VersePageParts::~VersePageParts() = default;

bool VersePageParts::ok() const
{
    return keeper.lang(u"en"_s) && keeper.core();
}

VersePageSources VersePageParts::sources()
{
    return VersePageSources{.texts = texts,
                            .fields = fields,
                            .databases = keeper,
                            .labels = *labels,
                            .fonts = fonts,
                            .reading = *reading,
                            .history = *history,
                            .tags = *tags,
                            .settings = *settings,
                            .packs = *packs,
                            .bookmarks = *bookmarks,
                            .start = nullptr,
                            .readingAudio = *readingAudio,
                            .notesTab = {}};
}

} // namespace qf::test
