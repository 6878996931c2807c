// Speed of the user store on a reader's database with 100,000 history lines: adding a visit with
// its count triggers, a full recount, the catch-up in steps, and the affinity marks of a book.
#include <memory>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/user/UserStore.h"
#include "data/user/VisitCounts.h"
#include "platform/sql/SqlDatabase.h"
#include "support/UserFill.h"

using namespace qf;

namespace {

constexpr int kLines = 100'000;

// One database for every benchmark, built once with the visit counts complete.
struct Library
{
    QTemporaryDir dir;
    std::unique_ptr<UserStore> store;

    Library()
        : store(bench::filledUserStore(dir.filePath(QStringLiteral("user.sqlite")),
                                       bench::historyFill(QStringLiteral("i")) + bench::tagsAndNotesFill()))
    {
    }

    static Library& get()
    {
        static Library library;
        return library;
    }
};

void BM_AddVisit(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    SqlDatabase& db = store.db();
    int i = 0;
    for (auto _ : state) {
        ++i;
        db.run(QStringLiteral("INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
                              "VALUES (?,?,?,?,?,?,?,?,?)"),
               qint64(1700000000000) + i, QStringLiteral("read"), QStringLiteral("en"), 1 + i % 66, 1 + i % 50,
               1 + i % 30, 1 + i % 50, 1 + i % 30, QStringLiteral("v"));
    }
    // Keep the history at its size for the other benchmarks (after the timed loop).
    db.run(QStringLiteral("DELETE FROM history WHERE id > ?"), qint64(kLines));
}
// Timed by the wall clock: the commit's wait for the disk is the cost that matters here.
BENCHMARK(BM_AddVisit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same insert inside one open transaction: the statement and its triggers without the
// journal and the disk flush of every commit.
void BM_AddVisitInTransaction(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    SqlDatabase& db = store.db();
    db.exec(QStringLiteral("BEGIN"));
    int i = 0;
    for (auto _ : state) {
        ++i;
        db.run(QStringLiteral("INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
                              "VALUES (?,?,?,?,?,?,?,?,?)"),
               qint64(1700000000000) + i, QStringLiteral("read"), QStringLiteral("en"), 1 + i % 66, 1 + i % 50,
               1 + i % 30, 1 + i % 50, 1 + i % 30, QStringLiteral("v"));
    }
    db.exec(QStringLiteral("ROLLBACK"));
}
BENCHMARK(BM_AddVisitInTransaction)->Unit(benchmark::kMicrosecond);

// As above with the statement prepared once: preparing compiles the triggers into it every time.
void BM_AddVisitPreparedOnce(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    SqlDatabase& db = store.db();
    db.exec(QStringLiteral("BEGIN"));
    {
        SqlStatement insert =
            db.prepare(QStringLiteral("INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, "
                                      "extra) VALUES (?1, 'read', 'en', ?2, ?3, ?4, ?3, ?4, 'v')"));
        int i = 0;
        for (auto _ : state) {
            ++i;
            insert.reset();
            insert.bind(1, qint64(1700000000000) + i);
            insert.bind(2, 1 + i % 66);
            insert.bind(3, 1 + i % 50);
            insert.bind(4, 1 + i % 30);
            insert.runToEnd();
        }
    }
    db.exec(QStringLiteral("ROLLBACK"));
}
BENCHMARK(BM_AddVisitPreparedOnce)->Unit(benchmark::kMicrosecond);

void BM_FullRecount(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    VisitCounts counts(store.db(), [] {});
    for (auto _ : state)
        counts.remake(false, false);
}
BENCHMARK(BM_FullRecount)->Unit(benchmark::kMillisecond);

void BM_CatchUpInSteps(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    for (auto _ : state) {
        store.recountHeat();
        while (store.heatFillStep()) {
        }
    }
}
BENCHMARK(BM_CatchUpInSteps)->Unit(benchmark::kMillisecond);

void BM_OneFillStep(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    for (auto _ : state) {
        state.PauseTiming();
        store.recountHeat();
        state.ResumeTiming();
        store.heatFillStep();
    }
    while (store.heatFillStep()) {
    }
}
BENCHMARK(BM_OneFillStep)->Unit(benchmark::kMillisecond);

void BM_AffinityOfBook(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    QList<Ref> verses;
    for (int chapter = 1; chapter <= 50; ++chapter)
        for (int verse = 1; verse <= 30; ++verse)
            verses.append(Ref{19, chapter, verse});
    for (auto _ : state)
        benchmark::DoNotOptimize(store.affinityOfBook(19, verses));
}
BENCHMARK(BM_AffinityOfBook)->Unit(benchmark::kMicrosecond);

void BM_AffinityBooks(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.affinityBooks());
}
BENCHMARK(BM_AffinityBooks)->Unit(benchmark::kMicrosecond);

void BM_HeatChapters(benchmark::State& state)
{
    UserStore& store = *Library::get().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.heatChapters(19));
}
BENCHMARK(BM_HeatChapters)->Unit(benchmark::kMicrosecond);

void BM_OpenStore(benchmark::State& state)
{
    const QString path = Library::get().dir.filePath(QStringLiteral("user.sqlite"));
    for (auto _ : state)
        UserStore(SqlDatabase::openReadWrite(path), [] {});
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

} // namespace
