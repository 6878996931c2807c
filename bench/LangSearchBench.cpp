// Searching a generated edition of 31,102 units with a full-text index and the word sets of its
// common words: a vocabulary of about 12,600 words drawn with Zipf frequencies, common English
// words at the top of the list.
#include <algorithm>
#include <cmath>
#include <memory>

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/Suggestions.h"
#include "data/search/WordSets.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"
#include "support/BibleShape.h"
#include "support/EditionWriter.h"
#include "support/TempPack.h"

using namespace qf;

namespace {

using bench::kUnits;
// The common words count towards this total; made-up words fill the rest.
constexpr int kVocabulary = 12600;
constexpr int kMarkerUnits = 400; // units holding one of two words that never meet

// The position is the rank: "the" is drawn most often, then "and". The benchmarks search for words
// from this list, and "jerusalem" is the word their misspellings aim at, so removing one changes
// what they measure. A word must not stand here twice, because vocabulary() adds these without
// checking.
const char* const kCommon[] = {
    "the",       "and",   "of",        "to",    "that",   "in",       "he",     "shall", "unto",    "for",
    "i",         "his",   "a",         "lord",  "they",   "be",       "is",     "him",   "not",     "them",
    "it",        "with",  "all",       "thou",  "thy",    "was",      "god",    "which", "my",      "me",
    "said",      "but",   "ye",        "their", "have",   "will",     "thee",   "from",  "as",      "are",
    "when",      "this",  "out",       "were",  "upon",   "man",      "by",     "you",   "israel",  "king",
    "son",       "up",    "there",     "hath",  "then",   "people",   "came",   "had",   "house",   "into",
    "her",       "on",    "come",      "one",   "we",     "children", "before", "your",  "also",    "day",
    "land",      "men",   "let",       "go",    "so",     "against",  "shalt",  "if",    "at",      "hand",
    "us",        "she",   "made",      "no",    "saying", "now",      "what",   "went",  "even",    "do",
    "behold",    "saith", "therefore", "every", "these",  "because",  "or",     "after", "our",     "things",
    "father",    "down",  "sons",      "hast",  "david",  "o",        "say",    "make",  "may",     "over",
    "did",       "earth", "jerusalem", "away",  "heart",  "name",     "city",   "put",   "brought", "thine",
    "according", "among", "great",     "forth", "days",   "bring",    "sent",   "thus",  "should",  "two",
    "spake",     "word",  "servant",   "love",  "light",  "world",    "water",  "life",  "spirit",  "truth",
    "faith",     "peace", "glory"};

// Spells the index out as digits, by turns in base 24 for the onset and base 8 for the vowel, so
// the same index gives the same word. Index 30 has 2 + 30 % 3 = 2 syllables: onset 6 and vowel 1
// give "je", the used-up rest gives "ba", and coda 0 is empty, which makes "jeba". Different
// indexes may still spell the same word; vocabulary() drops the repeats.
QString syntheticWord(int index)
{
    static const char* const onsets[] = {"b", "c", "d", "f", "g", "h", "j",  "k",  "l",  "m",  "n",  "p",
                                         "r", "s", "t", "v", "w", "z", "br", "ch", "sh", "th", "st", "gr"};
    static const char* const vowels[] = {"a", "e", "i", "o", "u", "ai", "ea", "ou"};
    static const char* const codas[] = {"", "n", "r", "th", "s", "d", "l", "m", "eth", "ed"};
    QString word;
    int rest = index;
    const int syllables = 2 + index % 3;
    for (int s = 0; s < syllables; ++s) {
        // The divisors 24, 8 and 10 are the lengths of the three tables and must change with them,
        // or entries go unused or are read past the end.
        word += QLatin1String(onsets[rest % 24]);
        rest /= 24;
        word += QLatin1String(vowels[rest % 8]);
        rest /= 8;
    }
    word += QLatin1String(codas[index % 10]);
    return word;
}

// The common words come first and the made-up ones follow, so a word's place in the list is its
// rank less one, which edition() relies on for the frequencies.
QStringList vocabulary()
{
    QStringList words;
    QSet<QString> seen;
    for (const char* common : kCommon) {
        words << QLatin1String(common);
        seen.insert(words.last());
    }
    // The loop ends on the size of the list and not on i, so a skipped word is made up for by a
    // later index and the total is exact.
    for (int i = 0; words.size() < kVocabulary; ++i) {
        const QString word = syntheticWord(i);
        // The two marker words are kept out so that they occur only where edition() places them,
        // never by a random draw.
        if (!seen.contains(word) && word != QLatin1String("zerubbabel") && word != QLatin1String("melchizedek")) {
            seen.insert(word);
            words << word;
        }
    }
    return words;
}

const bench::TempPack& edition()
{
    static const std::unique_ptr<bench::TempPack> built = [] {
        auto e = std::make_unique<bench::TempPack>();
        e->path = e->dir.filePath(QStringLiteral("lang_en.sqlite"));
        bench::EditionWriter writer(e->path);
        SqlDatabase& db = writer.db();
        db.exec(QStringLiteral("CREATE VIRTUAL TABLE verse_fts USING fts5(text);"));

        const QStringList words = vocabulary();
        // Running sums of the weights 1 / rank^1.05. The first word has weight 1 and the second
        // about 0.483, so the list begins 1, 1.483.
        QList<double> cumulative;
        double total = 0;
        for (int rank = 1; rank <= words.size(); ++rank) {
            total += 1.0 / std::pow(rank, 1.05);
            cumulative << total;
        }
        // A fixed seed gives the same text in each run, and with it the same hit counts.
        QRandomGenerator random(2024);
        auto draw = [&] {
            const double at = random.generateDouble() * total;
            // Finds the first running sum that reaches the drawn point: 0.7 falls to "the" and 1.2
            // to "and". The wider a word's step in the sums, the more often it is drawn. The min
            // keeps the index inside the list even if rounding put the point past the last sum.
            const auto found = std::lower_bound(cumulative.cbegin(), cumulative.cend(), at);
            return words.at(std::min(qsizetype(found - cumulative.cbegin()), words.size() - 1));
        };

        SqlTransaction::run(db, [&] {
            db.run(QStringLiteral("INSERT INTO meta VALUES ('version', 'KJV')"));
            writer.addBookNames(QStringLiteral("Book %1"));
            // The rowid is the unit's seq, which ties a full-text hit to its unit.
            SqlStatement fts = db.prepare(QStringLiteral("INSERT INTO verse_fts (rowid, text) VALUES (?, ?)"));
            bench::forEachBibleVerse([&](const bench::BibleVerse& v) {
                const qint64 seq = v.seq;
                QStringList plain;
                // 12 to 39 words.
                const int length = 12 + int(random.bounded(28));
                for (int w = 0; w < length; ++w)
                    plain << draw();
                // The whole-number quotient is 31,102 / 400 = 77, so each seq divisible by 77 gets
                // one marker: 77 gives an odd 1 and "zerubbabel", 154 an even 2 and "melchizedek".
                // One marker per unit is what keeps the two from meeting, and BM_LadderToLastRung
                // depends on that.
                if (seq % (kUnits / kMarkerUnits) == 0)
                    plain.insert(length / 2, (seq / (kUnits / kMarkerUnits)) % 2 ? QStringLiteral("zerubbabel")
                                                                                 : QStringLiteral("melchizedek"));
                plain.first()[0] = plain.first()[0].toUpper();
                // Copied once the marker and the capital are in place, so both texts hold the same
                // words. The tags go into the verse text alone; in the full-text table they would
                // be indexed as words.
                QStringList tagged = plain;
                for (qsizetype w = 0; w < tagged.size(); w += 3)
                    tagged[w] += QStringLiteral("{H%1}").arg(1000 + w * 37 + seq % 500);
                writer.addVerse(v.book, v.chapter, v.verse, seq, tagged.join(QLatin1Char(' ')) + QLatin1Char('.'),
                                v.verse % 5 == 0 ? std::optional(QStringLiteral("0-4")) : std::nullopt);
                fts.reset();
                fts.bind(1, seq);
                fts.bind(2, plain.join(QLatin1Char(' ')) + QLatin1Char('.'));
                fts.runToEnd();
            });
        });
        writer.addPlaceIndexes();
        // As the pack builder leaves the carried packs.
        SqlTransaction::run(db, [&] { WordSets::write(db, 1000, 16); });
        return e;
    }();
    return *built;
}

// The first call builds the pack, which takes far longer than a search. The benchmarks therefore
// call this before their loop or with the clock paused.
std::unique_ptr<LangDb> openEdition()
{
    return std::make_unique<LangDb>(QStringLiteral("en"), SqlDatabase::openReadOnly(edition().path));
}

// The search screen in mode any or phrase: 300 hits and the per-book counts.
void BM_AllWordsWithCounts(benchmark::State& state)
{
    auto db = openEdition();
    // The search object is reached through the open edition and held by reference, so db must stay
    // alive as long as it is used.
    LangSearch& search = LangSearch::of(*db);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = search.search(QStringLiteral("lord god said"), 300).size();
        benchmark::DoNotOptimize(search.searchCounts(QStringLiteral("lord god said")).size());
    }
    state.counters["hits"] = double(hits);
    // Counted after the loop, so this extra query is not in the time. It shows how many units
    // match in total, whereas "hits" stops at the limit of 300.
    state.counters["matching"] = double(search.countInScope(ftsQuery(QStringLiteral("lord god said"), MatchMode::All)));
}
BENCHMARK(BM_AllWordsWithCounts)->Unit(benchmark::kMillisecond);

