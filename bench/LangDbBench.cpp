// Opening an edition of 31,102 units and reading random chapters from the file and from the cache.
#include <memory>

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"
#include "support/BibleShape.h"
#include "support/EditionWriter.h"
#include "support/TempPack.h"

using namespace qf;

namespace {

using bench::kChapters;

struct Edition : bench::TempPack
{
    // In the order the verses are written, so an index here is the chapter's position in the whole
    // edition.
    QList<std::pair<int, int>> chapters; // (book, chapter)
};

// A pack shaped like a whole Bible: 66 books, 1189 chapters, tagged verse texts, cov rows, the
// indexes a pack carries, and a few hundred interface strings.
const Edition& edition()
{
    // Built at the first call and shared by the benchmarks of this program. The writer is local to
    // the lambda and gone when it returns, so nobody opens the file while it is being written.
    static const std::unique_ptr<Edition> built = [] {
        auto e = std::make_unique<Edition>();
        e->path = e->dir.filePath(QStringLiteral("lang_en.sqlite"));
        bench::EditionWriter writer(e->path);
        SqlDatabase& db = writer.db();
        db.exec(
            QStringLiteral("ALTER TABLE book_name ADD COLUMN abbr TEXT; ALTER TABLE book_name ADD COLUMN steps TEXT;"
                           "ALTER TABLE unit ADD COLUMN label TEXT;"));
        // One transaction for the whole content; otherwise each of the more than 31,000 inserts
        // would commit by itself.
        SqlTransaction::run(db, [&] {
            db.run(QStringLiteral("INSERT INTO meta VALUES ('version', 'KJV'), ('label', 'English')"));
            writer.addBookNames(QStringLiteral("The Book %1"));
            for (int i = 0; i < 400; ++i) {
                db.run(QStringLiteral("INSERT INTO string VALUES (?, ?)"), QStringLiteral("app.key_%1").arg(i),
                       QStringLiteral("Interface text number %1").arg(i));
            }
            const QString text = QStringLiteral(
                "And{H853} God{H430} said,{H559} Let there be light:{H216} and there was light.{H216} And God{H430} "
                "saw{H7200} the light,{H216} that [it was] good:{H2896} and God{H430} divided{H914} the light{H216} "
                "from the darkness.{H2822}");
            bench::forEachBibleVerse([&](const bench::BibleVerse& v) {
                if (v.firstOfChapter)
                    e->chapters.append({v.book, v.chapter});
                // Verses 3, 6, 9 and so on get the cov value "0-4"; the others get none.
                writer.addVerse(v.book, v.chapter, v.verse, v.seq, text,
                                v.verse % 3 == 0 ? std::optional(QStringLiteral("0-4")) : std::nullopt);
            });
        });
        // After the rows, so each index is built in one go and not updated with each insert.
        writer.addPlaceIndexes();
        return e;
    }();
    return *built;
}

// Each call returns an edition with an empty chapter cache over the same file. The first call in
// the process also builds that file.
std::unique_ptr<LangDb> openEdition()
{
    return std::make_unique<LangDb>(QStringLiteral("en"), SqlDatabase::openReadOnly(edition().path));
}

// Draws with replacement, so a chapter can come up twice. The fixed seed gives the same list in
// each run, which keeps results comparable. The pool must not exceed the number of chapters, since
// bounded(pool) yields 0 to pool - 1 as an index.
QList<std::pair<int, int>> randomChapters(int count, int pool)
{
    QRandomGenerator random(42);
    QList<std::pair<int, int>> picked;
    for (int i = 0; i < count; ++i)
        picked.append(edition().chapters.at(random.bounded(pool)));
    return picked;
}

void BM_OpenEdition(benchmark::State& state)
{
    // Builds the pack before the clock starts; otherwise the first pass would include writing it.
    edition();
    for (auto _ : state) {
        auto db = openEdition();
        benchmark::DoNotOptimize(db->names().size());
    }
}
BENCHMARK(BM_OpenEdition)->Unit(benchmark::kMillisecond);

// 100 random chapters, each read from the file (a fresh edition per batch; nothing is cached).
void BM_ColdChapter(benchmark::State& state)
{
    const QList<std::pair<int, int>> chapters = randomChapters(100, kChapters);
    qint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = openEdition();
        state.ResumeTiming();
        for (const auto& [book, chapter] : chapters) {
            // Once more than 40 chapters are held, the edition is exchanged for a fresh one.
            // Closing the old one and opening the new one both happen with the clock stopped.
            if (db->chapterCacheSize() > 40) {
                state.PauseTiming();
                db = openEdition();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(db->chapter(book, chapter).size());
        }
        read += chapters.size();
    }
    // The rate is chapters per second, and the inversion turns it into seconds per chapter: 1,000
    // chapters in 20 ms give 50,000 per second and so 0.00002, which is 20 microseconds.
    state.counters["per_chapter_us"] =
        benchmark::Counter(double(read), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ColdChapter)->Unit(benchmark::kMillisecond);

// 100 random reads of 40 chapters already in the cache.
void BM_CachedChapter(benchmark::State& state)
{
    auto db = openEdition();
    // Chapters 100 to 139 by position. They must all fit in the cache together, or some of the
    // timed reads would go back to the file.
    const QList<std::pair<int, int>> warm = edition().chapters.mid(100, 40);
    for (const auto& [book, chapter] : warm)
        db->chapter(book, chapter);
    QRandomGenerator random(7);
    QList<std::pair<int, int>> reads;
    // The draws are made before the loop, so the random generator's time is not counted with the
    // reads.
    for (int i = 0; i < 100; ++i)
        reads.append(warm.at(random.bounded(int(warm.size()))));
    qint64 read = 0;
    for (auto _ : state) {
        for (const auto& [book, chapter] : reads)
            benchmark::DoNotOptimize(db->chapter(book, chapter).size());
        read += reads.size();
    }
    state.counters["per_chapter_us"] =
        benchmark::Counter(double(read), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CachedChapter)->Unit(benchmark::kMicrosecond);

} // namespace
