// The search answers the same whichever way the pack indexes its words (with or without prefix
// indexes or word sets) and whichever way the search reads them (one pass over the index, the
// word sets alone or with the index, or joined with the unit table when the pack's units do not
// run unbroken by book).
#include <algorithm>

#include <QRandomGenerator>
#include <QStringList>

#include "data/scripture/SearchScope.h"
#include "data/search/LangSearch.h"
#include "data/search/SearchFixture.h"
#include "data/search/WordSets.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"

using namespace qf;
using qf::test::SearchTest;

namespace {

// Position sets how common a word is, so the order matters. Many words begin with another one
// (the, thee, there; you, young; lord, lords) to make prefix matches differ from whole words, and
// those under three letters are matched whole.
const char* const kWords[] = {"and",  "the",   "lord",  "said",  "unto",   "you",   "god",   "love",   "loved",
                              "thee", "there", "these", "lords", "loveth", "saith", "young", "andrew", "of",
                              "a",    "i",     "ye",    "in",    "light",  "word",  "world", "then",   "them"};

// The same 1200 generated units in every variant; only the full-text table and one extra unit
// differ.
QString editionSql(const QString& ftsOptions, bool brokenRuns)
{
    QString sql = QLatin1String(qf::test::kRequiredEditionTables);
    sql += QStringLiteral(
               "CREATE VIRTUAL TABLE verse_fts USING fts5(text%1);"
               "CREATE UNIQUE INDEX unit_seq ON unit(seq); CREATE INDEX cov_place ON cov(book, chapter, verse);")
               .arg(ftsOptions);
    // The generator starts from the same seed on each call, so every variant gets the same texts
    // and its answers can be compared.
    QRandomGenerator random(39);
    qint64 seq = 0;
    for (int book = 1; book <= 66; ++book) {
        // Gives 10 to 24 units to a book. As seq just counts on, the units of a book form one
        // unbroken run.
        const int units = 10 + int(random.bounded(15));
        for (int verse = 1; verse <= units; ++verse) {
            ++seq;
            QStringList words;
            const int length = 4 + int(random.bounded(12));
            for (int w = 0; w < length; ++w) {
                // The first words of the list far more often, as in real texts.
                const int pick = int(random.bounded(int(std::size(kWords)))) % (1 + int(random.bounded(27)));
                // The remainder favours low positions: a divisor of 1 always gives "and", while
                // "them" at position 26 needs both a divisor of 27 and a first draw of 26.
                words << QLatin1String(kWords[pick]);
            }
            const QString text = words.join(QLatin1Char(' '));
            // Every fourth verse is red throughout, which gives the red-letter scope something to
            // find. The words contain no quotes, so the text can stand in the SQL as it is.
            sql += QStringLiteral("INSERT INTO unit (seq, book, chapter, verse, role, text, red) "
                                  "VALUES (%1, %2, 1, %3, 'v', '%4', %5);")
                       .arg(seq)
                       .arg(book)
                       .arg(verse)
                       .arg(text, verse % 4 == 0 ? QStringLiteral("'all'") : QStringLiteral("NULL"));
            // The rowid equals the unit's seq; this is what ties an index match to its unit, even
            // where the index stores no text.
            sql += QStringLiteral("INSERT INTO verse_fts (rowid, text) VALUES (%1, '%2');").arg(seq).arg(text);
        }
    }
    // Number 900000 sorts after book 66, so a single range of seq no longer holds book 1 alone. As
    // the unit has no row in the index, the answers must not change.
    if (brokenRuns) // a unit of the first book far behind the others, with no words indexed
        sql += QStringLiteral("INSERT INTO unit (seq, book, chapter, verse, role, text) "
                              "VALUES (900000, 1, 99, 1, 'v', 'x');");
    return sql;
}

// Answers are appended in the fixed order of the loops, so two equal objects mean equal answers to
// each single question, including the order of the hits.
struct Answers
{
    QList<QList<qint64>> hits;
    QList<BookCounts> counts;
    QList<Ladder> ladders;

    friend bool operator==(const Answers&, const Answers&) = default;
};

} // namespace

