// Searching the carried English pack as the build makes it (QF_REAL_PACK names another file): the
// queries readers type most, the ladder of common words, first uses after a warm-up, the units of
// a Strong's number, and the tagged-text reader over every unit.
#include <algorithm>
#include <memory>

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>

#include <benchmark/benchmark.h>

#include "data/records/TaggedText.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/PatternSearch.h"
#include "data/search/QueryForms.h"
#include "data/search/Suggestions.h"
#include "platform/sql/SqlDatabase.h"

using namespace qf;

namespace {

QString packPath()
{
    const QString given = qEnvironmentVariable("QF_REAL_PACK");
    return given.isEmpty() ? QStringLiteral(QF_REAL_PACK_DEFAULT) : given;
}

std::unique_ptr<LangDb> openPack(benchmark::State& state)
{
    if (!QFileInfo::exists(packPath())) {
        state.SkipWithError("no English pack: build the carried packs or set QF_REAL_PACK");
        return nullptr;
    }
    return std::make_unique<LangDb>(QStringLiteral("en"), SqlDatabase::openReadOnly(packPath()));
}

const char* const kAllWordsQueries[] = {"unto you", "and the", "the lord god", "love"};

// The search screen's answer: 300 hits and the per-book counts.
void BM_RealHitsWithCounts(benchmark::State& state, MatchMode mode, const QString& query)
{
    auto db = openPack(state);
    if (!db)
        return;
    LangSearch& search = LangSearch::of(*db);
    qsizetype hits = 0;
    for (auto _ : state) {
        const SearchPage page = search.searchWithCounts(query, 300, {}, mode);
        hits = page.hits.size();
        benchmark::DoNotOptimize(page.counts.size());
    }
    state.counters["hits"] = double(hits);
}

// For comparison: the two joined statements that found the hits and then counted them.
void BM_RealJoinedTwoPasses(benchmark::State& state, MatchMode mode, const QString& query)
{
    auto db = openPack(state);
    if (!db)
        return;
    const QString expression = ftsQuery(query, mode);
    const QString from = QStringLiteral(" FROM verse_fts f JOIN unit u ON u.seq=f.rowid WHERE verse_fts MATCH ?1");
    for (auto _ : state) {
        SqlStatement hits = db->db().prepare(QStringLiteral("SELECT ") + db->unitColumns(QStringLiteral("u")) + from +
                                                 QStringLiteral(" ORDER BY u.seq LIMIT 300"),
                                             expression);
        int rows = 0;
        while (hits.next())
            ++rows;
        SqlStatement counts = db->db().prepare(
            QStringLiteral("SELECT u.book, COUNT(*)") + from + QStringLiteral(" GROUP BY u.book"), expression);
        while (counts.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

// The pieces of that answer: the match's rowids alone, as the index gives them, and the units of
// a page of hits.
void BM_RealMatchRowids(benchmark::State& state, MatchMode mode, const QString& query)
{
    auto db = openPack(state);
    if (!db)
        return;
    const QString expression = ftsQuery(query, mode);
    qint64 rows = 0;
    for (auto _ : state) {
        SqlStatement match = db->db().prepare(
            QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ? ORDER BY rowid"), expression);
        rows = 0;
        while (match.next())
            rows += match.integer(0) > 0 ? 1 : 0;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_RealUnitsOfPage(benchmark::State& state)
{
    auto db = openPack(state);
    if (!db)
        return;
    QList<qint64> seqs;
    for (qint64 seq = 1; seqs.size() < 300; seq += 3)
        seqs << seq;
    for (auto _ : state)
        benchmark::DoNotOptimize(db->unitsBySeqs(seqs).size());
}
BENCHMARK(BM_RealUnitsOfPage)->Unit(benchmark::kMillisecond);

void registerHitsWithCounts()
{
    for (const char* query : kAllWordsQueries) {
        benchmark::RegisterBenchmark((std::string("BM_RealAllWordsWithCounts/") + query).c_str(),
                                     [query](benchmark::State& state) {
                                         BM_RealHitsWithCounts(state, MatchMode::All, QString::fromUtf8(query));
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_RealJoinedTwoPasses/") + query).c_str(),
                                     [query](benchmark::State& state) {
                                         BM_RealJoinedTwoPasses(state, MatchMode::All, QString::fromUtf8(query));
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_RealMatchRowids/and the", [](benchmark::State& state) {
        BM_RealMatchRowids(state, MatchMode::All, QStringLiteral("and the"));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RealMatchRowids/phrase the lord", [](benchmark::State& state) {
        BM_RealMatchRowids(state, MatchMode::Phrase, QStringLiteral("the lord"));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RealPhraseWithCounts/the lord", [](benchmark::State& state) {
        BM_RealHitsWithCounts(state, MatchMode::Phrase, QStringLiteral("the lord"));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RealJoinedTwoPasses/phrase the lord", [](benchmark::State& state) {
        BM_RealJoinedTwoPasses(state, MatchMode::Phrase, QStringLiteral("the lord"));
    })->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const int kRegistered = (registerHitsWithCounts(), 0);

// The whole ladder of five common words: rungs, broader hits, both counts and the spanning pairs.
void BM_RealLadderFiveCommonWords(benchmark::State& state)
{
    auto db = openPack(state);
    if (!db)
        return;
    LangSearch& search = LangSearch::of(*db);
    int rung = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        const Ladder ladder = search.ladder(QStringLiteral("and the lord said unto"), false, 300);
        rung = ladder.rung;
        hits = ladder.hits.size() + ladder.broader.size();
    }
    state.counters["rung"] = rung;
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_RealLadderFiveCommonWords)->Unit(benchmark::kMillisecond);

// The ladder of the all-words queries, as the search screen runs them in mode all.
void BM_RealLadder(benchmark::State& state, const QString& query)
{
    auto db = openPack(state);
    if (!db)
        return;
    LangSearch& search = LangSearch::of(*db);
    int rung = 0;
    for (auto _ : state)
        rung = search.ladder(query, false, 300).rung;
    state.counters["rung"] = rung;
}

void registerLadders()
{
    for (const char* query : kAllWordsQueries) {
        benchmark::RegisterBenchmark((std::string("BM_RealLadder/") + query).c_str(), [query](benchmark::State& state) {
            BM_RealLadder(state, QString::fromUtf8(query));
        })->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const int kLaddersRegistered = (registerLadders(), 0);

// The first did-you-mean of an edition once the warm-up has read its vocabulary.
void BM_RealFirstDidYouMeanAfterWarmUp(benchmark::State& state)
{
    if (!openPack(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openPack(state);
        LangSearch::of(*db).warmUp();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LangSearch::of(*db).didYouMean(QStringLiteral("jerusalme")).size());
    }
}
BENCHMARK(BM_RealFirstDidYouMeanAfterWarmUp)->Unit(benchmark::kMillisecond);

// The first pattern search of an edition once the warm-up has read its plain texts.
void BM_RealFirstPatternAfterWarmUp(benchmark::State& state)
{
    if (!openPack(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openPack(state);
        LangSearch::of(*db).warmUp();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            LangSearch::of(*db).searchPattern(QStringLiteral("\\blord\\b \\w+ \\bgod"), false, 300).hits.size());
    }
}
BENCHMARK(BM_RealFirstPatternAfterWarmUp)->Unit(benchmark::kMillisecond);

// The first search of an edition just opened, as the first search of a run meets it (run the
// program with --benchmark_min_time=0 for one search of a fresh process).
void BM_RealFirstSearch(benchmark::State& state, const QString& query)
{
    if (!openPack(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openPack(state);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LangSearch::of(*db).searchWithCounts(query, 300).hits.size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_RealFirstSearch, love, QStringLiteral("love"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealFirstSearch, the_lord, QStringLiteral("the lord"))->Unit(benchmark::kMillisecond);

// The same once the warm-up that the program runs on a worker when it opens an edition has read
// what it reads.
void BM_RealFirstSearchAfterWarmUp(benchmark::State& state, const QString& query)
{
    if (!openPack(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openPack(state);
        LangSearch::of(*db).warmUp();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LangSearch::of(*db).searchWithCounts(query, 300).hits.size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_RealFirstSearchAfterWarmUp, love, QStringLiteral("love"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealFirstSearchAfterWarmUp, the_lord, QStringLiteral("the lord"))->Unit(benchmark::kMillisecond);

// A chapter of an edition just opened (John 3, then Psalm 119).
void BM_RealColdChapter(benchmark::State& state)
{
    if (!openPack(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openPack(state);
        state.ResumeTiming();
        benchmark::DoNotOptimize(db->chapter(43, 3).size());
        benchmark::DoNotOptimize(db->chapter(19, 119).size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RealColdChapter)->Unit(benchmark::kMillisecond);

// Searches that keep every hit (about 21,500 verses for "and the"), and their ladder.
void BM_RealEveryHit(benchmark::State& state, bool ladder)
{
    auto db = openPack(state);
    if (!db)
        return;
    LangSearch& search = LangSearch::of(*db);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = ladder ? search.ladder(QStringLiteral("and the"), false, -1).hits.size()
                      : search.searchWithCounts(QStringLiteral("and the"), -1).hits.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK_CAPTURE(BM_RealEveryHit, search, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealEveryHit, ladder, true)->Unit(benchmark::kMillisecond);

// The same searches as the search screen runs them with "favourites only" or "tagged only": every
// hit is asked for (the screen's limit of 40,000) and only the reader's places are kept. Here the
// first five verses of the first chapter of every book (330 places) are starred. For comparison,
// "afterwards" reads every hit with its text and keeps the places after; "first" is the ladder
// on an edition just opened, which reads every unit's place once.
enum class KeptBy
{
    Search,
    Ladder,
    Afterwards,
    First,
};
void BM_RealEveryHitKept(benchmark::State& state, KeptBy by)
{
    auto db = openPack(state);
    if (!db)
        return;
    QSet<Ref> starred;
    for (int book = 1; book <= 66; ++book) {
        for (int verse = 1; verse <= 5; ++verse)
            starred.insert(Ref{book, 1, verse});
    }
    const PlaceKeep keep = [&starred](const Unit& unit) {
        return std::any_of(unit.kjv.cbegin(), unit.kjv.cend(), [&](const Ref& ref) { return starred.contains(ref); });
    };
    qsizetype hits = 0;
    for (auto _ : state) {
        if (by == KeptBy::First) {
            state.PauseTiming();
            db = openPack(state);
            state.ResumeTiming();
        }
        LangSearch& search = LangSearch::of(*db);
        switch (by) {
        case KeptBy::Search:
            hits = search.search(QStringLiteral("and the"), 40000, {}, MatchMode::All, false, keep).size();
            break;
        case KeptBy::Ladder:
        case KeptBy::First: {
            const Ladder found = search.ladder(QStringLiteral("and the"), false, 40000, {}, keep);
            hits = found.hits.size() + found.broader.size();
            break;
        }
        case KeptBy::Afterwards: {
            const Ladder found = search.ladder(QStringLiteral("and the"), false, 40000);
            hits = std::count_if(found.hits.cbegin(), found.hits.cend(),
                                 [&](const SearchHit& hit) { return keep(hit.unit); }) +
                   std::count_if(found.broader.cbegin(), found.broader.cend(),
                                 [&](const SearchHit& hit) { return keep(hit.unit); });
            break;
        }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["kept"] = double(hits);
}
BENCHMARK_CAPTURE(BM_RealEveryHitKept, search, KeptBy::Search)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealEveryHitKept, ladder, KeptBy::Ladder)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealEveryHitKept, afterwards, KeptBy::Afterwards)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealEveryHitKept, first, KeptBy::First)->Unit(benchmark::kMillisecond);

// The units tagged H430 with their King James places, as the search screen lists them (a page of
// 300) and as the word study reads them (all). The limit moves by one each time so that the few
// lists the lexicon keeps never answer.
void BM_RealOccurrencesH430(benchmark::State& state)
{
    auto db = openPack(state);
    if (!db)
        return;
    const int limit = int(state.range(0));
    int next = 0;
    qsizetype units = 0;
    for (auto _ : state) {
        units = db->lexicon().occurrences(QStringLiteral("H430"), limit + next++ % 8).size();
        benchmark::DoNotOptimize(units);
    }
    state.counters["units"] = double(units);
}
BENCHMARK(BM_RealOccurrencesH430)->Arg(300)->Arg(100000)->Unit(benchmark::kMillisecond);

// parseTagged over the tagged text of every unit of the pack.
void BM_RealParseTaggedAllUnits(benchmark::State& state)
{
    auto db = openPack(state);
    if (!db)
        return;
    QList<QString> texts;
    SqlStatement rows = db->db().prepare(QStringLiteral("SELECT text FROM unit ORDER BY seq"));
    while (rows.next())
        texts.append(rows.textOr(0));
    qsizetype words = 0;
    for (auto _ : state) {
        words = 0;
        for (const QString& text : texts)
            words += parseTagged(text).size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["units"] = double(texts.size());
    state.counters["words"] = double(words);
}
BENCHMARK(BM_RealParseTaggedAllUnits)->Unit(benchmark::kMillisecond);

} // namespace
