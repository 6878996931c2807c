/*
 * Exercises the small record of one run that tells the next run how it ended. begin() reads what
 * the earlier run left, setKeep() decides whether anything is written, and after that changes go
 * to the store as one JSON text. Several SessionLog objects over one shared store play successive
 * starts of the program. The state found in the store, front or away, decides whether the earlier
 * run counts as stopped on the screen. The final tests cover the dialog observer and the place of
 * the file.
 */
#include "platform/diagnostics/SessionLog.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/diagnostics/SessionLogStore.h"
#include "support/TempDataRoot.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

const QString kBuild = u"202612022113"_s;

struct FakeClock
{
    QDateTime now = QDateTime(QDate(2026, 12, 2), QTime(21, 13, 5), Qt::UTC);
    Clock clock()
    {
        return [this] { return now; };
    }
    void advance(int seconds) { now = now.addSecs(seconds); }
};

// Gives a null Json for a store that was not written, is empty or holds unreadable text, so a test
// fails at its own check and not in the parser.
Json stored(const std::shared_ptr<MemorySessionLogStore>& store)
{
    const std::optional<QString> text = store->read();
    if (!text || text->isEmpty())
        return Json();
    return parseJson(*text).value_or(Json());
}

std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// An event is an array with its text at index 1; tests look for the nav mark at index 2.
QString eventText(const Json& record, std::size_t index)
{
    return fromStd(record["events"][index][1].get<std::string>());
}

class SessionLogTest : public ::testing::Test
{
protected:
    FakeClock time;
    std::shared_ptr<MemorySessionLogStore> store = std::make_shared<MemorySessionLogStore>();
    SessionLog log{time.clock(), kBuild};
};

} // namespace

TEST_F(SessionLogTest, FirstStartWritesTheRecordInItsMemberOrderOnceKeepIsOn)
{
    log.begin(store, u"linux"_s);
    EXPECT_FALSE(store->read().has_value()) << "nothing is written before recording is decided";
    log.setKeep(true);
    const Json record = stored(store);
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"v", "start", "build", "platform", "state", "seen", "place", "events"}));
    EXPECT_EQ(record["v"], 1);
    EXPECT_EQ(record["start"], "2026-12-02T21:13:05Z");
    EXPECT_EQ(record["build"], "202612022113");
    EXPECT_EQ(record["state"], "front");
    EXPECT_EQ(eventText(record, 0), u"start 202612022113 linux"_s);
    EXPECT_FALSE(log.lastStop().has_value());

    log.error(u"data"_s, u"boom"_s);
    log.place(u"reader en genesis 1"_s);
    const Json after = stored(store);
    // The error member is absent until there is an error, and then comes last here.
    EXPECT_EQ(keysOf(after).back(), "error");
    EXPECT_EQ(after["place"], "reader en genesis 1");
}

TEST_F(SessionLogTest, KeepsTwentyEventsAndCutsLongTexts)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    for (int i = 0; i < 25; ++i) {
        time.advance(1);
        log.note(QStringLiteral("event %1").arg(i));
    }
    Json record = stored(store);
    ASSERT_EQ(record["events"].size(), 20u);
    // The start event and 25 notes make 26, so the oldest six go: the start event and event 0 to
    // event 4.
    EXPECT_EQ(eventText(record, 0), u"event 5"_s);
    EXPECT_EQ(eventText(record, 19), u"event 24"_s);

    log.note(QString(200, u'e'), true);
    record = stored(store);
    // Both limits include the ellipsis: 119 + 1 = 120 for an event, 199 + 1 = 200 for an error.
    EXPECT_EQ(eventText(record, 19), QString(119, u'e') + u"\u2026"_s);
    EXPECT_EQ(record["events"][19][2], "nav");

    log.error(u"net"_s, QString(250, u'm'));
    record = stored(store);
    EXPECT_EQ(fromStd(record["error"]["msg"].get<std::string>()), QString(199, u'm') + u"\u2026"_s);
}

TEST_F(SessionLogTest, EventsAreScrubbed)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    log.note(u"fetch https://site.example/a?key=secret by anna@mail.example.com at /home/anna/x"_s);
    EXPECT_EQ(eventText(stored(store), 1), u"fetch https://site.example/a by #email at ~/x"_s);
}

