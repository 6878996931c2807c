/*
 * Puts word queries, the ladder of ever looser queries and the spanning pairs to small fixture
 * editions and compares the answers with known unit numbers. Each test opens an edition through
 * SearchTest, takes its LangSearch with of() and asks it several times, so state such as the fill
 * count of the short-word scan carries over from one query to the next. Failures do not come back
 * from the calls: the fixture collects them in reports, so an empty answer says nothing about an
 * error until that list is checked.
 */
#include "data/search/LangSearch.h"

#include "data/scripture/SearchScope.h"
#include "data/search/SearchFixture.h"
#include "data/search/ShortWordScan.h"

using namespace qf;
using qf::test::Report;
using qf::test::SearchTest;

namespace {

using Seqs = QList<qint64>;
using Counts = BookCounts;

} // namespace

TEST_F(SearchTest, VerseSearchInModesAndScopes)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    struct Case
    {
        const char* name;
        const char* query;
        MatchMode mode;
        SearchScope scope;
        Seqs expected;
    };
    // The scope's fields stand in the order books, red letters, required substrings, then a book
    // with its chapter. Unit 13 tells the modes apart: it holds all three words but not side by
    // side, so All finds it, Phrase does not, and -herein removes it. The limit on book 43 leaves
    // unit 12 alone because that unit is in book 45. The substring with a quote in it has to be
    // matched as plain characters, hence no hit. Pattern mode has no full-text expression and
    // finds nothing here.
    const Case cases[] = {
        {"all", "God so loved", MatchMode::All, {}, {8, 13, 14}},
        {"any", "shepherd pastures", MatchMode::Any, {}, {4, 5}},
        {"phrase", "God so loved", MatchMode::Phrase, {}, {8, 14}},
        {"minus", "God so loved -herein", MatchMode::All, {}, {8, 14}},
        {"books", "God", MatchMode::All, {QSet<int>{43}, false, {}, {}, {}}, {8, 9}},
        {"red only", "world", MatchMode::All, {{}, true, {}, {}, {}}, {8, 9}},
        {"substring", "earth", MatchMode::All, {{}, false, {QStringLiteral("LORD's")}, {}, {}}, {6}},
        {"injected substring",
         "earth",
         MatchMode::All,
         {{}, false, {QStringLiteral("x') > 0 OR 1=1 OR ('")}, {}, {}},
         {}},
        {"chapter limit", "heard", MatchMode::All, {{}, false, {}, 43, 3}, {12}},
        {"pattern mode", "God", MatchMode::Pattern, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seqs(search.search(QString::fromUtf8(c.query), 50, c.scope, c.mode)), c.expected);
    }
    EXPECT_EQ(search.search(QStringLiteral("God"), 2).size(), 2);
    // Per-book counts leave the book set out.
    EXPECT_EQ(search.searchCounts(QStringLiteral("God"), MatchMode::All, {QSet<int>{43}, false, {}, {}, {}}),
              (Counts{{1, 2}, {43, 2}, {45, 1}, {62, 2}}));
    // Unlike a book set, a chapter limit does narrow the counts: book 1 loses its two units while
    // the other books keep theirs.
    EXPECT_EQ(search.searchCounts(QStringLiteral("God"), MatchMode::All, {{}, false, {}, 1, 5}),
              (Counts{{43, 2}, {45, 1}, {62, 2}}));
    const QList<SearchHit> best = search.search(QStringLiteral("God"), 50, {}, MatchMode::All, true);
    // The limit of 50 cuts nothing, so best-first order must return as many units as the counts
    // add up to: 2 + 2 + 1 + 2 = 7.
    EXPECT_EQ(best.size(), 7);
    EXPECT_EQ(best.first().unit.kjv, QList<Ref>{best.first().unit.ref});
    // The English queries so far are answered without filling the short-word scan, although "so"
    // has just two letters.
    EXPECT_EQ(search.scan().fills(), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SearchTest, TypedFtsSyntaxNeverFailsTheSearch)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    const char* queries[] = {"text:god", "\"unbalanced", "god)",     "(god",  "NEAR(god so)", "god*",  "*",
                             "AND",      "OR god",       "NOT",      "^god",  "god +",        "\"\"",  "-\"",
                             "{H7462}",  "'; DROP",      "god OR -", ", ; .", "NEAR(",        ")) ((", "col:*"};
    // The answers are ignored here because a syntax error from FTS5 would show up as a report;
    // what the typed words mean is checked after the loop.
    for (const char* typed : queries) {
        SCOPED_TRACE(typed);
        const QString query = QString::fromUtf8(typed);
        for (MatchMode mode : {MatchMode::All, MatchMode::Any, MatchMode::Phrase}) {
            (void)search.search(query, 10, {}, mode);
            (void)search.searchCounts(query, mode);
        }
        (void)search.ladder(query, true, 10);
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.size();
    // Their meaning stays the words': an operator is a word, a column filter a phrase.
    EXPECT_EQ(seqs(search.search(QStringLiteral("god)"), 50)), seqs(search.search(QStringLiteral("God"), 50)));
    // Taken as FTS5 syntax this would look for god in the column text and find units; as a quoted
    // string it means the word text followed by god, which matches nothing.
    EXPECT_TRUE(search.search(QStringLiteral("text:god"), 50).isEmpty());
    EXPECT_EQ(seqs(search.search(QStringLiteral("NOT"), 50)), (Seqs{4, 7, 9, 10, 13}));
}

