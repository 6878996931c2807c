// Strong's data at full size: occurrences of a frequent number in the core pack and in an edition,
// the lexicon text search, the edition's gloss search, one warm-up chunk of the sounds-like index
// and sounds-like lookups once it is built.
#include <memory>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/SoundsLike.h"
#include "data/search/StrongsSearch.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"
#include "support/EditionWriter.h"
#include "support/TempPack.h"

using namespace qf;

namespace {

// Times lookups and text searches on two generated databases. pack() writes the lexicon with its
// occurrences, edition() the tagged verses with their glosses; each is built once, on first use,
// and then opened read-only by the benchmarks. Opening a database is kept before the loop or
// between PauseTiming and ResumeTiming, and the counters are worked out after the loop. The random
// generators have fixed seeds, so the data repeat from run to run, but adding or moving a draw
// changes everything drawn after it.
constexpr int kHebrew = 8674;
// Together with kHebrew this gives the last id of each kind: both databases cover H1 to H8674 and
// G1 to G5624, and random occurrences are drawn from the same ranges.
constexpr int kGreek = 5624;
// Rows that the fixed loop in pack() writes for H430; the random rows after it can add a few more.
constexpr int kElohimVerses = 2602;

using Pack = bench::TempPack;

// The parts are joined without a separator, so a query can match by chance: "shaba" arises where
// "sha" is followed by "ba". No part holds a v, so "love" comes only from the word list in pack()
// and the ending added in edition().
QString syllables(QRandomGenerator& random, int count)
{
    static const char* const parts[] = {"ba", "ka", "lo",  "mi", "sha", "the", "ru", "ach", "el", "os", "ei", "pha",
                                        "da", "yi", "tsa", "qo", "ne",  "gar", "zo", "wi",  "ph", "ko", "us", "ra"};
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1String(parts[random.bounded(int(std::size(parts)))]);
    return out;
}

// Draws from span neighbouring code points: 0x05D0 with 27 reaches the last Hebrew letter at
// 0x05EA, and 0x03B1 with 25 reaches small omega at 0x03C9, final forms included. Neither range
// has a gap, so each draw is a letter.
QString letters(QRandomGenerator& random, char16_t first, int span, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(char16_t(first + random.bounded(span)));
    return out;
}

// A lexicon of the real size with transliterations, pronunciations and lemmas, H430 in 2602 verses
// and some 300,000 further occurrence rows, with the indexes a pack carries.
const Pack& pack()
{
    // The static keeps the Pack, and with it the temporary directory of the file, until the
    // program ends, so the path stays usable for every later opening.
    static const std::unique_ptr<Pack> built = [] {
        auto p = std::make_unique<Pack>();
        p->path = p->dir.filePath(QStringLiteral("core.sqlite"));
        SqlDatabase db = SqlDatabase::openReadWrite(p->path);
        db.exec(QStringLiteral(
            "CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);"
            "CREATE TABLE book (id INTEGER NOT NULL, name TEXT NOT NULL, slug TEXT NOT NULL, testament TEXT NOT NULL);"
            "CREATE TABLE strongs (id TEXT NOT NULL PRIMARY KEY, lemma TEXT, translit TEXT, pron TEXT, derivation "
            "TEXT, definition TEXT, kjv_usage TEXT, notes TEXT, morph TEXT, pos TEXT, name_meaning TEXT, translit_f "
            "TEXT);"
            "CREATE TABLE strongs_occ (strongs TEXT, book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER "
            "NOT NULL);"
            "CREATE TABLE strongs_sense (id TEXT, ord INTEGER, depth INTEGER NOT NULL, text TEXT NOT NULL);"));
        QRandomGenerator random(7);
        // One transaction around all the inserts; without it SQLite would commit each of the more
        // than 300,000 rows on its own and the setup would take far longer.
        SqlTransaction::run(db, [&] {
            db.run(QStringLiteral("INSERT INTO meta VALUES ('built_at', '2026-01-01T00:00:00Z')"));
            for (int book = 1; book <= 66; ++book) {
                db.run(QStringLiteral("INSERT INTO book VALUES (?, ?, ?, ?)"), book,
                       QStringLiteral("Book %1").arg(book), QStringLiteral("book-%1").arg(book),
                       book <= 39 ? QStringLiteral("OT") : QStringLiteral("NT"));
            }
            static const char* const words[] = {"love",  "god",   "lord",   "king", "house",  "word", "spirit", "light",
                                                "peace", "earth", "heaven", "son",  "father", "life", "holy"};
            SqlStatement entry = db.prepare(QStringLiteral(
                "INSERT INTO strongs VALUES (?, ?, ?, ?, 'from a root', ?, ?, NULL, NULL, NULL, NULL, ?)"));
            auto add = [&](const QString& id, bool hebrew) {
                const QString translit = syllables(random, 2 + random.bounded(3));
                const QString lemma = hebrew ? letters(random, 0x05D0, 27, 3 + random.bounded(4))
                                             : letters(random, 0x03B1, 25, 4 + random.bounded(5));
                // Most definitions hold no word of the queries; about 1 in 150 holds each of them.
                QString definition;
                // The bound is drawn anew on each pass. The first four words are certain, then the
                // chance of another one falls step by step, and 23 words is the most there can be.
                for (int i = 0; i < 4 + random.bounded(20); ++i)
                    definition += syllables(random, 2) + QLatin1Char(' ');
                if (random.bounded(10) == 0)
                    definition += QLatin1String(words[random.bounded(int(std::size(words)))]);
                // Drawn apart from the definition, so a query word can stand in the usage of an
                // entry whose definition lacks it.
                const QString usage = random.bounded(20) == 0
                                          ? QLatin1String(words[random.bounded(int(std::size(words)))])
                                          : syllables(random, 2);
                // The one prepared statement serves every entry. The reset comes before the binds
                // because SQLite takes new values only on a statement that is not in the middle of
                // a run.
                entry.reset();
                entry.bind(1, id);
                entry.bind(2, lemma);
                entry.bind(3, translit);
                entry.bind(4, translit + QStringLiteral("-ah"));
                entry.bind(5, definition);
                entry.bind(6, usage);
                // The seventh placeholder is the last column, translit_f, which gets the same text
                // as translit; the columns between are fixed to NULL in the SQL.
                entry.bind(7, translit);
                entry.runToEnd();
            };
            for (int i = 1; i <= kHebrew; ++i)
                add(QStringLiteral("H%1").arg(i), true);
            for (int i = 1; i <= kGreek; ++i)
                add(QStringLiteral("G%1").arg(i), false);

            SqlStatement occ = db.prepare(QStringLiteral("INSERT INTO strongs_occ VALUES (?, ?, ?, ?)"));
            auto occur = [&](const QString& id, int book, int chapter, int verse) {
                occ.reset();
                occ.bind(1, id);
                occ.bind(2, book);
                occ.bind(3, chapter);
                occ.bind(4, verse);
                occ.runToEnd();
            };
            // Spreads H430 over distinct verses of books 1 to 39. Book and chapter repeat after 39
            // * 50 = 1950 rows, and the verse then differs: i = 0 gives book 1, chapter 1, verse
            // 1, while i = 1950 gives the same chapter with verse 1 + 1 + 4 = 6.
            for (int i = 0; i < kElohimVerses; ++i)
                occur(QStringLiteral("H430"), 1 + i % 39, 1 + (i / 39) % 50, 1 + i / 1950 + (i % 7));
            // Two rows in three are Hebrew, in books 1 to 39, and the third is Greek, in books 40
            // to 66, so an id never occurs in the wrong testament. The same row may be drawn
            // twice, as the table has no unique key.
            for (int i = 0; i < 300000; ++i) {
                const bool hebrew = i % 3 != 0;
                occur(QStringLiteral("%1%2")
                          .arg(hebrew ? QLatin1Char('H') : QLatin1Char('G'))
                          .arg(1 + random.bounded(hebrew ? kHebrew : kGreek)),
                      hebrew ? 1 + random.bounded(39) : 40 + random.bounded(27), 1 + random.bounded(50),
                      1 + random.bounded(40));
            }
            db.run(QStringLiteral("INSERT INTO strongs_sense VALUES ('H430', 1, 0, 'God')"));
        });
        // Made after the rows, which is cheaper than keeping it up to date at each insert. It
        // holds all four columns in order of id and place, so a query for one id can be answered
        // from the index alone.
        db.exec(QStringLiteral("CREATE INDEX strongs_occ_id ON strongs_occ (strongs, book, chapter, verse);"));
        return p;
    }();
    return *built;
}

// Each caller gets its own CoreDb over the shared file. The very first call also builds the pack,
// so it belongs outside the timed part.
std::unique_ptr<CoreDb> openCore()
{
    return std::make_unique<CoreDb>(SqlDatabase::openReadOnly(pack().path));
}

void BM_StrongsVersesH430(benchmark::State& state)
{
    auto core = openCore();
    for (auto _ : state) {
        // The limit lies above the number of H430 rows, so it does not cut the list short.
        const QList<Ref> verses = core->strongsVerses(QStringLiteral("H430"), 5000);
        benchmark::DoNotOptimize(verses.size());
    }
    state.counters["verses"] = double(core->strongsVerses(QStringLiteral("H430"), 5000).size());
}
BENCHMARK(BM_StrongsVersesH430)->Unit(benchmark::kMillisecond);

void BM_SearchStrongs(benchmark::State& state)
{
    auto core = openCore();
    const QString queries[] = {QStringLiteral("love"), QStringLiteral("spirit"), QStringLiteral("shaba")};
    int next = 0;
    for (auto _ : state) {
        // Takes the queries in turn on one core: two words planted in the lexicon and one that
        // only neighbouring syllables can form.
        const QList<StrongsEntry> entries = searchStrongs(*core, queries[next++ % 3]);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_SearchStrongs)->Unit(benchmark::kMillisecond);

// The first search of a newly opened core, which reads the lexicon's searched texts once.
void BM_SearchStrongsFirst(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new core for each pass, opened off the clock; with a kept one, only the first pass
        // would be a first search.
        auto core = openCore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(searchStrongs(*core, QStringLiteral("love")).size());
    }
}
BENCHMARK(BM_SearchStrongsFirst)->Unit(benchmark::kMillisecond);

// The count function that sounds-like lookups rank their hits by.
void BM_StrongsVerseCount(benchmark::State& state)
{
    auto core = openCore();
    int next = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core->strongsVerseCount(QStringLiteral("G%1").arg(next)));
        // Walks G1 to G5624 and starts over: at 5624 the remainder is 0 and the next id is G1, so
        // G0 is never asked for.
        next = next % kGreek + 1;
    }
}
BENCHMARK(BM_StrongsVerseCount)->Unit(benchmark::kMicrosecond);

