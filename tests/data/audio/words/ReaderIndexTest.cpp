/*
 * Checks how the list of lemmas with a reader recording is parsed and loaded. ReaderIndex is one
 * shared instance that takes its data from an installed pack or, failing that, from the site, and
 * keeps it once it has landed so that later callers need no request. A failed load still answers,
 * with an empty set, but stores nothing and so can be tried again. Each fixture test points the
 * instance at its own local server before loading.
 */
#include "data/audio/words/ReaderIndex.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/words/IoAudioStore.h"
#include "platform/net/NetGate.h"
#include "support/LocalHttpServer.h"
#include "support/StoredZipWriter.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Only entries whose value is an object count, even an empty one: G26 and G25 stay, while G1 with
// an array and G2 with a string are dropped.
const QByteArray kIndex = R"({"G26": {"n": 3}, "G25": {}, "G1": [1], "G2": "x"})";
// Of the seven G26 entries three survive, with n 0, 1 and 5. An empty form, a missing n, the
// fractional 4.5 and a bare string are skipped one by one without losing their neighbours. The
// last entry has cit as the string "true", which is not a boolean, so it is kept with the flag
// false.
const QByteArray kForms = R"({
  "G26": [{"form": "ἀγάπη", "n": 0, "cit": true}, {"form": "ἀγάπης", "n": 1, "ref": "Rom 5:8"},
          {"form": "", "n": 2}, {"form": "ἀγάπην"}, {"form": "ἀγάπῃ", "n": 4.5}, "ἀγάπαι", {"form": "ἀγαπῶν", "n": 5, "cit": "true"}],
  "G25": [],
  "G1": {"form": "x", "n": 1}
})";

class ReaderIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // The reset drops whatever an earlier test loaded and sets the site address, so it has to
        // follow the server's start.
        ReaderIndex::instance().resetForTests(server.baseUrl());
    }
    void TearDown() override { ReaderIndex::instance().resetForTests({}); }

    // Loads and waits for the answer.
    std::optional<QSet<QString>> loadNow()
    {
        std::optional<QSet<QString>> answer;
        ReaderIndex::instance().load(store, &context, [&](const QSet<QString>& ids) { answer = ids; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer;
    }

    void installReaderPack(const QByteArray& index, const QByteArray& forms)
    {
        // The forms travel in the same pack as the index, so one install gives loadLocal both
        // lists.
        const QByteArray pack = test::zipOf({{"reader_index.json", index},
                                             {"forms_index.json", forms},
                                             {"index.json", R"({"set": "reader", "format": "m4a"})"}});
        ASSERT_TRUE(store.installNow(u"reader"_s, u"m4a"_s, pack, {}));
    }

    test::TempDir dir;
    IoAudioStore store{dir.path()};
    test::LocalHttpServer server;
    QObject context;
};

} // namespace

TEST(ReaderIndexFiles, ParseWhatFollowsTheRulesAndSkipTheRest)
{
    EXPECT_EQ(parseReaderIndex(QString::fromUtf8(kIndex)), (QSet<QString>{u"G26"_s, u"G25"_s}));
    EXPECT_TRUE(parseReaderIndex(u"[]"_s).isEmpty());
    EXPECT_TRUE(parseReaderIndex(u"{"_s).isEmpty());

    const ReaderForms forms = parseReaderForms(QString::fromUtf8(kForms));
    EXPECT_EQ(forms.keys(), QList<QString>{u"G26"_s}) << "an empty array or a non-array leaves the entry out";
    EXPECT_EQ(forms.value(u"G26"_s),
              (QList<ReaderForm>{{u"ἀγάπη"_s, 0, true}, {u"ἀγάπης"_s, 1, false}, {u"ἀγαπῶν"_s, 5, false}}));
    EXPECT_TRUE(parseReaderForms(u"7"_s).isEmpty());
}