TEST_F(SearchTest, ControlCharactersInAQuerySeparateWords)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    const Seqs spaced = seqs(search.search(QStringLiteral("god so"), 50));
    // Without any hits here, the comparisons below could pass on two empty lists.
    ASSERT_FALSE(spaced.isEmpty());
    for (const char16_t control : {u'\0', u'\x01', u'\x1f', u'\x7f', u'\x9b'}) {
        SCOPED_TRACE(int(control));
        // Added as a QChar, the null character stays inside the string, where a plain C string
        // would end at it.
        const QString query = QStringLiteral("god") + QChar(control) + QStringLiteral("so");
        EXPECT_EQ(typedWords(query).words, (QStringList{QStringLiteral("god"), QStringLiteral("so")}));
        for (MatchMode mode : {MatchMode::All, MatchMode::Any, MatchMode::Phrase}) {
            EXPECT_EQ(seqs(search.search(query, 50, {}, mode)),
                      seqs(search.search(QStringLiteral("god so"), 50, {}, mode)));
            EXPECT_EQ(search.searchCounts(query, mode), search.searchCounts(QStringLiteral("god so"), mode));
        }
        EXPECT_EQ(search.ladder(query, true, 10), search.ladder(QStringLiteral("god so"), true, 10));
        (void)search.didYouMean(query);
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.size();
}