// One turn of the event loop during the warm-up.
void BM_SoundsLikeWarmChunk(benchmark::State& state)
{
    auto core = openCore();
    for (auto _ : state) {
        // The index starts empty on each pass, so the cost does not grow with the passes before.
        // Reading the 500 rows and adding them are both timed.
        HeardIndex index;
        index.add(HeardIndex::rowsOf(*core, QStringLiteral("H2"), 500), 500);
        benchmark::DoNotOptimize(index.keys().size());
    }
}
BENCHMARK(BM_SoundsLikeWarmChunk)->Unit(benchmark::kMillisecond);

void BM_SoundsLikeLookup(benchmark::State& state)
{
    auto core = openCore();
    HeardIndex& index = HeardIndex::of(*core);
    // Different queries in turn, so that no answer comes from the remembered last query.
    const QString queries[] = {QStringLiteral("Christos"), QStringLiteral("shalom"), QStringLiteral("ruach"),
                               QStringLiteral("λογος"),    QStringLiteral("אלהים"),  QStringLiteral("Иисус")};
    // Reads the count from the database for an id. It holds core by reference, so core has to stay
    // alive through the loop.
    auto count = [&core](const QString& id) { return core->strongsVerseCount(id); };
    int next = 0;
    for (auto _ : state) {
        const QStringList ids = index.lookup(queries[next++ % 6], count, 3);
        benchmark::DoNotOptimize(ids.size());
    }
    state.counters["keys"] = double(index.keys().size());
    // An average per query, taken from match() and thus before the ranking and the limit that
    // lookup() is given: the hits of the six queries are summed and divided by six.
    double hits = 0;
    for (const QString& query : queries)
        hits += double(index.match(query).size());
    state.counters["hits"] = hits / double(std::size(queries));
}
BENCHMARK(BM_SoundsLikeLookup)->Unit(benchmark::kMicrosecond);

