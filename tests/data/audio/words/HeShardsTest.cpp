/*
 * Checks how reader picks are read out of JSON shards and how shards are found, fetched and kept.
 * The parse tests hand text straight to parseHeShard(). The fixture tests ask the HeShards
 * singleton, which is pointed at a temporary folder of carried shards and at a local server in the
 * place of the site. HeShippedPicks is then asked for picks from the same carried folder.
 */
#include "data/audio/words/HeShards.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/words/HeShippedPicks.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// The picks are spliced in unchecked, so a caller can join several with commas or pass a broken
// one.
QString shardOf(const QString& picks, const QString& number = u"H430"_s)
{
    return u"{\""_s + number + u"\": ["_s + picks + u"]}"_s;
}

// The form has an accent that printed lacks, so a parser that mixed up the two fields would be
// noticed.
const QString kGood =
    uR"({"form": "אֱלֹהִ֑ים", "printed": "אֱלֹהִים", "ref": "Gen 1:1", "file": "gen_1", "s": 1.5, "e": 2.25, "b0": 100, "b1": 5000, "skip": 320})"_s;

class HeShardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server has to run first, because its base URL is handed to HeShards next.
        ASSERT_TRUE(server.start());
        HeShards::instance().resetForTests(server.baseUrl(), carried.path());
        HeShippedPicks::instance().resetForTests();
    }
    void TearDown() override
    {
        // Without this the singleton would keep the folder and address of a fixture that is gone.
        HeShards::instance().resetForTests({}, {});
        HeShippedPicks::instance().resetForTests();
    }

    // Makes the asynchronous load() a plain call by running the event loop until the callback
    // comes, for at most 5 seconds.
    std::optional<QString> loadNow(const QString& number)
    {
        // The outer optional says whether the callback has run and the inner one is its answer. A
        // single optional could not tell a failed load from one still under way.
        std::optional<std::optional<QString>> answer;
        HeShards::instance().load(number, &context, [&](const std::optional<QString>& text) { answer = text; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(std::nullopt);
    }

    test::TempDir carried;
    test::LocalHttpServer server;
    QObject context;
};

} // namespace

