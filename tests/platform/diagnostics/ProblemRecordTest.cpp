/*
 * Exercises the list of recorded errors from report to stored text. A report is scrubbed, merged
 * with an equal entry or added as a new one, written through the attached writer and passed on to
 * the session log. The fixture keeps both stores in memory and drives the times from one fake
 * clock. Later tests use the process-wide record, which is reached through reportError, zoneError,
 * toolkit messages and uncaught exceptions, and run in child processes where the hooks must be
 * fresh.
 */
#include "platform/diagnostics/ProblemRecord.h"

#include <gtest/gtest.h>

#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/StoreRefused.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/diagnostics/SessionLogStore.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

struct FakeClock
{
    QDateTime now = QDateTime(QDate(2026, 12, 2), QTime(8, 0, 0), Qt::UTC);
    // The callable reads now at each call, so moving now moves the time for the log and the record
    // alike. It points at this object, which must outlive them.
    Clock clock()
    {
        return [this] { return now; };
    }
};

class ProblemRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log.begin(logStore, u"linux"_s);
        log.setKeep(true);
        record.setOn(true);
        record.attachStore([this] { return stored; },
                           [this](const QString& text) {
                               stored = text;
                               ++writes;
                           });
    }

    FakeClock time;
    std::shared_ptr<MemorySessionLogStore> logStore = std::make_shared<MemorySessionLogStore>();
    SessionLog log{time.clock(), u"202612022113"_s};
    ProblemRecord record{[] { return std::optional<QString>(u"en"_s); },
                         [] { return std::optional<QString>(u"reader en genesis 1"_s); }, time.clock(), &log};
    std::optional<QString> stored;
    int writes = 0;
};

} // namespace

TEST_F(ProblemRecordTest, RepeatsCountInOneEntryStoredInMemberOrder)
{
    for (int i = 0; i < 3; ++i) {
        // The clock moves before each report, which puts the three at 08:01, 08:02 and 08:03; t
        // keeps the first time and last the newest.
        time.now = time.now.addSecs(60);
        record.report(u"data"_s, u"disk image malformed"_s, u"#0 qf::LangDb::chapter()"_s, u"reading"_s);
    }
    ASSERT_EQ(record.errors().size(), 1u);
    const RecordedError e = record.errors()[0];
    EXPECT_EQ(e.n, 3);
    EXPECT_EQ(e.t, u"2026-12-02T08:01:00Z"_s);
    EXPECT_EQ(e.last, u"2026-12-02T08:03:00Z"_s);
    EXPECT_EQ(e.lang, u"en"_s);
    EXPECT_EQ(e.place, u"reader en genesis 1"_s);

    const Json list = *parseJson(*stored);
    ASSERT_TRUE(list.is_array());
    std::vector<std::string> keys;
    for (auto it = list[0].begin(); it != list[0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"kind", "msg", "stack", "where", "place", "lang", "n", "t", "last"}));
    EXPECT_TRUE(list[0]["n"].is_number_integer());

    // Every error reaches the session log too.
    EXPECT_EQ(log.current()["error"]["msg"], "disk image malformed");
}

TEST_F(ProblemRecordTest, DistinctFirstFramesAreDistinctEntries)
{
    // Reports 1 and 2 differ in the first frame alone. Report 3 has the first frame and message of
    // report 1 but another kind, so it is a separate entry too.
    record.report(u"data"_s, u"boom"_s, u"#0 qf::A::run()\n#1 qf::B"_s);
    record.report(u"data"_s, u"boom"_s, u"#0 qf::C::run()\n#1 qf::B"_s);
    record.report(u"net"_s, u"boom"_s, u"#0 qf::A::run()\n#1 qf::Other"_s);
    EXPECT_EQ(record.errors().size(), 3u);
}

TEST_F(ProblemRecordTest, HoldsFiftyAndStillCountsRepeats)
{
    for (int i = 0; i < 50; ++i)
        record.report(u"data"_s, QStringLiteral("error %1").arg(i));
    const int writesAtFifty = writes;
    record.report(u"data"_s, u"error new"_s);
    EXPECT_EQ(record.errors().size(), 50u);
    EXPECT_EQ(writes, writesAtFifty) << "a dropped error persists nothing";
    EXPECT_EQ(log.current()["error"]["msg"], "error new") << "it still reaches the session log";
    // Being full blocks new entries, not the count of known ones: error 7 sits at index 7 because
    // entries keep the order of their first report, and its n goes from 1 to 2.
    record.report(u"data"_s, u"error 7"_s);
    EXPECT_EQ(record.errors()[7].n, 2);
}

TEST_F(ProblemRecordTest, NothingKeptCarriesAddressesHomesOrIdentifiers)
{
    record.report(u"net"_s,
                  u"GET https://site.example/a?token=s3cret failed for 123e4567-e89b-12d3-a456-426614174000"_s,
                  u"#0 qf::Http::get() /Users/anna/src/Http.cpp:9"_s, u"download to /home/anna/x from 10.0.0.7"_s);
    const QString all = *stored + QString::fromUtf8(dumpJson(log.current()));
    for (const char* secret : {"s3cret", "anna", "123e4567", "10.0.0.7"}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret)));
    }
}