TEST_F(SearchTest, LadderSettlesOnTheClosestRung)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);

    // The rungs go from strict to loose: side by side in order, near each other, all words, any
    // word. The ladder settles on the first rung with hits. Units that hold all the words but miss
    // that rung go to broader, as unit 13 does here.
    const Ladder adjacent = search.ladder(QStringLiteral("God so loved"), false, 50);
    EXPECT_EQ(adjacent.rung, 1);
    EXPECT_EQ(seqs(adjacent.hits), (Seqs{8, 14}));
    EXPECT_EQ(seqs(adjacent.broader), Seqs{13});
    EXPECT_EQ(adjacent.allCounts, (Counts{{43, 1}, {62, 2}}));
    EXPECT_EQ(adjacent.rungCounts, (Counts{{43, 1}, {62, 1}}));
    // These are all counts less the rung's counts, without the books that come to zero: book 43
    // gives 1 - 1 and drops out, book 62 gives 2 - 1 = 1.
    EXPECT_EQ(adjacent.closeCounts(), (Counts{{62, 1}}));
    EXPECT_TRUE(adjacent.spanning.isEmpty());

    // The limit covers hits and broader together: units 8 and 14 take both places, so unit 13 is
    // not listed.
    EXPECT_TRUE(search.ladder(QStringLiteral("God so loved"), false, 2).broader.isEmpty());
    EXPECT_EQ(seqs(search.ladder(QStringLiteral("God so loved"), false, 1).hits), Seqs{8});

    // No unit has the two words next to each other in this order, so rung 1 stays empty and the
    // NEAR expression of rung 2 finds unit 9.
    const Ladder near = search.ladder(QStringLiteral("world condemn"), false, 50);
    EXPECT_EQ(near.rung, 2);
    EXPECT_EQ(seqs(near.hits), Seqs{9});
    EXPECT_TRUE(near.broader.isEmpty());

    // The words share unit 2 but stand too far apart for NEAR, which leaves it to rung 3.
    const Ladder apart = search.ladder(QStringLiteral("earth darkness"), false, 50);
    EXPECT_EQ(apart.rung, 3);
    EXPECT_EQ(seqs(apart.hits), Seqs{2});
    EXPECT_TRUE(apart.broader.isEmpty());

    // For a single word the first three rungs have the same expression, so rung 1 already finds
    // everything and nothing is left for broader.
    const Ladder one = search.ladder(QStringLiteral("shepherd"), false, 50);
    EXPECT_EQ(one.rung, 1);
    EXPECT_EQ(seqs(one.hits), Seqs{4});
    EXPECT_TRUE(one.broader.isEmpty());

    const Ladder any = search.ladder(QStringLiteral("shepherd pastures"), false, 50);
    EXPECT_EQ(any.rung, 4);
    const Seqs anyHits = seqs(any.hits);
    // Compared as a set, so the order of the hits at rung 4 is left open.
    EXPECT_EQ(QSet<qint64>(anyHits.cbegin(), anyHits.cend()), (QSet<qint64>{4, 5}));
    EXPECT_TRUE(any.broader.isEmpty());
    EXPECT_EQ(any.allCounts, (Counts{{19, 2}}));
    EXPECT_EQ(any.rungCounts, any.allCounts);
    // Neither unit holds both words, but units 4 and 5 hold one each. A pair is named by its first
    // unit.
    EXPECT_EQ(seqs(any.spanning), Seqs{4});

    // An unknown word and a query of minus words alone both give the default ladder, not rung 4
    // with empty lists.
    EXPECT_EQ(search.ladder(QStringLiteral("zebra"), false, 50), Ladder{});
    EXPECT_EQ(search.ladder(QStringLiteral("-God"), false, 50), Ladder{});
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SearchTest, LadderSkipsRungsOnCountsInTheScope)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    const Ladder john = search.ladder(QStringLiteral("God so loved"), false, 50, {QSet<int>{43}, false, {}, {}, {}});
    EXPECT_EQ(john.rung, 1);
    EXPECT_EQ(seqs(john.hits), Seqs{8});
    // Unit 13 would be broader but lies outside book 43. The counts ignore the book set, so book
    // 62 still appears in them.
    EXPECT_TRUE(john.broader.isEmpty());
    EXPECT_EQ(john.allCounts, (Counts{{43, 1}, {62, 2}}));

    // Romans holds no "so": every close rung is skipped there, rung 4 finds its any-word verse.
    const Ladder romans = search.ladder(QStringLiteral("God so loved"), false, 50, {QSet<int>{45}, false, {}, {}, {}});
    EXPECT_EQ(romans.rung, 4);
    EXPECT_EQ(seqs(romans.hits), Seqs{12});
    // At rung 4 allCounts counts the units with any of the words, so Genesis shows two although
    // the scope is Romans.
    EXPECT_EQ(romans.allCounts.value(1), 2);

    // Only outside the chosen books: counts but no hits.
    const Ladder none = search.ladder(QStringLiteral("shepherd"), false, 50, {QSet<int>{1}, false, {}, {}, {}});
    // With counts in other books the ladder ends on its last rung instead of returning the default
    // one.
    EXPECT_EQ(none.rung, 4);
    EXPECT_TRUE(none.hits.isEmpty());
    EXPECT_EQ(none.allCounts, (Counts{{19, 1}}));
}