TEST(HeShardParse, KeepsValidPicksAndSkipsEveryBrokenOne)
{
    // Both spellings of a pick must give this value: an object, or an array of exactly nine in the
    // order form, printed, ref, file, s, e, b0, b1, skip. The ref may be null.
    const HeReaderPick good{u"אֱלֹהִ֑ים"_s, u"אֱלֹהִים"_s, u"gen_1"_s, 1.5, 2.25, 100, 5000, 320};
    // A stretch of 5 seconds (1 to 6) or of 262144 bytes (from 0) is already refused, and so is
    // one whose end equals its start.
    const struct
    {
        const char* name;
        QString pick;
        bool kept;
    } cases[] = {
        {"object", kGood, true},
        {"array of nine", uR"(["אֱלֹהִ֑ים", "אֱלֹהִים", null, "gen_1", 1.5, 2.25, 100, 5000, 320])"_s, true},
        {"array of eight", uR"(["אֱלֹהִ֑ים", "אֱלֹהִים", null, "gen_1", 1.5, 2.25, 100, 5000])"_s, false},
        {"array of ten", uR"(["אֱלֹהִ֑ים", "אֱלֹהִים", null, "gen_1", 1.5, 2.25, 100, 5000, 320, 1])"_s, false},
        {"five seconds", uR"({"form": "x", "file": "gen_1", "s": 1, "e": 6, "b0": 0, "b1": 9, "skip": 0})"_s, false},
        {"end not after start", uR"({"form": "x", "file": "gen_1", "s": 2, "e": 2, "b0": 0, "b1": 9, "skip": 0})"_s,
         false},
        {"last byte not after first",
         uR"({"form": "x", "file": "gen_1", "s": 1, "e": 2, "b0": 9, "b1": 9, "skip": 0})"_s, false},
        {"stretch too long", uR"({"form": "x", "file": "gen_1", "s": 1, "e": 2, "b0": 0, "b1": 262144, "skip": 0})"_s,
         false},
        {"negative first byte", uR"({"form": "x", "file": "gen_1", "s": 1, "e": 2, "b0": -1, "b1": 9, "skip": 0})"_s,
         false},
        {"negative skip", uR"({"form": "x", "file": "gen_1", "s": 1, "e": 2, "b0": 0, "b1": 9, "skip": -1})"_s, false},
        {"fractional byte", uR"({"form": "x", "file": "gen_1", "s": 1, "e": 2, "b0": 0.5, "b1": 9, "skip": 0})"_s,
         false},
        {"capital in the file", uR"({"form": "x", "file": "Gen_1", "s": 1, "e": 2, "b0": 0, "b1": 9, "skip": 0})"_s,
         false},
        {"file without underscore", uR"({"form": "x", "file": "gen1", "s": 1, "e": 2, "b0": 0, "b1": 9, "skip": 0})"_s,
         false},
        {"no start", uR"({"form": "x", "file": "gen_1", "e": 2, "b0": 0, "b1": 9, "skip": 0})"_s, false},
        {"no texts", uR"({"form": 5, "printed": "", "file": "gen_1", "s": 1, "e": 2, "b0": 0, "b1": 9, "skip": 0})"_s,
         false},
        {"not a pick", u"\"gen_1\""_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case comes first and a valid pick second, so a parser that gave up at the first
        // broken entry would return nothing and fail.
        const QList<HeReaderPick> picks = parseHeShard(shardOf(c.pick + u", "_s + kGood), u"H430"_s);
        ASSERT_EQ(picks.size(), c.kept ? 2 : 1);
        EXPECT_EQ(picks.last(), good) << "the valid pick after it stays";
        if (c.kept) {
            EXPECT_EQ(picks.first(), good);
        }
    }
    // One usable text is enough: printed is a number here, so the form takes its place.
    const QList<HeReaderPick> printedFromForm = parseHeShard(
        shardOf(uR"({"form": "x", "printed": 3, "file": "exo_12", "s": 1, "e": 2, "b0": 0, "b1": 9, "skip": 0})"_s),
        u"H430"_s);
    ASSERT_EQ(printedFromForm.size(), 1);
    EXPECT_EQ(printedFromForm.first().printed, u"x"_s);
    EXPECT_EQ(printedFromForm.first().mp3(), u"/assets/audio/reader/he/raw/exo_12.mp3"_s);
}

TEST(HeShardParse, ShardsThatDoNotReadAndTheNameOfGodGiveNothing)
{
    EXPECT_TRUE(parseHeShard(u"not json"_s, u"H430"_s).isEmpty());
    EXPECT_TRUE(parseHeShard(u"[]"_s, u"H430"_s).isEmpty());
    EXPECT_TRUE(parseHeShard(uR"({"H430": {}})"_s, u"H430"_s).isEmpty());
    EXPECT_TRUE(parseHeShard(shardOf(kGood), u"H431"_s).isEmpty());
    // The shard holds a valid pick under the very number asked for, so the empty answer comes from
    // the number itself.
    for (const QString& name : {u"H3068"_s, u"H3069"_s})
        EXPECT_TRUE(parseHeShard(shardOf(kGood, name), name).isEmpty());
}

TEST_F(HeShardsTest, CarriedShardsComeFirstWithoutTheNetwork)
{
    // H430 is looked up in shard 4, as 430 / 100 is 4 in whole numbers, and H499 falls in the same
    // one.
    carried.write(u"4.json"_s, shardOf(kGood).toUtf8());
    EXPECT_EQ(loadNow(u"H430"_s), shardOf(kGood));
    EXPECT_EQ(HeShards::instance().loaded(u"H499"_s), shardOf(kGood)) << "one shard for a hundred numbers";
    EXPECT_EQ(server.totalRequests(), 0);

    // now() has no answer until of() has been asked, so the order of these three checks matters.
    EXPECT_FALSE(HeShippedPicks::instance().now(u"H430"_s));
    EXPECT_EQ(HeShippedPicks::instance().of(u"H430"_s).size(), 1);
    EXPECT_EQ(HeShippedPicks::instance().now(u"H430"_s).value_or(QList<HeReaderPick>{}).size(), 1);
    EXPECT_TRUE(HeShippedPicks::instance().of(u"H8674"_s).isEmpty()) << "shard 86 is not carried";
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(HeShardsTest, SiteShardsLoadOnceAndFailuresAreAskedAgain)
{
    const QString path = u"/assets/audio/lemma/reader_he/forms/86.json"_s;
    server.route(path, 503, "busy");
    EXPECT_FALSE(loadNow(u"H8674"_s));
    // A failed load leaves nothing behind, which is why the next one asks the server again.
    EXPECT_FALSE(HeShards::instance().loaded(u"H8674"_s));

    server.route(path, 200, shardOf(kGood, u"H8674"_s).toUtf8());
    std::optional<QString> first;
    std::optional<QString> second;
    // Both numbers fall in shard 86, and the second load is called before the event loop runs
    // again, so it has to share the first one's request.
    HeShards::instance().load(u"H8674"_s, &context, [&](const std::optional<QString>& t) { first = t; });
    HeShards::instance().load(u"H8600"_s, &context, [&](const std::optional<QString>& t) { second = t; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 5000));
    EXPECT_EQ(first, shardOf(kGood, u"H8674"_s));
    EXPECT_EQ(second, first);
    EXPECT_EQ(loadNow(u"H8674"_s), first);
    EXPECT_EQ(server.requestCount(path), 2) << "one failed try, then one shared load, then none";
}