TEST_F(SessionLogTest, PlaceTwiceAddsOneEvent)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    log.place(u"reader en 1 1"_s);
    log.place(u"reader en 1 1"_s);
    const Json record = stored(store);
    ASSERT_EQ(record["events"].size(), 2u);
    EXPECT_EQ(eventText(record, 1), u"at reader en 1 1"_s);
}

TEST_F(SessionLogTest, RunThatStoppedOnTheScreenBecomesLastStopWithItsSentence)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    log.place(u"reader en genesis 3"_s);
    log.error(u"data"_s, u"disk image malformed"_s);
    // The process dies here: the file still says "front".

    time.advance(3600);
    // A second log on the same store is the next start. It finds the state front, which a run that
    // left the screen would have changed to away, and so keeps the old record as last_stop.
    SessionLog next(time.clock(), kBuild);
    next.begin(store, u"linux"_s);
    next.setKeep(true);
    const Json record = stored(store);
    EXPECT_EQ(keysOf(record).back(), "last_stop");
    ASSERT_TRUE(next.lastStop().has_value());
    EXPECT_EQ(record["last_stop"]["at"], "2026-12-02T22:13:05Z");
    // Nested stops would make the file grow with each one.
    EXPECT_FALSE(record["last_stop"]["record"].contains("last_stop"));
    EXPECT_EQ(eventText(record, 1), u"the run before stopped on the screen"_s);

    // The sentence shows local times, so the expected ones are converted too and the test holds in
    // any time zone. The time of the last error stays in UTC as stored.
    const auto local = [](const char* iso) {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)
            .toLocalTime()
            .toString(u"yyyy-MM-dd HH:mm:ss"_s);
    };
    EXPECT_EQ(next.stopLineOf(*next.lastStop()),
              u"Stopped on the screen: last seen "_s + local("2026-12-02T21:13:05Z") +
                  u" at reader en genesis 3; started "_s + local("2026-12-02T21:13:05Z") +
                  u" (build 202612022113); next start "_s + local("2026-12-02T22:13:05Z") +
                  u"; last error 2026-12-02T21:13:05Z data: disk image malformed"_s);

    // A run that went away leaves the older stop as it was.
    next.front(false);
    SessionLog third(time.clock(), kBuild);
    third.begin(store, u"linux"_s);
    third.setKeep(true);
    // The third start finds away and adds no stop of its own, yet carries the earlier one into its
    // new record.
    EXPECT_EQ(stored(store)["last_stop"], record["last_stop"]);
}

TEST_F(SessionLogTest, StopLineShowsQuestionMarksForWhatIsMissing)
{
    Json record = Json::object();
    record["seen"] = "not a time";
    // seen can't be parsed, and start and build are missing; all three give a question mark
    // instead of an error.
    const QString line = SessionLog::stopLine(record, time.now);
    EXPECT_TRUE(line.startsWith(u"Stopped on the screen: last seen ?; started ? (build ?); next start "_s))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(u"; no error caught"_s));
}

TEST_F(SessionLogTest, KeepOffAtStartLeavesTheFileAndShowsTheEarlierRecord)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    log.front(false);
    const QString before = *store->read();
    const int writes = store->writes();

    SessionLog next(time.clock(), kBuild);
    next.begin(store, u"linux"_s);
    // Switching off before this log was ever on leaves the file alone, and current() goes on
    // showing the earlier run's record.
    next.setKeep(false);
    next.note(u"ignored"_s);
    next.place(u"reader en 2 2"_s);
    next.alive();
    EXPECT_EQ(*store->read(), before);
    EXPECT_EQ(store->writes(), writes);
    EXPECT_EQ(next.current()["state"], "away");

    // On again: a new record keeps the shown events and adds the note.
    next.setKeep(true);
    const Json record = stored(store);
    EXPECT_EQ(record["state"], "front");
    EXPECT_EQ(eventText(record, record["events"].size() - 1), u"record turned on"_s);
    EXPECT_EQ(eventText(record, 0), u"start 202612022113 linux"_s);
}

TEST_F(SessionLogTest, SwitchingOffWhileOnWritesStateOffOnce)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    log.setKeep(false);
    // Left at front, the file would look to the next start like a run that stopped on the screen.
    EXPECT_EQ(stored(store)["state"], "off");
    const int writes = store->writes();
    log.setKeep(false);
    log.note(u"x"_s);
    EXPECT_EQ(store->writes(), writes);
}

