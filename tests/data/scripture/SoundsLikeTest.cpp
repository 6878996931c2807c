/*
 * Checks sound-based lookup of lexicon entries from the bottom up: text is folded to a key, keys
 * are compared by a bounded edit distance, and an index over the entries scores and ranks the
 * hits. The fixture's databases then carry the same index through a real lexicon, where it is
 * built at once on first use or in chunks by a warm-up task on the event loop. Both ways store
 * their result in the database object, so the later tests check which of them wins and what stays
 * stored after a failure.
 */
#include "data/scripture/SoundsLike.h"

#include <algorithm>
#include <memory>

#include <QObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/HeardWarmup.h"
#include "platform/ErrorReport.h"
#include "support/CoreFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// The directory is a member, so it outlives the databases that a test body opens from it as local
// variables.
class SoundsLikeTest : public ::testing::Test
{
protected:
    std::unique_ptr<CoreDb> open(const QString& path)
    {
        return std::make_unique<CoreDb>(SqlDatabase::openReadOnly(path));
    }

    // A lexicon of `count` generated entries ("H1"...) besides the given SQL.
    std::unique_ptr<CoreDb> generated(int count)
    {
        // The recursive query counts from 1 up to the number put in for %1, so count is also the
        // number of rows. Lemma and pronunciation stay NULL, which leaves the transliteration as
        // the one source of keys.
        return open(test::buildCore(
            dir.path(),
            QStringLiteral("CREATE TABLE meta (key TEXT, value TEXT); CREATE TABLE book (id, name, slug, testament);"
                           "CREATE TABLE strongs (id TEXT PRIMARY KEY, lemma TEXT, translit TEXT, pron TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO strongs SELECT 'H' || i, NULL, 'word' || i, NULL FROM n;")
                .arg(count)));
    }

    test::TempDir dir;
};

HeardIndex indexOf(const QList<HeardRow>& rows)
{
    return HeardIndex(rows);
}

} // namespace