// The scan alone, without the per-hit occurrence counts.
void BM_SoundsLikeMatch(benchmark::State& state)
{
    auto core = openCore();
    HeardIndex& index = HeardIndex::of(*core);
    const QString queries[] = {QStringLiteral("Christos"), QStringLiteral("shalom"), QStringLiteral("ruach"),
                               QStringLiteral("λογος"),    QStringLiteral("אלהים"),  QStringLiteral("Иисус")};
    int next = 0;
    for (auto _ : state) {
        const QList<HeardHit> hits = index.match(queries[next++ % 6]);
        benchmark::DoNotOptimize(hits.size());
    }
}
BENCHMARK(BM_SoundsLikeMatch)->Unit(benchmark::kMicrosecond);

// A full-size edition: 31,102 tagged units, H430 on 1,557 of them, a tag row per tagged word and a
// gloss for every Strong's id, indexed as a built pack is (tag by id and place, unit and cov by place).
const Pack& edition()
{
    static const std::unique_ptr<Pack> built = [] {
        auto p = std::make_unique<Pack>();
        p->path = p->dir.filePath(QStringLiteral("lang_en.sqlite"));
        // The writer supplies the tables meta, unit and cov that are used below; only gloss and
        // tag are created here.
        bench::EditionWriter writer(p->path);
        SqlDatabase& db = writer.db();
        db.exec(QStringLiteral(
            "CREATE TABLE gloss (id TEXT NOT NULL, text TEXT NOT NULL);"
            "CREATE TABLE tag (strongs TEXT NOT NULL, book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER "
            "NOT NULL, words TEXT);"));
        QRandomGenerator random(11);
        SqlTransaction::run(db, [&] {
            db.run(QStringLiteral("INSERT INTO meta VALUES ('version', 'KJV')"));
            writer.addBookNames(QStringLiteral("The Book %1"));
            SqlStatement tag = db.prepare(QStringLiteral("INSERT INTO tag VALUES (?, ?, ?, ?, ?)"));
            for (int seq = 1; seq <= 31102; ++seq) {
                // Divides the units evenly into 66 runs: seq = 1 gives book 1 and seq = 31102
                // gives 1 + 65 = 66. A run is about 471 units long, while chapter and verse repeat
                // only after 1500, so no place comes twice within a book.
                const int book = 1 + (seq - 1) * 66 / 31102;
                const int chapter = 1 + (seq / 30) % 50;
                const int verse = 1 + seq % 30;
                // Books up to 39 end at seq = 18379, so this marks 1,531 units. The remaining
                // units with H430 get it from the random ids of the loop below.
                const bool elohim = seq % 12 == 0 && book <= 39;
                QString text;
                QStringList ids;
                for (int w = 0; w < 12; ++w) {
                    const QString id = book <= 39 ? QStringLiteral("H%1").arg(1 + random.bounded(8674))
                                                  : QStringLiteral("G%1").arg(1 + random.bounded(5624));
                    // The id stands in braces right after its word, and the same id goes into ids,
                    // so the text and the tag rows agree.
                    text += QStringLiteral("word%1{%2} ").arg(w).arg(id);
                    ids << id;
                }
                if (elohim) {
                    text += QStringLiteral("God{H430}");
                    ids << QStringLiteral("H430");
                }
                writer.addVerse(book, chapter, verse, seq, text);
                for (const QString& id : ids) {
                    tag.reset();
                    tag.bind(1, id);
                    tag.bind(2, book);
                    tag.bind(3, chapter);
                    tag.bind(4, verse);
                    tag.bind(5, QStringLiteral("word"));
                    tag.runToEnd();
                }
            }
            SqlStatement gloss = db.prepare(QStringLiteral("INSERT INTO gloss VALUES (?, ?)"));
            for (int i = 1; i <= kHebrew + kGreek; ++i) {
                gloss.reset();
                // Numbers above kHebrew run on into the Greek ids: i = 8675 gives G1 and i = 14298
                // gives G5624.
                gloss.bind(1, i <= kHebrew ? QStringLiteral("H%1").arg(i) : QStringLiteral("G%1").arg(i - kHebrew));
                // Every 150th gloss ends in "love", which makes 95 glosses that hold the query
                // word.
                gloss.bind(2, syllables(random, 1 + random.bounded(3)) +
                                  (i % 150 == 0 ? QStringLiteral(" love") : QString()));
                gloss.runToEnd();
            }
        });
        // The indexes come after the rows, and ANALYZE comes last so that its statistics for the
        // query planner cover the full tables and the new indexes.
        db.exec(QStringLiteral(
            "CREATE INDEX tag_strongs ON tag (strongs, book, chapter, verse); CREATE INDEX unit_place ON "
            "unit (book, chapter, verse); CREATE INDEX cov_place ON cov (book, chapter, verse); ANALYZE;"));
        return p;
    }();
    return *built;
}