TEST_F(SessionLogTest, EventsNotedBeforeBeginFollowTheStartEvent)
{
    // Held until begin() adds the start event, which has to stay first.
    log.note(u"early"_s, true);
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    const Json record = stored(store);
    ASSERT_EQ(record["events"].size(), 2u);
    EXPECT_EQ(eventText(record, 1), u"early"_s);
    EXPECT_EQ(record["events"][1][2], "nav");
}

TEST_F(SessionLogTest, ForgetBeforeDropsOldEventsErrorAndStop)
{
    log.begin(store, u"linux"_s);
    EXPECT_FALSE(log.forgetBefore(u"2030-01-01T00:00:00Z"_s)) << "undecided does nothing";
    log.setKeep(true);
    log.error(u"data"_s, u"old"_s);
    time.advance(86400 * 3);
    log.note(u"recent"_s);
    // The clock now stands at 5 December. The start event and the error date from the 2nd and go,
    // the note stays, and a second call has nothing left to drop.
    EXPECT_TRUE(log.forgetBefore(u"2026-12-04T00:00:00Z"_s));
    const Json record = stored(store);
    EXPECT_FALSE(record.contains("error"));
    ASSERT_EQ(record["events"].size(), 1u);
    EXPECT_EQ(eventText(record, 0), u"recent"_s);
    EXPECT_FALSE(log.forgetBefore(u"2026-12-04T00:00:00Z"_s));
}

TEST_F(SessionLogTest, ClearWithKeepOffEmptiesTheStore)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    log.setKeep(false);
    log.clear();
    // clear() has to write here although keep is off, a state in which notes leave the store
    // alone.
    EXPECT_EQ(store->read(), QString());
    EXPECT_FALSE(log.lastStop().has_value());
}

TEST_F(SessionLogTest, CorruptOrForeignFileCountsAsNoRecordAndIsReplaced)
{
    // The last text is a valid object whose members have the wrong types, so reading has to check
    // types too and not just syntax.
    for (const QString& text : {u"{not json"_s, u"[1,2,3]"_s, u"\"text\""_s, u"{\"state\": 5, \"events\": 7}"_s}) {
        SCOPED_TRACE(text.toStdString());
        store->write(text);
        SessionLog fresh(time.clock(), kBuild);
        fresh.begin(store, u"linux"_s);
        fresh.setKeep(true);
        fresh.note(u"ok"_s);
        const Json record = stored(store);
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record["v"], 1);
        EXPECT_FALSE(fresh.lastStop().has_value());
    }
}

TEST_F(SessionLogTest, ObserverNotesDialogsAboveTheFirstPage)
{
    log.begin(store, u"linux"_s);
    log.setKeep(true);
    SessionLogObserver observer(log);
    // The first page makes depth 1 without an event, so opening the dialog gives depth 2 and
    // closing it returns to 1.
    observer.pushed(u"reader"_s, SessionLogObserver::RouteKind::Page);
    observer.pushed({}, SessionLogObserver::RouteKind::Dialog);
    observer.popped({}, SessionLogObserver::RouteKind::Dialog);
    const Json record = stored(store);
    ASSERT_EQ(record["events"].size(), 3u);
    EXPECT_EQ(eventText(record, 1), u"open dialog (depth 2)"_s);
    EXPECT_EQ(eventText(record, 2), u"close dialog (depth 1)"_s);
}

TEST(SessionLogStore, FileLiesInTheSupportFolderWhateverTheDataRoot)
{
    test::TempDataRoot root;
    test::TempDir support;
    std::unique_ptr<SessionLogStore> store = openSessionLogStore(support.path());
    EXPECT_FALSE(store->read().has_value());
    store->write(u"{\"v\":1}"_s);
    // The data root and the support folder are separate temporary folders, so the file can be
    // shown to lie in one and not the other.
    EXPECT_EQ(support.read(u"session_log.json"_s), QByteArray("{\"v\":1}"));
    EXPECT_FALSE(QDir(root.home()).exists(u"session_log.json"_s));
    EXPECT_FALSE(QDir(root.root()).exists(u"session_log.json"_s));
    EXPECT_EQ(store->read(), u"{\"v\":1}"_s);
    EXPECT_FALSE(applicationSupportFolder().startsWith(root.home()));

    // Without a folder the log lives in memory.
    EXPECT_NE(dynamic_cast<MemorySessionLogStore*>(openSessionLogStore(QString()).get()), nullptr);
}
