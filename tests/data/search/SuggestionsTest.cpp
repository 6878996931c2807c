/*
 * Tests the "did you mean" suggestions from the bounded edit distance up to the whole query. The
 * query tests run against English fixture editions with a large or a small vocabulary, a Chinese
 * one, and one without a full-text table, whose failures must turn up in the fixture's report
 * list. The last test has a worker read ahead what the first uses would read, compares that
 * edition with a cold one, and closes another edition before its worker has handed over.
 */
#include "data/search/Suggestions.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include "data/search/LangSearch.h"
#include "data/search/SearchFixture.h"

using namespace qf;
using qf::test::Report;
using qf::test::SearchTest;

namespace {

QStringList words(const QList<Suggestion>& suggestions)
{
    QStringList result;
    for (const Suggestion& suggestion : suggestions)
        result << suggestion.word;
    return result;
}

} // namespace

// A swap of neighbouring letters costs 1, as in graet and great, but swapped letters are not
// edited again: abc to ca costs 3, where the unrestricted measure would give 2. Once the distance
// passes the bound, the answer is bound + 1, so kitten and sitting give 3 with a bound of 2.
TEST(EditDistance, BoundedOptimalAlignment)
{
    struct Case
    {
        const char* a;
        const char* b;
        int bound;
        int expected;
    };
    const Case cases[] = {
        {"graet", "great", 1, 1},      {"abc", "ca", 3, 3},         {"abc", "cba", 1, 2},
        {"kitten", "sitting", 3, 3},   {"kitten", "sitting", 2, 3}, {"", "abc", 3, 3},
        {"same", "same", 0, 0},        {"ab", "abcd", 1, 2},        {"naïve", "naive", 1, 1},
        {"shepard", "shepherd", 2, 2}, {"watars", "wafers", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(editDistance(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.bound), c.expected);
    }
}

TEST_F(SearchTest, SuggestsNearWordsOfTheVocabulary)
{
    auto db = english(true);
    Suggestions& suggestions = LangSearch::of(*db).suggestions();
    // The size must reach 3000, because the same typing error gets no suggestion from the smaller
    // vocabulary tested further down. If the fixture shrank below that, the cases here would fail
    // for want of words.
    EXPECT_GE(suggestions.vocabulary().size, 3000);
    struct Case
    {
        const char* query;
        QStringList expected;
    };
    // Case order matters in the expected lists, since the words are compared as a ranked list. In
    // the last case -hearx is an excluded term and gets no suggestion, while the words on both
    // sides of it do.
    const Case cases[] = {
        // Six letters: distance 1 only (wafers is 2 away).
        {"watars", {QStringLiteral("waters")}},
        // Seven letters: distance 2 too; both are 2 away, and shepherd, which begins as typed, sounds
        // closer than heard, which stands in more verses.
        {"shepard", {QStringLiteral("shepherd"), QStringLiteral("heard")}},
        {"graet", {QStringLiteral("great")}}, // one swap
        // At one distance, the word of more verses first; three at most.
        {"hearx", {QStringLiteral("heart"), QStringLiteral("heard"), QStringLiteral("hear")}},
        {"Hearx", {QStringLiteral("Heart"), QStringLiteral("Heard"), QStringLiteral("Hear")}},
        // The printed form, not the index's term.
        {"naeve", {QStringLiteral("naïve")}},
        {"tge", {}},    // under four letters
        {"beginn", {}}, // begins "beginning"
        {"shepherd", {}},
        {"-watars", {}},
        {"watars -hearx graet", {QStringLiteral("waters"), QStringLiteral("great")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(words(LangSearch::of(*db).didYouMean(QString::fromUtf8(c.query))), c.expected);
    }
    const QList<Suggestion> quoted = LangSearch::of(*db).didYouMean(QStringLiteral("\"watars\""));
    ASSERT_EQ(quoted.size(), 1);
    // The typed part keeps its quotation marks, so it is the piece of the query as it stands there
    // and not the bare word. Asking again must give an equal answer.
    EXPECT_EQ(quoted.first().typed, QStringLiteral("\"watars\""));
    EXPECT_EQ(LangSearch::of(*db).didYouMean(QStringLiteral("\"watars\"")), quoted);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SearchTest, NoSuggestionsFromSmallVocabulariesOrCharacterEditions)
{
    auto small = english(false);
    EXPECT_LT(LangSearch::of(*small).suggestions().vocabulary().size, 3000);
    EXPECT_TRUE(LangSearch::of(*small).didYouMean(QStringLiteral("watars")).isEmpty());

    auto chinese = this->chinese();
    EXPECT_TRUE(LangSearch::of(*chinese).didYouMean(QStringLiteral("神愛世界人")).isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

// The three calls leave one report apiece, in call order: the lookup of the word, the reading of
// the vocabulary, and the search for the printed form, which falls back to the term itself. The
// second is compared by its beginning, which leaves the SQLite code open.
TEST_F(SearchTest, SuggestionFailuresAreReported)
{
    auto db = inlineEdition(QString()); // no verse_fts
    Suggestions& suggestions = LangSearch::of(*db).suggestions();
    // The word counts as known: nothing is suggested, and the vocabulary is not read.
    EXPECT_TRUE(suggestions.didYouMean(QStringLiteral("watars")).isEmpty());
    EXPECT_EQ(suggestions.vocabulary().size, 0);
    EXPECT_EQ(suggestions.printedForm(VocabWord{QStringLiteral("term"), QStringLiteral("term"), 1}),
              QStringLiteral("term"));
    const QString place = QStringLiteral("did you mean xx");
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0], (Report{QStringLiteral("data"), QStringLiteral("search failed: sqlite 1"), place}));
    EXPECT_TRUE(reports[1].error.startsWith(QStringLiteral("vocabulary failed: sqlite ")));
    EXPECT_EQ(reports[1].where, place);
    EXPECT_EQ(reports[2], (Report{QStringLiteral("data"), QStringLiteral("search failed: sqlite 1"), place}));
}

TEST_F(SearchTest, WarmUpOnAWorkerHandsOverWhatTheFirstUsesRead)
{
    auto warmed = english();
    QObject context;
    bool done = false;
    LangSearch::of(*warmed).warmUpOnWorker(&context, [&] { done = true; });
    // qWaitFor keeps the event loop of this thread running, which a plain wait would not, so a
    // handover that is posted to this thread can arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    auto cold = english();
    EXPECT_EQ(LangSearch::of(*warmed).suggestions().vocabulary().size,
              LangSearch::of(*cold).suggestions().vocabulary().size);
    EXPECT_GT(LangSearch::of(*warmed).suggestions().vocabulary().size, 0);
    EXPECT_EQ(LangSearch::of(*warmed).patterns().plainVerses(), LangSearch::of(*cold).patterns().plainVerses());
    EXPECT_EQ(LangSearch::of(*warmed).didYouMean(QStringLiteral("lvoe")),
              LangSearch::of(*cold).didYouMean(QStringLiteral("lvoe")));
    // The first search takes the books of the units and their King James places from it.
    const SearchPage hits = LangSearch::of(*warmed).searchWithCounts(QStringLiteral("the"), 300);
    EXPECT_FALSE(hits.hits.isEmpty());
    EXPECT_EQ(hits, LangSearch::of(*cold).searchWithCounts(QStringLiteral("the"), 300));
    EXPECT_TRUE(reports.isEmpty()) << reports.size();

    // A search that goes before its worker is done takes nothing from it.
    auto gone = english();
    // The context object stays alive on purpose: if it died with the edition, Qt could drop the
    // callback for that reason alone, and the test would prove nothing about the closed search.
    QObject kept;
    LangSearch::of(*gone).warmUpOnWorker(&kept, [] { ADD_FAILURE() << "handed over to a closed edition"; });
    gone.reset();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    // A handover may already be queued when the pool is done, so the queue is emptied while kept
    // still exists. Otherwise a wrong callback would go unnoticed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