TEST_F(SearchTest, AnswersStayTheSameWithPrefixIndexesAndOnePass)
{
    // The list mixes common and rare words, words under three letters, a minus word, capitals and
    // a query without any match.
    const QStringList queries{QStringLiteral("unto you"),
                              QStringLiteral("and the"),
                              QStringLiteral("the lord god"),
                              QStringLiteral("love"),
                              QStringLiteral("lord"),
                              QStringLiteral("and the lord said unto"),
                              QStringLiteral("the -lord"),
                              QStringLiteral("ye"),
                              QStringLiteral("a i"),
                              QStringLiteral("loveth saith"),
                              QStringLiteral("world light word"),
                              QStringLiteral("The LORD"),
                              QStringLiteral("the lord god"),
                              QStringLiteral("of the light"),
                              QStringLiteral("nothing here")};
    // Book 1 is in the set because it is the one whose run is broken in one of the variants.
    SearchScope someBooks;
    someBooks.books = QSet<int>{1, 19, 40, 66};
    SearchScope redLetters;
    redLetters.redOnly = true;
    const SearchScope scopes[] = {SearchScope{}, someBooks, redLetters};

    // Keeps the units with a King James verse of an odd number.
    const PlaceKeep oddVerses = [](const Unit& unit) {
        return std::any_of(unit.kjv.cbegin(), unit.kjv.cend(), [](const Ref& ref) { return ref.verse % 2 == 1; });
    };
    const auto answersOf = [&](const QString& lang, const QString& sql, bool withSets = false) {
        const QString path = qf::test::buildEdition(dir.path(), lang, sql);
        if (withSets) {
            // Sets for the commoner half of the words and their phrases, so that expressions
            // are answered by sets alone, by sets and the index together, and by the index.
            SqlDatabase pack = SqlDatabase::openReadWrite(path);
            WordSets::write(pack, 150, 6);
            SqlStatement terms = pack.prepare(QStringLiteral("SELECT term FROM word_set"));
            QStringList stored;
            while (terms.next())
                stored << terms.text(0);
            // Stored terms are spelled like search expressions, so the exact phrase and the phrase
            // of prefixes are two separate entries. "light" must be missing: if the generated
            // texts changed so that it were stored too, the variant would no longer cover queries
            // that mix sets and index.
            EXPECT_TRUE(stored.contains(QStringLiteral("\"and the\"")) &&
                        stored.contains(QStringLiteral("\"and\"* + \"the\"*")) &&
                        stored.contains(QStringLiteral("\"the\"*")) && !stored.contains(QStringLiteral("\"light\"*")))
                << stored.join(QLatin1Char(' ')).toStdString();
        }
        auto db = open(path, lang);
        LangSearch& search = LangSearch::of(*db);
        Answers answers;
        for (const QString& query : queries) {
            for (const SearchScope& scope : scopes) {
                for (MatchMode mode : {MatchMode::All, MatchMode::Any, MatchMode::Phrase}) {
                    for (bool bestFirst : {false, true}) {
                        answers.hits << seqs(search.search(query, 25, scope, mode, bestFirst));
                        // Hits and counts fetched together are recorded beside those fetched
                        // apart, so both ways are compared across the variants.
                        const SearchPage page = search.searchWithCounts(query, 25, scope, mode, bestFirst);
                        answers.hits << seqs(page.hits);
                        answers.counts << page.counts;
                    }
                    answers.counts << search.searchCounts(query, mode, scope);
                }
                // Limits of 25 and 7 cut the lists at different points, and each variant has to
                // cut at the same unit.
                answers.ladders << search.ladder(query, false, 25, scope) << search.ladder(query, true, 7, scope);
                // Every hit kept by its places alone: the same units as keeping them afterwards.
                const Ladder every = search.ladder(query, false, 40000, scope);
                // The limit of 40000 is far above the number of units, at most 24 for each of 66
                // books plus one. That matters, because with a real cut the two orders differ: of
                // units 1, 2, 3 with a limit of 2, keeping odd ones first gives 1 and 3, keeping
                // them afterwards gives 1.
                Ladder thinned = every;
                // Only the three hit lists are thinned. The rung and the counts stay as they were,
                // so the filter must not change those in the search either.
                for (QList<SearchHit>* list : {&thinned.hits, &thinned.broader, &thinned.spanning})
                    list->removeIf([&](const SearchHit& hit) { return !oddVerses(hit.unit); });
                EXPECT_EQ(search.ladder(query, false, 40000, scope, oddVerses), thinned) << query.toStdString();
                QList<SearchHit> hits = search.search(query, 40000, scope, MatchMode::Any);
                hits.removeIf([&](const SearchHit& hit) { return !oddVerses(hit.unit); });
                EXPECT_EQ(search.search(query, 40000, scope, MatchMode::Any, false, oddVerses), hits)
                    << query.toStdString();
            }
        }
        return answers;
    };
    const Answers plain = answersOf(QStringLiteral("aa"), editionSql({}, false));
    // Guards against a comparison of answers that are all empty.
    ASSERT_FALSE(plain.hits.first().isEmpty());
    EXPECT_TRUE(plain == answersOf(QStringLiteral("bb"), editionSql(QStringLiteral(", prefix='2 3 4 5'"), false)));
    // With content='' FTS5 keeps the index but not the text, so the search may rely on nothing but
    // row numbers from it.
    EXPECT_TRUE(plain ==
                answersOf(QStringLiteral("cc"), editionSql(QStringLiteral(", content='', prefix='3 4'"), false)));
    EXPECT_TRUE(plain == answersOf(QStringLiteral("dd"), editionSql({}, true)));
    EXPECT_TRUE(plain == answersOf(QStringLiteral("ee"), editionSql(QStringLiteral(", prefix='3 4 5'"), false), true));
    EXPECT_TRUE(reports.isEmpty()) << reports.size();
}