// The same query as BM_AllWordsWithCounts without the per-book counts; the difference between the
// two is what the counts cost.
void BM_AllWords(benchmark::State& state)
{
    auto db = openEdition();
    LangSearch& search = LangSearch::of(*db);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.search(QStringLiteral("lord god said"), 300).size());
}
BENCHMARK(BM_AllWords)->Unit(benchmark::kMillisecond);

// The three words have ranks 3, 1 and 14. Words are drawn independently, so the phrase occurs only
// where chance puts them in this order, while each word alone is in a great many units.
void BM_PhraseWithCounts(benchmark::State& state)
{
    auto db = openEdition();
    LangSearch& search = LangSearch::of(*db);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = search.search(QStringLiteral("of the lord"), 300, {}, MatchMode::Phrase).size();
        benchmark::DoNotOptimize(search.searchCounts(QStringLiteral("of the lord"), MatchMode::Phrase).size());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_PhraseWithCounts)->Unit(benchmark::kMillisecond);

// The phrase's hits alone (the full-text pass is most of the cost; the counts run it again).
void BM_Phrase(benchmark::State& state)
{
    auto db = openEdition();
    LangSearch& search = LangSearch::of(*db);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.search(QStringLiteral("of the lord"), 300, {}, MatchMode::Phrase).size());
}
BENCHMARK(BM_Phrase)->Unit(benchmark::kMillisecond);