// The limit moves by one each time so that the few lists the lexicon keeps never answer.
void BM_EditionOccurrencesH430(benchmark::State& state)
{
    LangDb lang(QStringLiteral("en"), SqlDatabase::openReadOnly(edition().path));
    int next = 0;
    for (auto _ : state) {
        // The limits run from 100000 to 100007, all above the number of units in the edition, so
        // each pass returns the same full list.
        const QList<Unit> units = lang.lexicon().occurrences(QStringLiteral("H430"), 100000 + next++ % 8);
        benchmark::DoNotOptimize(units.size());
    }
    state.counters["units"] = double(lang.lexicon().occurrences(QStringLiteral("H430"), 100000).size());
}
BENCHMARK(BM_EditionOccurrencesH430)->Unit(benchmark::kMillisecond);

void BM_EditionGlossSearch(benchmark::State& state)
{
    LangDb lang(QStringLiteral("en"), SqlDatabase::openReadOnly(edition().path));
    // The queries differ in how much they find: "ru" is a syllable of its own and stands in many
    // glosses, "love" in the planted ones, and "shaba" needs two given syllables in a row.
    const QString queries[] = {QStringLiteral("love"), QStringLiteral("shaba"), QStringLiteral("ru")};
    int next = 0;
    for (auto _ : state) {
        const QStringList ids = lang.lexicon().searchGloss(queries[next++ % 3]);
        benchmark::DoNotOptimize(ids.size());
    }
}
BENCHMARK(BM_EditionGlossSearch)->Unit(benchmark::kMillisecond);

} // namespace