// Neighbouring pairs worked out from the stored texts: the search stops reading at the hundredth
// pair, so these common words check that it stops on the right ones.
TEST_F(SearchTest, SpanningPairsAreTheFirstHundredOfEveryPair)
{
    auto db =
        open(qf::test::buildEdition(dir.path(), QStringLiteral("aa"), editionSql({}, false)), QStringLiteral("aa"));
    // A QMap runs in order of its keys, so walking it gives the pairs by rising seq, as the cut at
    // one hundred needs.
    QMap<qint64, std::pair<int, QStringList>> units; // seq -> book, words
    SqlStatement rows = db->db().prepare(QStringLiteral("SELECT seq, book, text FROM unit"));
    while (rows.next())
        units.insert(rows.integer(0), {int(rows.integer(1)), rows.text(2).split(QLatin1Char(' '))});
    // A unit past the end or outside the chosen books holds no word, and therefore cannot be half
    // of a pair.
    const auto holds = [&](qint64 seq, const QString& word, const SearchScope& scope) {
        const auto unit = units.constFind(seq);
        if (unit == units.cend() || (scope.books && !scope.books->contains(unit->first)))
            return false;
        const QString stem = searchStem(word);
        return std::any_of(unit->second.cbegin(), unit->second.cend(), [&](const QString& token) {
            // The same rule as in the search expressions: a stem of three or more letters matches
            // as a prefix, so "the" also finds "there"; a shorter word has to be equal.
            return stem.size() >= 3 ? token.startsWith(stem) : token == word;
        });
    };
    const auto expected = [&](const QStringList& words, const QStringList& minus, const SearchScope& scope) {
        QList<qint64> pairs;
        for (auto it = units.cbegin(); it != units.cend() && pairs.size() < 100; ++it) {
            const qint64 c = it.key();
            bool every = true, lacksFirst = false, lacksSecond = false, minusWord = false;
            // A pair counts if each word is in one of the two units and neither unit has them all.
            // For god and love, a unit with god beside one with love is a pair; if the first holds
            // both words, lacksFirst stays false and it is not.
            for (const QString& word : words) {
                const bool first = holds(c, word, scope);
                const bool second = holds(c + 1, word, scope);
                every = every && (first || second);
                lacksFirst = lacksFirst || !first;
                lacksSecond = lacksSecond || !second;
            }
            // Here a minus word matches as a prefix, whereas ftsQuery excludes the exact word. The
            // two agree for "word", as no other word in the list begins with it; a minus word such
            // as "love" would also catch "loved" here.
            for (const QString& word : minus)
                minusWord = minusWord || holds(c, word, scope) || holds(c + 1, word, scope);
            if (every && lacksFirst && lacksSecond && !minusWord)
                pairs.append(c);
        }
        return pairs;
    };
    // Neighbouring books let pairs cross a border inside the scope, while books 4 and 31 end next
    // to books outside it.
    SearchScope someBooks;
    someBooks.books = QSet<int>{2, 3, 4, 30, 31};
    // The words are split by hand so that the expected pairs do not depend on the query parser;
    // they have to be kept in step with the query text.
    const struct
    {
        QString query;
        QStringList words;
        QStringList minus;
        SearchScope scope;
    } cases[] = {
        {QStringLiteral("and the lord said unto"), {"and", "the", "lord", "said", "unto"}, {}, {}},
        {QStringLiteral("the lord"), {"the", "lord"}, {}, {}},
        {QStringLiteral("god love -word"), {"god", "love"}, {"word"}, {}},
        {QStringLiteral("and the lord"), {"and", "the", "lord"}, {}, someBooks},
        {QStringLiteral("andrew young light"), {"andrew", "young", "light"}, {}, {}},
    };
    for (const auto& c : cases) {
        const QList<qint64> pairs = expected(c.words, c.minus, c.scope);
        EXPECT_EQ(seqs(LangSearch::of(*db).searchSpanning(c.query, c.scope)), pairs) << c.query.toStdString();
    }
    // Proves that the common words really reach the cut at one hundred; with fewer pairs the stop
    // would go untested.
    EXPECT_EQ(expected({"and", "the", "lord", "said", "unto"}, {}, {}).size(), 100);
    EXPECT_TRUE(reports.isEmpty());
}