TEST_F(ProblemRecordTest, OffRecordsNothing)
{
    record.setOn(false);
    record.report(u"data"_s, u"x"_s);
    EXPECT_TRUE(record.errors().empty());
    EXPECT_FALSE(log.current().contains("error"));
}

TEST_F(ProblemRecordTest, EmptyRecordIsStoredAsEmptyText)
{
    record.report(u"data"_s, u"x"_s);
    record.clear();
    // An optional without a value does not equal an empty QString, so this also shows that clear()
    // wrote to the store.
    EXPECT_EQ(stored, QString());
    record.attachStore([this] { return stored; }, [this](const QString& text) { stored = text; });
    EXPECT_TRUE(record.errors().empty());
}

TEST_F(ProblemRecordTest, PrunesOutdatedEntriesInStepsOfTen)
{
    for (int i = 0; i < 25; ++i)
        record.report(u"data"_s, QStringLiteral("error %1").arg(i));
    time.now = time.now.addDays(8);
    record.setKeepDays(7);
    writes = 0;
    // A step drops at most ten entries and tells whether outdated ones remain: 25 become 15, then
    // 5, then 0. The third step returns false although it still drops five and writes.
    EXPECT_TRUE(record.pruneStep());
    EXPECT_TRUE(record.pruneStep());
    EXPECT_FALSE(record.pruneStep());
    EXPECT_TRUE(record.errors().empty());
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(stored, QString());
}

TEST_F(ProblemRecordTest, PruneKeepsRecentEntriesAndZeroDaysKeepsAll)
{
    record.report(u"data"_s, u"old"_s);
    time.now = time.now.addDays(5);
    record.report(u"data"_s, u"recent"_s);
    // From here on old is 8 days of age and recent is 3, so a limit of 7 drops just the first.
    // With 0 days there is no limit.
    time.now = time.now.addDays(3);
    record.setKeepDays(0);
    EXPECT_FALSE(record.pruneStep());
    EXPECT_EQ(record.errors().size(), 2u);
    record.setKeepDays(7);
    EXPECT_FALSE(record.pruneStep());
    ASSERT_EQ(record.errors().size(), 1u);
    EXPECT_EQ(record.errors()[0].msg, u"recent"_s);
}

TEST_F(ProblemRecordTest, LoadsFiftyValidStoredEntriesAndSkipsBadOnes)
{
    Json list = Json::array();
    list.push_back("not an object");
    list.push_back(Json::object({{"kind", ""}, {"t", "2026-01-01T00:00:00Z"}}));
    for (int i = 0; i < 60; ++i) {
        RecordedError e;
        e.kind = u"data"_s;
        e.msg = QStringLiteral("stored %1").arg(i);
        e.t = u"2026-12-01T00:00:00Z"_s;
        e.last = e.t;
        list.push_back(e.toJson());
    }
    // The kind is cut to 16 characters, an n of -4 becomes 1, and a missing last takes the value
    // of t.
    Json odd = Json::object({{"kind", "averyveryverylongkindname"}, {"t", "2026-12-01T00:00:00Z"}, {"n", -4}});
    // Position 2 is right after the two bad entries. Those don't count towards the fifty, so the
    // odd one is loaded first and stored 0 to stored 48 fill the rest.
    list.insert(list.begin() + 2, odd);
    stored = dumpJsonText(list);
    const int before = writes;
    record.attachStore([this] { return stored; },
                       [this](const QString& text) {
                           stored = text;
                           ++writes;
                       });
    EXPECT_EQ(writes, before) << "attaching writes nothing";
    const auto errors = record.errors();
    ASSERT_EQ(errors.size(), 50u);
    EXPECT_EQ(errors[0].kind, u"averyveryverylon"_s);
    EXPECT_EQ(errors[0].n, 1);
    EXPECT_EQ(errors[0].last, errors[0].t);
    EXPECT_EQ(errors[1].msg, u"stored 0"_s);
}

TEST_F(ProblemRecordTest, CorruptOrForeignStoredTextLoadsNothingAndIsReplaced)
{
    // None of these is a JSON array: a broken object, a whole object, a number and two control
    // characters. Attaching gives an empty record, and the next report overwrites the text with a
    // valid array.
    for (const QString& text : {u"{"_s, u"{\"a\":1}"_s, u"42"_s, u"\u0000\u0001"_s}) {
        SCOPED_TRACE(text.toStdString());
        stored = text;
        record.attachStore([this] { return stored; }, [this](const QString& t) { stored = t; });
        EXPECT_TRUE(record.errors().empty());
        record.report(u"data"_s, u"fresh"_s);
        ASSERT_TRUE(parseJson(*stored).has_value());
        EXPECT_TRUE(parseJson(*stored)->is_array());
    }
}