TEST(ReaderIndexFiles, GreekRangesAreSearchedByNumber)
{
    const struct
    {
        const char* number;
        // The cases sit on the edges of the ranges: G533 is in and G534 is out, G5624 is in and
        // G5625 is out. A letter suffix, a Hebrew number or a bare G is refused rather than read
        // as the nearest number.
        bool has;
    } cases[] = {{"G1", false},    {"G2", true},    {"G10", false},   {"G533", true},  {"G534", false}, {"G3202", true},
                 {"G3250", false}, {"G5624", true}, {"G5625", false}, {"G26a", false}, {"H26", false},  {"G", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(greekHasReader(QString::fromUtf8(c.number)), c.has);
    }
}

TEST_F(ReaderIndexTest, TheInstalledPackComesFirstAndNeverAsksTheSite)
{
    installReaderPack(kIndex, kForms);
    ReaderIndex& index = ReaderIndex::instance();
    QSignalSpy landed(&index, &ReaderIndex::landedChanged);
    EXPECT_EQ(index.loadLocal(store), (QSet<QString>{u"G26"_s, u"G25"_s}));
    EXPECT_EQ(landed.count(), 1);
    ASSERT_TRUE(index.forms());
    EXPECT_EQ(index.forms()->value(u"G26"_s).size(), 3);
    // After loadLocal the data has landed, so load answers from memory; landed stays at 1 because
    // nothing new arrived.
    EXPECT_EQ(loadNow(), (QSet<QString>{u"G26"_s, u"G25"_s}));
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(index.landed(), 1);
}

TEST_F(ReaderIndexTest, WithoutAPackTheSiteAnswersAndCallersShareOneLoad)
{
    server.route(u"/assets/audio/lemma/reader/index.json"_s, 200, kIndex);
    server.route(u"/assets/audio/lemma/reader/forms_index.json"_s, 200, kForms);
    ReaderIndex& index = ReaderIndex::instance();
    EXPECT_FALSE(index.loadLocal(store)) << "no pack";

    std::optional<QSet<QString>> first;
    std::optional<QSet<QString>> second;
    index.load(store, &context, [&](const QSet<QString>& ids) { first = ids; });
    // The second call comes before the event loop has run, so the first load is still open and
    // both callbacks wait for its single request.
    index.load(store, &context, [&](const QSet<QString>& ids) { second = ids; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 5000));
    EXPECT_EQ(*first, (QSet<QString>{u"G26"_s, u"G25"_s}));
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(server.requestCount(u"/assets/audio/lemma/reader/index.json"_s), 1);
    EXPECT_EQ(index.lastStatus(), 200);
    ASSERT_TRUE(index.forms());
    EXPECT_EQ(index.forms()->value(u"G26"_s).first().form, u"ἀγάπη"_s);

    // Landed: answered at once, without another request.
    bool answered = false;
    index.load(store, &context, [&](const QSet<QString>&) { answered = true; });
    EXPECT_TRUE(answered);
    // Two requests in all: one for the index and one for the forms.
    EXPECT_EQ(server.totalRequests(), 2);
}

TEST_F(ReaderIndexTest, AMissingIndexIsRememberedAndAskedAgainNextTime)
{
    server.route(u"/assets/audio/lemma/reader/index.json"_s, 404, "no");
    ReaderIndex& index = ReaderIndex::instance();
    // The caller gets an empty set, but ids() stays unset below. That keeps "could not load" apart
    // from "loaded and empty" and lets the next load ask again.
    EXPECT_EQ(loadNow(), QSet<QString>{});
    EXPECT_EQ(index.lastStatus(), 404);
    EXPECT_FALSE(index.ids()) << "the ask-for-reader button stays";
    EXPECT_FALSE(index.forms());

    server.route(u"/assets/audio/lemma/reader/index.json"_s, 200, R"({"G26": {}})");
    EXPECT_EQ(loadNow(), QSet<QString>{u"G26"_s});
    EXPECT_EQ(index.ids(), QSet<QString>{u"G26"_s});
    // A missing form list does not spoil the load: the ids land and only forms() stays unset.
    EXPECT_FALSE(index.forms()) << "the form list answered 404";
    EXPECT_EQ(server.requestCount(u"/assets/audio/lemma/reader/index.json"_s), 2);
}

TEST_F(ReaderIndexTest, OfflineOrABrokenBodyClearsTheStatusAndTriesAgainLater)
{
    ReaderIndex& index = ReaderIndex::instance();
    // These two bytes are not valid UTF-8. The server did answer 200, but an unreadable body
    // counts as a failed load, so the status is cleared instead of kept.
    server.route(u"/assets/audio/lemma/reader/index.json"_s, 200, "\xff\xfe");
    EXPECT_EQ(loadNow(), QSet<QString>{});
    EXPECT_FALSE(index.lastStatus());
    EXPECT_FALSE(index.ids());

    server.route(u"/assets/audio/lemma/reader/index.json"_s, 200, R"({"G26": {}})");
    // The route is good by now, so only the gate can make this load fail. Once it opens, the same
    // call succeeds, which shows the failure was not remembered.
    NetGate::instance().setOffline(true);
    EXPECT_EQ(loadNow(), QSet<QString>{});
    NetGate::instance().setOffline(false);
    EXPECT_FALSE(index.lastStatus());
    EXPECT_EQ(loadNow(), QSet<QString>{u"G26"_s});
}
