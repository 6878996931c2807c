// The reading facet built alone: the English test edition opened by a pack keeper, an in-memory
// user store attached by hand, and a host whose functions record what the facet asks for.

#include "state/reading/Reading.h"

#include <stdexcept>

#include <QDir>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include "data/user/SettingsTable.h"
#include "state/UserStateFixture.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/LocationCode.h"
#include "support/FakePlatform.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Builds the facet on a host made of recording lambdas. Requests to the host land in calls in the
// order they were made, so tests compare sequence as well as content. The user store is left
// unattached here; each test attaches it when it needs it, which lets one test look at the time
// before.
class ReadingAlone : public test::UserStateFixture
{
protected:
    ReadingAlone()
    {
        // The edition has to be on disk before the keeper opens it, below the same root that the
        // fake platform was given.
        QDir().mkpath(dir.path(u"root/datasets"_s));
        test::buildEnglishEdition(dir.path(u"root/datasets"_s));
        keeper.openFirst(u"en"_s, {}, false);

        ReadingHost host;
        host.setting = [this](const QString& key) -> std::optional<QString> {
            const auto it = settings.constFind(key);
            // A key that was never written answers nullopt, which keeps it distinct from a key
            // stored with empty text.
            return it == settings.cend() ? std::nullopt : std::optional<QString>(*it);
        };
        host.setSetting = [this](const QString& key, const QString& value) {
            // Throws before the insert, so a failed write leaves the earlier value in settings.
            if (failStores)
                throw std::runtime_error("disk full");
            settings.insert(key, value);
        };
        host.setLayout = [this](ParallelLayout) { calls.append(u"setLayout"_s); };
        host.openEdition = [this](const QString& code) {
            calls.append(u"openEdition "_s + code);
            // Opens nothing: the request is recorded and the answer is whether the keeper already
            // holds that language. Here en is open from the start.
            return keeper.lang(code) != nullptr;
        };
        host.leaveVisit = [this] { calls.append(u"leaveVisit"_s); };
        host.recordVisit = [this](bool newPage) {
            calls.append(newPage ? u"recordVisit page"_s : u"recordVisit verse"_s);
        };
        host.restUnit = [] { return std::optional<Unit>(); };
        host.linesWritten = [this] { calls.append(u"linesWritten"_s); };
        host.followBookmark = [this](const QString& code) { calls.append(u"followBookmark "_s + code); };
        host.disengageBookmark = [this] { calls.append(u"disengageBookmark"_s); };
        host.arriveInReader = [this] { calls.append(u"arriveInReader"_s); };
        host.showTab = [this](Tab tab) { calls.append(u"showTab "_s + QString::number(tabIndex(tab))); };
        host.takeSearchCode = [this](const SearchCode& code, bool langOpen) {
            calls.append(u"takeSearchCode "_s + code.query + (langOpen ? u" open"_s : u" closed"_s));
        };
        host.notify = [this] { calls.append(u"notify"_s); };
        // Reads now at each call, so a test can move time by changing that member.
        host.clock = [this] { return now; };
        // The host is moved in, so its functions must be set before this line.
        reading = std::make_unique<Reading>(keeper, fields, std::move(host));
        fields.primary = u"en"_s;
    }

    // Counts the history lines written for studied words, leaving other kinds of history out.
    qint64 wordLines() { return sqlCount(u"SELECT count(*) FROM history WHERE kind = 'strongs'"_s); }

    test::FakePlatform platform{dir.path(u"root"_s)};
    DatabaseKeeper keeper{platform, DatabaseKeeper::Hooks{}};
    MirrorFields fields;
    QMap<QString, QString> settings;
    bool failStores = false;
    QStringList calls;
    // Declared last and so destroyed first, while the keeper, the settings and the call list that
    // its host functions use still exist.
    std::unique_ptr<Reading> reading;
};