TEST_F(SearchTest, SpanningPairsOfNeighbouringUnits)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    EXPECT_EQ(seqs(search.searchSpanning(QStringLiteral("shepherd pastures"))), Seqs{4});
    // A minus word found in either unit drops the pair.
    EXPECT_TRUE(search.searchSpanning(QStringLiteral("shepherd pastures -waters")).isEmpty());
    // A single word cannot be divided between two units.
    EXPECT_TRUE(search.searchSpanning(QStringLiteral("shepherd")).isEmpty());
    // One unit alone holding both words is no pair.
    EXPECT_TRUE(search.searchSpanning(QStringLiteral("God loved")).isEmpty());
    // Light (Genesis 1:3) and shepherd (Psalm 23:1) neighbour across books.
    EXPECT_EQ(seqs(search.searchSpanning(QStringLiteral("light shepherd"))), Seqs{3});
}

TEST_F(SearchTest, CharacterEditionScansShortTerms)
{
    auto db = chinese();
    LangSearch& search = LangSearch::of(*db);
    EXPECT_EQ(seqs(search.search(QStringLiteral("神愛世人"), 10)), Seqs{2});
    EXPECT_EQ(search.scan().fills(), 0);

    // The first one-character term fills the scan. Later short terms reuse it, which is why the
    // count is still 1 at the end and why the four-character query has to come before this one.
    EXPECT_EQ(seqs(search.search(QStringLiteral("神"), 10, {}, MatchMode::All, true)), (Seqs{1, 2, 3}));
    EXPECT_EQ(search.scan().fills(), 1);
    EXPECT_EQ(seqs(search.search(QStringLiteral("他的"), 10)), (Seqs{2, 3}));
    // The space between typed terms need not stand in the text: unit 2 has the two characters
    // unbroken.
    EXPECT_EQ(seqs(search.search(QStringLiteral("神 愛"), 10, {}, MatchMode::Phrase)), Seqs{2});
    EXPECT_EQ(seqs(search.search(QStringLiteral("因爲"), 10)), Seqs{3}); // folded to 因為
    EXPECT_EQ(seqs(search.search(QStringLiteral("神 -愛"), 10)), (Seqs{1, 3}));
    EXPECT_EQ(search.searchCounts(QStringLiteral("神")), (Counts{{1, 1}, {43, 2}}));
    const Ladder ladder = search.ladder(QStringLiteral("神 子"), false, 10);
    EXPECT_EQ(ladder.rung, 1);
    EXPECT_EQ(seqs(ladder.hits), (Seqs{2, 3}));
    EXPECT_TRUE(search.searchSpanning(QStringLiteral("神 子")).isEmpty());
    EXPECT_EQ(search.scan().fills(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SearchTest, DatabaseErrorsAreReportedAndGiveEmptyAnswers)
{
    auto db = inlineEdition(QString()); // no verse_fts
    LangSearch& search = LangSearch::of(*db);
    EXPECT_TRUE(search.search(QStringLiteral("God"), 10).isEmpty());
    EXPECT_TRUE(search.searchCounts(QStringLiteral("God")).isEmpty());
    EXPECT_TRUE(search.searchSpanning(QStringLiteral("God so")).isEmpty());
    EXPECT_EQ(search.ladder(QStringLiteral("God"), false, 10), Ladder{});
    const QString failed = QStringLiteral("search failed: sqlite 1");
    const QString data = QStringLiteral("data");
    // Reports are compared in the order of the calls. The ladder leaves two of them, one for its
    // own count and one for the counts by book, and the other calls one each. Every place ends
    // with the edition's language, xx.
    EXPECT_EQ(reports, (QList<Report>{{data, failed, QStringLiteral("search xx")},
                                      {data, failed, QStringLiteral("search counts xx")},
                                      {data, failed, QStringLiteral("spanning xx")},
                                      {data, failed, QStringLiteral("ladder count xx")},
                                      {data, failed, QStringLiteral("search counts xx")}}));
}