// Two words in 200 units each that never share one: rungs 1 to 3 count nothing, rung 4 answers.
void BM_LadderToLastRung(benchmark::State& state)
{
    auto db = openEdition();
    LangSearch& search = LangSearch::of(*db);
    int rung = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        const Ladder ladder = search.ladder(QStringLiteral("zerubbabel melchizedek"), false, 300);
        rung = ladder.rung;
        hits = ladder.hits.size();
        // The counts are asked for separately from the ladder, so the call stands inside the loop
        // to have its cost included.
        benchmark::DoNotOptimize(ladder.closeCounts().size());
    }
    // Reported so that a change in the text or the ladder shows: a rung other than 4 means the
    // benchmark no longer walks the whole way.
    state.counters["rung"] = rung;
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_LadderToLastRung)->Unit(benchmark::kMillisecond);

// A ladder of three common words that settles on rung 1 (hits, broader, counts, spanning).
void BM_LadderCommonWords(benchmark::State& state)
{
    auto db = openEdition();
    LangSearch& search = LangSearch::of(*db);
    int rung = 0;
    // Ranks 1, 14 and 27 often share a unit, so the first rung finds enough, unlike the marker
    // words above. The rung is reported to confirm it.
    for (auto _ : state)
        rung = search.ladder(QStringLiteral("the lord god"), false, 300).rung;
    state.counters["rung"] = rung;
}
BENCHMARK(BM_LadderCommonWords)->Unit(benchmark::kMillisecond);

// Two misspellings in turn (the last answer is kept, so each call computes); vocabulary read before.
void BM_DidYouMean(benchmark::State& state)
{
    auto db = openEdition();
    Suggestions& suggestions = LangSearch::of(*db).suggestions();
    // This call also reads the vocabulary, so the loop times only the comparison with it;
    // BM_DidYouMeanFirst covers the reading.
    state.counters["vocabulary"] = suggestions.vocabulary().size;
    // Both are "jerusalem" with two neighbouring letters swapped, the second also with a capital.
    const QString typed[] = {QStringLiteral("jerusalme"), QStringLiteral("Jeruslaem")};
    int turn = 0;
    qsizetype found = 0;
    for (auto _ : state)
        found = suggestions.didYouMean(typed[turn++ % 2]).size();
    state.counters["suggestions"] = double(found);
}
BENCHMARK(BM_DidYouMean)->Unit(benchmark::kMillisecond);

// The first did-you-mean of an open edition, which reads the vocabulary.
void BM_DidYouMeanFirst(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh edition in each pass, since the vocabulary stays with an open one and a second
        // question would not read it again.
        auto db = openEdition();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LangSearch::of(*db).didYouMean(QStringLiteral("jerusalme")).size());
    }
}
BENCHMARK(BM_DidYouMeanFirst)->Unit(benchmark::kMillisecond);

// A pattern over every unit's plain text (held in memory after the first search).
void BM_PatternAllUnits(benchmark::State& state)
{
    auto db = openEdition();
    LangSearch& search = LangSearch::of(*db);
    // Loads the plain texts before the clock starts; BM_PlainVersesFirstRead measures that load by
    // itself.
    search.patterns().plainVerses();
    qsizetype hits = 0;
    int books = 0;
    for (auto _ : state) {
        // Matches "lord", exactly one word, then a word beginning with "god", as in "lord shall
        // god". The end is left open, so longer words starting with "god" match too.
        const PatternSearch answer = search.searchPattern(QStringLiteral("\\blord\\b \\w+ \\bgod"), false, 300);
        hits = answer.hits.size();
        books = int(answer.counts.size());
    }
    state.counters["hits"] = double(hits);
    state.counters["books"] = books;
}
BENCHMARK(BM_PatternAllUnits)->Unit(benchmark::kMillisecond);

// The texts stay in memory after the first call, so each pass needs a newly opened edition, opened
// with the clock stopped.
void BM_PlainVersesFirstRead(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openEdition();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LangSearch::of(*db).patterns().plainVerses().size());
    }
}
BENCHMARK(BM_PlainVersesFirstRead)->Unit(benchmark::kMillisecond);

} // namespace