TEST_F(ReadingAlone, AnArrivalStoresThePlaceFirstThenMovesTheVisitAndNotifies)
{
    reading->attach(*store);
    QSignalSpy arrived(reading.get(), &Reading::arrived);

    reading->open(43, 3, 16);

    EXPECT_EQ(reading->place(), (NativePlace{43, 3, 16}));
    EXPECT_EQ(settings.value(settingKey(Setting::LastLoc)), u"43.3.16"_s);
    // The order matters: the old visit is left before the reader is shown and the new visit
    // recorded, and notify comes last, when the new place is complete.
    EXPECT_EQ(calls, (QStringList{u"disengageBookmark"_s, u"leaveVisit"_s, u"arriveInReader"_s, u"recordVisit page"_s,
                                  u"notify"_s}));
    EXPECT_EQ(arrived.count(), 1);
    // The version counts arrivals. Choosing a verse further down changes the stored place but
    // leaves this at 1.
    EXPECT_EQ(reading->placeVersion(), 1);

    // A verse chosen in the chapter refreshes the visit, no new page.
    calls.clear();
    reading->selectVerse(17);
    EXPECT_EQ(settings.value(settingKey(Setting::LastLoc)), u"43.3.17"_s);
    EXPECT_EQ(calls, (QStringList{u"recordVisit verse"_s, u"notify"_s}));
    EXPECT_EQ(reading->placeVersion(), 1);
}

TEST_F(ReadingAlone, AFailingStoreLeavesThePlaceAndTheVisitAsTheyWere)
{
    reading->attach(*store);
    reading->open(43, 3);
    calls.clear();
    // Set after a successful open, so there is an earlier place and visit that the failures could
    // damage.
    failStores = true;

    EXPECT_THROW(reading->open(43, 4, 1), std::runtime_error);
    EXPECT_THROW(reading->selectVerse(16), std::runtime_error);

    EXPECT_EQ(reading->place(), (NativePlace{43, 3, std::nullopt}));
    EXPECT_EQ(reading->placeVersion(), 1);
    // An empty list shows that the place is stored before the host is asked for anything; a call
    // made ahead of the failing write would have been recorded here.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u", "_s).toStdString();
}

TEST_F(ReadingAlone, BeforeTheUserStoreNothingIsReadOrWrittenThere)
{
    const WordSelection word{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s};
    QSignalSpy wordChanged(reading.get(), &Reading::wordChanged);

    reading->selectWord(word);
    reading->readLastPlace();
    reading->trailShow(unitOf({43, 3, 16}), unitOf({43, 3, 17}));
    reading->trailLeave(true);

    // The selection itself lives in memory and signals its change without a store; just the study
    // line has to wait for one.
    EXPECT_EQ(reading->selectedWord(), word);
    EXPECT_EQ(wordChanged.count(), 1);
    EXPECT_EQ(reading->readingMark(), std::nullopt);
    EXPECT_EQ(reading->goToReadingMark(), ReadingMarkAnswer::None);
    // John 1 without a verse is where the facet stands before any arrival, and readLastPlace
    // leaves it so without a store.
    EXPECT_EQ(reading->place(), (NativePlace{43, 1, std::nullopt}));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u", "_s).toStdString();
    EXPECT_EQ(wordLines(), 0);

    // Once attached, the same word writes its study line and says so.
    reading->attach(*store);
    reading->selectWord(word);
    // The word was already selected, yet it is written now: selecting it again is not skipped as
    // unchanged.
    EXPECT_EQ(wordLines(), 1);
    EXPECT_EQ(calls, (QStringList{u"linesWritten"_s}));
}

TEST_F(ReadingAlone, CodesGoThroughTheHost)
{
    reading->attach(*store);

    // A search code goes to the search screen, with whether its edition is open.
    ASSERT_TRUE(reading->applyLocationCode(u"qf:q/en/eternal%20life"_s).isOk());
    // The edition is requested first because its answer becomes the open or closed flag passed
    // with the search. The query arrives decoded, with %20 turned into a space.
    EXPECT_EQ(calls, (QStringList{u"openEdition en"_s, u"takeSearchCode eternal life open"_s,
                                  u"showTab "_s + QString::number(tabIndex(Tab::Search))}));

    // A refused code asks for nothing.
    calls.clear();
    EXPECT_FALSE(reading->applyLocationCode(u"qf:nonsense"_s).isOk());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u", "_s).toStdString();

    // A place code arrives and shows the reader.
    reading->open(43, 3);
    // The facet writes the code that it then reads, so this checks the round trip without fixing
    // the code's spelling.
    const QString code = reading->locationCodeAt(Ref{43, 3, 16});
    calls.clear();
    ASSERT_TRUE(reading->applyLocationCode(code).isOk());
    EXPECT_EQ(reading->place(), (NativePlace{43, 3, 16}));
    // The tab is switched last, once the arrival has set the place and recorded the visit.
    EXPECT_EQ(calls.last(), u"showTab "_s + QString::number(tabIndex(Tab::Reader)));
    EXPECT_TRUE(calls.contains(u"recordVisit page"_s));
}

} // namespace