TEST(HeardFold, LatinKeys)
{
    struct Case
    {
        QString text;
        bool pron;
        QString key;
    };
    // Spellings of one name should meet in one key: "Christos" and "khrēstos" both give "hristus",
    // because ch and kh become h, ē becomes i and o becomes u. "kristos" keeps its k and so stays
    // one edit away. The flag marks a pronunciation, where the final vowel of "agapē" is dropped
    // but that of the shorter "abe" is kept. Greek letters and digits leave nothing in a Latin
    // key.
    const Case cases[] = {
        {QStringLiteral("Christos"), false, QStringLiteral("hristus")},
        {QStringLiteral("khrēstos"), false, QStringLiteral("hristus")},
        {QStringLiteral("kristos"), false, QStringLiteral("kristus")},
        {QStringLiteral("Philippos"), false, QStringLiteral("filipus")},
        {QStringLiteral("Iēsous"), false, QStringLiteral("isus")},
        {QStringLiteral("Иисус"), false, QStringLiteral("isus")},
        {QStringLiteral("shalom"), false, QStringLiteral("salum")},
        {QStringLiteral("ruach"), false, QStringLiteral("rua")},
        {QStringLiteral("Messiah"), false, QStringLiteral("misia")},
        {QStringLiteral("dawid"), false, QStringLiteral("daid")},
        {QStringLiteral("cyrus"), false, QStringLiteral("sirus")},
        {QStringLiteral("Yahweh"), false, QStringLiteral("iavi")},
        {QStringLiteral("yhwh"), false, QStringLiteral("ivh")},
        {QStringLiteral("tzaddiq"), false, QStringLiteral("zadik")},
        {QStringLiteral("ᵉlohim"), false, QStringLiteral("iluhim")},
        {QStringLiteral("agapē"), true, QStringLiteral("agap")},
        {QStringLiteral("agapē"), false, QStringLiteral("agapi")},
        {QStringLiteral("abe"), true, QStringLiteral("abi")},
        {QStringLiteral("ag-ah'-pay"), true, QStringLiteral("agapai")},
        {QStringLiteral("داود"), false, QStringLiteral("dad")},
        {QStringLiteral("Şçṣẖ"), false, QStringLiteral("sks")},
        {QStringLiteral("123 ..."), false, QString()},
        {QStringLiteral("ἀγάπη"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(heardFold(c.text, c.pron), c.key);
    }
}

TEST(HeardFold, OwnScriptKeys)
{
    struct Case
    {
        QString text;
        QString key;
    };
    // Greek loses accents and breathings and its final sigma becomes the ordinary one, so "λόγος"
    // and "ΛΌΓΟΣ" share a key. Hebrew loses its points but keeps final letter forms. Latin
    // letters, digits and spaces are dropped.
    const Case cases[] = {
        {QStringLiteral("ἀγάπη"), QStringLiteral("αγαπη")},
        {QStringLiteral("λόγος"), QStringLiteral("λογοσ")},
        {QStringLiteral("ΛΌΓΟΣ"), QStringLiteral("λογοσ")},
        {QStringLiteral("Ἰησοῦς"), QStringLiteral("ιησουσ")},
        {QStringLiteral("שָׁלוֹם"), QStringLiteral("שלום")},
        {QStringLiteral("אֱלֹהִים"), QStringLiteral("אלהים")},
        {QStringLiteral("ᾷ ῥ ΐ ϓ"), QStringLiteral("αριϒ")},
        {QStringLiteral(u"\u1F71\u03B3"), QStringLiteral("αγ")}, // alpha with oxia
        {QStringLiteral("abc 12"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ownScriptFold(c.text), c.key);
    }
    // One Greek letter among Latin ones is enough. Cyrillic does not count as own script; it is
    // romanized and then takes the Latin fold, as "Иисус" does above.
    EXPECT_TRUE(hasOwnScript(QStringLiteral("x λ")));
    EXPECT_TRUE(hasOwnScript(QStringLiteral("שלום")));
    EXPECT_FALSE(hasOwnScript(QStringLiteral("Иисус")));
    EXPECT_EQ(romanize(QStringLiteral("plain")), QStringLiteral("plain"));
    // The hard sign gives no letter, while the question mark passes through unchanged.
    EXPECT_EQ(romanize(QStringLiteral("щъ?")), QStringLiteral("sh?"));
}

TEST(HeardFold, DistanceStopsAboveTheLimit)
{
    // The answer is exact up to the limit, and limit + 1 stands for everything above it. "abc" and
    // "xyzxyz" are six edits apart, yet with limit 1 the answer is 2. An empty word costs the
    // length of the other.
    EXPECT_EQ(heardDistance(QStringLiteral("kristus"), QStringLiteral("hristus"), 2), 1);
    EXPECT_EQ(heardDistance(QStringLiteral("abcdefg"), QStringLiteral("abcdxyz"), 5), 3);
    EXPECT_EQ(heardDistance(QStringLiteral("abcdefg"), QStringLiteral("abcdxyz"), 2), 3);
    EXPECT_EQ(heardDistance(QStringLiteral("abc"), QStringLiteral("xyzxyz"), 1), 2);
    EXPECT_EQ(heardDistance(QString(), QStringLiteral("ab"), 2), 2);
    EXPECT_EQ(heardDistance(QStringLiteral("ab"), QString(), 1), 2);

    // Against the plain full table, on random pairs short and long.
    auto full = [](const QString& a, const QString& b) {
        // One row stands in for the whole table. Before row[j] is overwritten it holds the cell
        // above, row[j - 1] already holds the cell to the left, and diagonal holds the cell above
        // and to the left.
        QList<int> row(b.size() + 1);
        for (qsizetype j = 0; j <= b.size(); ++j)
            row[j] = int(j);
        for (qsizetype i = 1; i <= a.size(); ++i) {
            int diagonal = row[0];
            row[0] = int(i);
            for (qsizetype j = 1; j <= b.size(); ++j) {
                // This must be saved before the next line overwrites it, because it is the
                // diagonal of the next column.
                const int above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    // The fixed seed gives the same words on every run, so a failing round can be repeated.
    QRandomGenerator random(3);
    // Three letters are enough, and they make chance matches frequent, so the pairs are not simply
    // replaced letter by letter.
    auto word = [&random](int length) {
        QString out;
        for (int i = 0; i < length; ++i)
            out += QChar(u'a' + random.bounded(3));
        return out;
    };
    for (int round = 0; round < 2000; ++round) {
        // Every tenth round takes 60 to 79 letters, the others 0 to 8, which brings in empty words
        // too.
        const int length = round % 10 == 0 ? 60 + random.bounded(20) : random.bounded(9);
        const QString a = word(length);
        // The upper bound is exclusive, so the second word is at most three letters shorter or
        // longer. The max keeps a short first word from giving a negative length.
        const QString b = word(std::max(0, length + random.bounded(-3, 4)));
        const int limit = random.bounded(4);
        // Limits run from 0 to 3. A true distance of 5 with limit 2 must therefore come back as 3,
        // and a true distance of 2 as 2.
        ASSERT_EQ(heardDistance(a, b, limit), std::min(full(a, b), limit + 1))
            << a.toStdString() << " " << b.toStdString() << " " << limit;
    }
}

TEST(HeardIndex, KeysPerEntry)
{
    // G26 gives three keys, in the order transliteration, pronunciation, lemma. Both forms of H2
    // fold to "salum".
    HeardIndex index = indexOf({
        {QStringLiteral("G26"), QStringLiteral("ἀγάπη"), QStringLiteral("agapē"), QStringLiteral("ag-ah'-pay")},
        {QStringLiteral("H1"), QString(), QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("H2"), QString(), QStringLiteral("Salom"), QStringLiteral("shalom")},
    });
    // An entry without any key still keeps its place here, because keyEntry refers to entries by
    // their position in this list.
    EXPECT_EQ(index.ids(), (QStringList{QStringLiteral("G26"), QStringLiteral("H1"), QStringLiteral("H2")}));
    EXPECT_EQ(index.keys(), (QStringList{QStringLiteral("agapi"), QStringLiteral("agapai"), QStringLiteral("αγαπη"),
                                         QStringLiteral("salum")}))
        << "single letters give no key; a repeated key is added once per entry";
    // The key lists run in parallel: keys()[3] is "salum", its entry number is 2, and ids()[2] is
    // H2. A change that adds to one list must add to the others.
    EXPECT_EQ(index.keyEntry(), (QList<int>{0, 0, 0, 2}));
    EXPECT_EQ(index.keyOwnScript(), (QList<bool>{false, false, true, false}));
}

TEST(HeardIndex, ScoresByEqualityPrefixAndDistance)
{
    // H1, H2 and H3 differ from the query "abdfgiz" by one, two and three letters. H4 is ten
    // letters long, H5 is a prefix of H6, and G5547 has its transliteration and pronunciation
    // folding to the same key.
    HeardIndex index = indexOf({
        {QStringLiteral("G5547"), QStringLiteral("Χριστός"), QStringLiteral("Christos"), QStringLiteral("khris-tos'")},
        {QStringLiteral("G26"), QStringLiteral("ἀγάπη"), QStringLiteral("agapē"), QString()},
        {QStringLiteral("H1"), QString(), QStringLiteral("abdfgik"), QString()},
        {QStringLiteral("H2"), QString(), QStringLiteral("abdfgmk"), QString()},
        {QStringLiteral("H3"), QString(), QStringLiteral("abdfmnk"), QString()},
        {QStringLiteral("H4"), QString(), QStringLiteral("zabdfgiklm"), QString()},
        {QStringLiteral("H5"), QString(), QStringLiteral("ab"), QString()},
        {QStringLiteral("H6"), QString(), QStringLiteral("abu"), QString()},
    });
    struct Case
    {
        QString query;
        QStringList hits;
    };
    // The number after the slash is the score, lower being better: 0 for an equal key, 1 when the
    // query is a prefix of the key, otherwise the edits plus one. "kristos" is one edit from
    // "hristus" and so scores 2. Short queries are kept strict: "abd" does not find "abu",
    // although one edit would do. A single letter or bare punctuation finds nothing.
    const Case cases[] = {
        {QStringLiteral("Christos"), {QStringLiteral("G5547/0")}},
        {QStringLiteral("kristos"), {QStringLiteral("G5547/2")}},
        {QStringLiteral("agap"), {QStringLiteral("G26/1")}},
        {QStringLiteral("αγαπη"), {QStringLiteral("G26/0")}},
        {QStringLiteral("ΧΡΙΣΤΟΣ"), {QStringLiteral("G5547/0")}},
        {QStringLiteral("hristus"), {QStringLiteral("G5547/0")}},
        // 7 letters: two edits allowed, three not; a length three apart is skipped.
        {QStringLiteral("abdfgiz"), {QStringLiteral("H1/2"), QStringLiteral("H2/3")}},
        // 2 letters: equal keys only; 3 letters: prefixes too.
        {QStringLiteral("ab"), {QStringLiteral("H5/0")}},
        {QStringLiteral("abd"), {QStringLiteral("H1/1"), QStringLiteral("H2/1"), QStringLiteral("H3/1")}},
        {QStringLiteral("abu"), {QStringLiteral("H6/0")}},
        {QStringLiteral("a"), {}},
        {QStringLiteral("?!"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        QStringList hits;
        for (const HeardHit& hit : index.match(c.query))
            hits << hit.toString();
        EXPECT_EQ(hits, c.hits);
    }
}

TEST(HeardIndex, ScriptsNeverCross)
{
    HeardIndex index = indexOf({
        {QStringLiteral("G3056"), QStringLiteral("λόγος"), QStringLiteral("logos"), QString()},
        {QStringLiteral("H7965"), QStringLiteral("שָׁלוֹם"), QStringLiteral("shalom"), QString()},
    });
    // The query has no accents and a final sigma, and still meets the key made from the accented
    // lemma.
    EXPECT_EQ(index.match(QStringLiteral("λογος")).size(), 1);
    // The λ makes this an own-script query, so the Latin letters are dropped and a single letter
    // is left, too short for a key.
    EXPECT_TRUE(index.match(QStringLiteral("λ logos")).isEmpty()) << "a Greek query never meets Latin keys";
    EXPECT_EQ(index.match(QStringLiteral("שלום")), (QList<HeardHit>{{QStringLiteral("H7965"), 0}}));
    // The Cyrillic query is romanized and folds to "salum", so it meets the key of the
    // transliteration, not that of the Hebrew lemma.
    EXPECT_EQ(index.match(QStringLiteral("шалом")), (QList<HeardHit>{{QStringLiteral("H7965"), 0}}));
    // A query already spelled like the key folds to itself, so "lugus" finds "logos".
    EXPECT_TRUE(index.match(QStringLiteral("lugus")).size() == 1);
}

TEST(HeardIndex, RepeatedQueryIsRemembered)
{
    HeardIndex index = indexOf({{QStringLiteral("G1"), QString(), QStringLiteral("logos"), QString()}});
    // What is compared is the two answers, not the way in which the second was found. The check
    // for emptiness below keeps two empty lists from passing as equal.
    const QList<HeardHit> first = index.match(QStringLiteral("logos"));
    const QList<HeardHit> second = index.match(QStringLiteral("logos"));
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first.isEmpty());
}

TEST(HeardIndex, LookupRanksByScoreThenCount)
{
    // The query folds to "salum". A and B have that key and score 0, C has "salumi" and scores 1
    // as a prefix match, and D has "salam" and scores 2 for one edit.
    HeardIndex index = indexOf({
        {QStringLiteral("A"), QString(), QStringLiteral("salom"), QString()},
        {QStringLiteral("B"), QString(), QStringLiteral("shalom"), QString()},
        {QStringLiteral("C"), QString(), QStringLiteral("salomi"), QString()},
        {QStringLiteral("D"), QString(), QStringLiteral("salam"), QString()},
    });
    QStringList asked;
    // The counts run against the scores on purpose: D has the most and the worst score. If the
    // count were compared first, D would lead the second answer and C the first.
    const QHash<QString, int> counts{
        {QStringLiteral("A"), 5}, {QStringLiteral("B"), 300}, {QStringLiteral("C"), 999}, {QStringLiteral("D"), 1000}};
    auto count = [&](const QString& id) {
        asked << id;
        return counts.value(id);
    };
    // The last argument is the highest score let through, so 1 shuts out D. Between A and B, equal
    // in score, 300 beats 5.
    EXPECT_EQ(index.lookup(QStringLiteral("shalom"), count, 1),
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    // D is dropped before counting, so it is not asked about. This matters where the callback is a
    // verse count taken from the database, as in the core lexicon test.
    EXPECT_EQ(asked.size(), 3) << "once per kept hit";
    EXPECT_EQ(index.lookup(QStringLiteral("shalom"), count, 3),
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
}

TEST(HeardIndex, LookupAnswersAtMostEight)
{
    QList<HeardRow> rows;
    // All twenty entries get the same key and the same count, so nothing but the cap can shorten
    // the answer. Which eight remain is left open.
    for (int i = 0; i < 20; ++i)
        rows.append({QStringLiteral("H%1").arg(i), QString(), QStringLiteral("logos"), QString()});
    HeardIndex index(rows);
    EXPECT_EQ(index
                  .lookup(
                      QStringLiteral("logos"), [](const QString&) { return 1; }, 1)
                  .size(),
              8);
}

TEST_F(SoundsLikeTest, LookupsOverTheCoreLexiconFindTheRightNumbers)
{
    auto core = open(test::buildCoreDb(dir.path()));
    HeardIndex& index = HeardIndex::of(*core);
    // The first call builds the index and stores it with the database; the second must return that
    // same object. heardIndex() reads the stored pointer without building anything.
    EXPECT_EQ(&HeardIndex::of(*core), &index);
    EXPECT_EQ(core->heardIndex(), &index);
    auto count = [&core](const QString& id) { return core->strongsVerseCount(id); };
    struct Case
    {
        QString query;
        int highest;
        QString first;
    };
    // A highest score of 1 admits equal keys and prefixes, while 3 also admits keys up to two
    // edits away. "kristos" needs the wider limit because its k is not folded to h.
    const Case cases[] = {
        {QStringLiteral("Christos"), 1, QStringLiteral("G5547")},
        {QStringLiteral("kristos"), 3, QStringLiteral("G5547")},
        {QStringLiteral("Иисус"), 1, QStringLiteral("G2424")},
        {QStringLiteral("shalom"), 1, QStringLiteral("H7965")},
        {QStringLiteral("elohim"), 3, QStringLiteral("H430")},
        {QStringLiteral("אלהים"), 1, QStringLiteral("H430")},
        {QStringLiteral("λογος"), 1, QStringLiteral("G3056")},
        {QStringLiteral("agape"), 1, QStringLiteral("G26")},
        {QStringLiteral("Philip"), 1, QStringLiteral("G5376")},
        {QStringLiteral("Messiah"), 3, QStringLiteral("H4899")},
        {QStringLiteral("tzaddik"), 3, QStringLiteral("H6662")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const QStringList ids = index.lookup(c.query, count, c.highest);
        // This has to stop the test, since first() on an empty list is not allowed.
        ASSERT_FALSE(ids.isEmpty());
        EXPECT_EQ(ids.first(), c.first);
    }
    EXPECT_EQ(index.lookup(QStringLiteral("agap"), count, 1).first(), QStringLiteral("G26")) << "most verses first";
}

TEST_F(SoundsLikeTest, RowsArePagedByIdAndPreferTheFoldedTransliteration)
{
    auto core = open(test::buildCoreDb(dir.path()));
    const QList<HeardRow> all = HeardIndex::rowsOf(*core);
    ASSERT_EQ(all.size(), 20);
    // Text order compares digit by digit, so G2316 comes before G26, although 26 is the smaller
    // number.
    EXPECT_EQ(all.first().id, QStringLiteral("G2316")) << "in text order of the id";
    // The page starts after the given id and not at it. G26 is at position 3, so two rows from
    // there are positions 4 and 5. Passing the last id of one page therefore gives the next
    // without repeating a row.
    const QList<HeardRow> page = HeardIndex::rowsOf(*core, QStringLiteral("G26"), 2);
    EXPECT_EQ(all[3].id, QStringLiteral("G26"));
    EXPECT_EQ(page, (QList<HeardRow>{all[4], all[5]}));
    const auto christos =
        std::find_if(all.begin(), all.end(), [](const HeardRow& row) { return row.id == QLatin1String("G5547"); });
    // The plain lower-case form is what the index receives from this database.
    EXPECT_EQ(christos->translit, QStringLiteral("christos"));

    // The minimal database gives the transliteration with its macron, so rows must be readable
    // from either kind of core.
    auto small = open(test::buildMinimalCoreDb(dir.path()));
    const QList<HeardRow> plain = HeardIndex::rowsOf(*small);
    EXPECT_EQ(plain.first(), (HeardRow{QStringLiteral("G25"), QStringLiteral("ἀγαπάω"), QStringLiteral("agapaō"),
                                       QStringLiteral("ag-ap-ah'-o")}));
}

TEST_F(SoundsLikeTest, WarmUpBuildsInChunksWhileTheEventLoopRuns)
{
    // Four full chunks and a remainder of 30 take five steps, which leaves four gaps for the
    // timer.
    auto core = generated(4 * HeardWarmup::kChunk + 30);
    int ticks = 0;
    int ticksBeforeBuilt = 0;
    QTimer timer;
    timer.setInterval(0);
    // With interval 0 the timer fires whenever the event loop gets a turn. ticksBeforeBuilt
    // follows the count until the index appears, so it ends as the number of turns the loop had
    // during the build.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        ++ticks;
        if (!core->heardIndex())
            ticksBeforeBuilt = ticks;
    });
    timer.start();

    QObject owner;
    HeardWarmup* task = HeardIndex::warm(*core, &owner);
    // The spy has to be attached before the event loop runs, or the signal could pass unseen. That
    // works because warm() itself does no building.
    QSignalSpy finished(task, &HeardWarmup::finished);
    EXPECT_EQ(core->heardIndex(), nullptr) << "nothing is built before the event loop turns";
    // wait() runs the event loop, and with it both the chunks and the timer.
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_NE(core->heardIndex(), nullptr);
    // The 30 entries of the last, partly filled chunk must be there too.
    EXPECT_EQ(core->heardIndex()->ids().size(), 4 * HeardWarmup::kChunk + 30);
    EXPECT_GE(ticksBeforeBuilt, 4) << "the timer fired between the chunks";

    // of() answers the warmed index; warm() now does nothing.
    HeardIndex* warmed = core->heardIndex();
    EXPECT_EQ(&HeardIndex::of(*core), warmed);
    // Even with the index in place warm() returns a task, and its signal comes late enough for a
    // spy attached afterwards. Callers can wait for it without asking first whether there is
    // anything to build.
    QSignalSpy again(HeardIndex::warm(*core, &owner), &HeardWarmup::finished);
    ASSERT_TRUE(again.wait(1000));
    EXPECT_EQ(core->heardIndex(), warmed);
}

TEST_F(SoundsLikeTest, WarmUpStopsWhenTheIndexIsBuiltMeanwhile)
{
    // Three chunks keep both tasks from finishing in one step, so the call to of() from the timer
    // can fall between their chunks.
    auto core = generated(3 * HeardWarmup::kChunk);
    QObject owner;
    QSignalSpy first(HeardIndex::warm(*core, &owner), &HeardWarmup::finished);
    QSignalSpy second(HeardIndex::warm(*core, &owner), &HeardWarmup::finished);
    HeardIndex* built = nullptr;
    // of() builds the whole index in one go inside the event loop, while the two tasks still have
    // their partial work.
    QTimer::singleShot(0, &owner, [&] { built = &HeardIndex::of(*core); });
    ASSERT_TRUE(first.wait(5000));
    // wait() succeeds on a new signal, not on one already recorded. If the second task ended
    // during the first wait, waiting again would run into the timeout and fail.
    if (second.isEmpty()) {
        ASSERT_TRUE(second.wait(5000));
    }
    // The pointer from of() must still be the stored one. A task that stored its own result would
    // leave callers with a reference to a replaced index.
    EXPECT_EQ(core->heardIndex(), built);
    EXPECT_EQ(built->ids().size(), 3 * HeardWarmup::kChunk);
}

TEST_F(SoundsLikeTest, WarmUpEndsQuietlyWhenTheDatabaseGoes)
{
    auto core = generated(3 * HeardWarmup::kChunk);
    QObject owner;
    QSignalSpy finished(HeardIndex::warm(*core, &owner), &HeardWarmup::finished);
    // The database is destroyed from within the event loop while the task still has chunks to
    // read. The task must notice this and still send finished, so that nobody waits for it in
    // vain.
    QTimer::singleShot(0, &owner, [&] { core.reset(); });
    ASSERT_TRUE(finished.wait(5000));
}

TEST_F(SoundsLikeTest, WarmUpFailureIsReportedAndStoresNothing)
{
    QStringList reports;
    // The sink keeps a reference to the local list, so it is removed again below, before the list
    // goes out of scope.
    setErrorSink([&reports](const QString& kind, const QString&, const QString& where, const QString&) {
        reports << kind + QLatin1Char(' ') + where;
    });
    // There is no strongs table, so reading the lexicon rows fails.
    auto core = open(test::buildCore(dir.path(), QStringLiteral("CREATE TABLE meta (key TEXT, value TEXT);"
                                                                "CREATE TABLE book (id, name, slug, testament);")));
    QObject owner;
    QSignalSpy finished(HeardIndex::warm(*core, &owner), &HeardWarmup::finished);
    ASSERT_TRUE(finished.wait(5000));
    setErrorSink({});
    // One failure gives exactly one report; the task does not go on to report further chunks.
    EXPECT_EQ(reports, QStringList{QStringLiteral("data sounds-like warm-up")});
    EXPECT_EQ(core->heardIndex(), nullptr);
    // A direct build has a caller to tell, so the same failure arrives as an exception. It stores
    // nothing either, which leaves a later call free to try again.
    EXPECT_THROW(HeardIndex::of(*core), SqlError);
    EXPECT_EQ(core->heardIndex(), nullptr);
}