TEST_F(ProblemRecordTest, FailingWriterOrAskersNeverThrowAndAreNotRecordedAgain)
{
    // The language asker, the reader and the writer all throw, and the writer also reports into
    // the record that is calling it. That inner report must be dropped, or each write would cause
    // another; the outer one stays, with an empty language.
    ProblemRecord failing([]() -> std::optional<QString> { throw std::runtime_error("asker"); },
                          [] { return std::optional<QString>(); }, time.clock(), &log);
    failing.setOn(true);
    failing.attachStore([]() -> std::optional<QString> { throw std::runtime_error("read"); },
                        [&](const QString&) {
                            failing.report(u"data"_s, u"inside the writer"_s);
                            throw std::runtime_error("write");
                        });
    EXPECT_NO_THROW(failing.report(u"data"_s, u"outer"_s));
    ASSERT_EQ(failing.errors().size(), 1u);
    EXPECT_EQ(failing.errors()[0].lang, QString());
}

TEST(ProblemRecordInstall, ReportErrorReachesTheInstalledRecord)
{
    resetSessionLog();
    reportError(ReportKind::Data, u"before install"_s);
    ProblemRecord& record = installProblemRecord([] { return std::optional<QString>(); },
                                                 [] { return std::optional<QString>(u"start"_s); });
    record.setOn(true);
    reportError(ReportKind::Data, u"after install"_s, u"opening"_s, u"#0 qf::Main"_s);
    zoneError(u"zone failure"_s, u"#0 qf::Zone"_s);
    // Critical toolkit messages become entries through the message hook, warnings do not. With the
    // report made before the installation left out as well, three entries remain.
    qCritical("toolkit trouble");
    qWarning("only a warning");
    const auto errors = record.errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].msg, u"after install"_s);
    EXPECT_EQ(errors[0].where, u"opening"_s);
    EXPECT_EQ(errors[0].place, u"start"_s);
    EXPECT_EQ(errors[1].kind, u"zone"_s);
    EXPECT_EQ(errors[2].kind, reportKindText(ReportKind::Toolkit));
    EXPECT_EQ(errors[2].msg, u"toolkit trouble"_s);
    uninstallProblemRecord();
    reportError(ReportKind::Data, u"after uninstall"_s);
    resetSessionLog();
}

TEST(ProblemRecordInstall, KeepDaysSetting)
{
    // The values 1, 3, 7, 30 and 0 are taken as they are. The other texts here give 7, even a
    // plain number such as 2.
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"3", 3}, {"7", 7}, {"30", 30}, {"0", 0},
                                                 {"2", 7}, {"", 7},  {"x", 7}, {"-1", 7}};
    for (const auto& [text, days] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ProblemRecord::keepDaysOf(QString::fromLatin1(text)), days);
    }
}

TEST(FailureKind, DataForStoredDataNetForTheRest)
{
    EXPECT_EQ(reportKindText(failureKind(SqlError(11, u"malformed"_s))), u"data"_s);
    EXPECT_EQ(reportKindText(failureKind(QfError(ErrorKind::DamagedDownload, u"digest"_s))), u"data"_s);
    EXPECT_EQ(reportKindText(failureKind(QfError(ErrorKind::Format, u"bad"_s))), u"data"_s);
    EXPECT_EQ(reportKindText(failureKind(StoreRefused(StoreRefusal::NoRoom, 10))), u"data"_s);
    EXPECT_EQ(reportKindText(failureKind(QfError(ErrorKind::Offline, u"offline"_s))), u"net"_s);
    EXPECT_EQ(reportKindText(failureKind(std::runtime_error("connection reset"))), u"net"_s);
    EXPECT_EQ(StoreRefused(StoreRefusal::NoRoom, 10).toString(), u"StoreRefused(noRoom)"_s);
}

namespace {

std::optional<QString> nothing()
{
    return std::nullopt;
}

// A message handler is a plain function pointer, so the lambda below can't capture a counter and
// needs this one.
int g_previousCalls = 0;

} // namespace

// The hooks are installed once per process, so these run in a fresh child process each.
TEST(ProblemRecordHooksDeathTest, UncaughtExceptionIsRecordedBeforeTheDefaultAbort)
{
    // This style starts the test program anew for the child instead of just forking, so hooks set
    // by earlier tests are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ProblemRecord& record = installProblemRecord(nothing, nothing);
            record.setOn(true);
            record.attachStore(
                nothing, [](const QString& text) { std::fprintf(stderr, "stored %s\n", text.toUtf8().constData()); });
            try {
                throw std::runtime_error("boom at /home/anna/x");
            } catch (...) {
                // Called inside the catch block, where the exception is still current and a
                // terminate handler can read its message.
                std::terminate();
            }
        },
        "stored .*\"kind\":\"uncaught\",\"msg\":\"boom at ~/x\"");
}

TEST(ProblemRecordHooksDeathTest, ToolkitHookPassesEveryMessageOnAndRecordsOnlyErrors)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The counting handler is set before the record is installed, so it becomes the previous one
    // and must get both messages. The child's own checks would not reach the parent, so the exit
    // code carries the result.
    EXPECT_EXIT(
        {
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++g_previousCalls; });
            ProblemRecord& record = installProblemRecord(nothing, nothing);
            record.setOn(true);
            qWarning("quiet");
            qCritical("loud");
            const auto errors = record.errors();
            const bool ok = g_previousCalls == 2 && errors.size() == 1 && errors[0].msg == u"loud"_s;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
