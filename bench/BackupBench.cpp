// Speed of backups on a reader's database with 100,000 history lines and 10,000 tagged entries:
// the export, and the import into an empty file (on disk, as the program runs it).
#include <memory>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/user/BackupImport.h"
#include "data/user/UserStore.h"
#include "platform/Json.h"
#include "platform/sql/SqlDatabase.h"
#include "support/UserFill.h"

using namespace qf;

namespace {

// Times a reader's backup in both directions on one filled store that the benchmarks share. Source
// builds the store from this SQL and keeps its exported text; BM_Export repeats the export, the
// import benchmarks feed the text to an empty store or back to the one it came from, and the
// decoding ones stop at the parsed result. The values are computed from the row number, so each
// run gets the same rows. In tagged, i / 3300 (66 books times 50 chapters) raises the verse only
// when every chapter was used, so no two rows start at the same place.
const char* const kFill = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra, left_book, left_kchapter,
                    left_kverse, left_nchapter, left_nverse)
SELECT 1600000000000 + i * 60000,
       CASE WHEN i % 11 = 0 THEN 'topic' WHEN i % 7 = 0 THEN 'strongs' ELSE 'read' END, 'en',
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 7) % 66 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 13) % 50 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 17) % 30 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 13) % 50 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 17) % 30 END,
       CASE WHEN i % 11 = 0 THEN 'nave|Faith' WHEN i % 3 = 0 THEN 'v' ELSE '' END,
       CASE WHEN i % 5 = 0 THEN 1 + (i * 7) % 66 END, CASE WHEN i % 5 = 0 THEN 2 END,
       CASE WHEN i % 5 = 0 THEN 3 END, CASE WHEN i % 5 = 0 THEN 2 END, CASE WHEN i % 5 = 0 THEN 3 END
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, note, ts)
SELECT 1 + i % 20, 'verse', '', 1 + i % 66, 1 + (i / 66) % 50, 1 + i / 3300, 1 + i % 66, 1 + (i / 66) % 50,
       1 + i / 3300 + i % 3, CASE WHEN i % 9 = 0 THEN 'a note on the verse' ELSE '' END, 1600000000000 + i
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO reading_trail(ts, te, secs, lang, book, nchapter, nverse, book_to, nchapter_to, nverse_to, kbook, kchapter,
                          kverse, kbook_to, kchapter_to, kverse_to)
SELECT 1600000000000 + i * 600000, 1600000000000 + i * 600000 + 300000, 300, 'en', 1 + i % 66, 1, 1, 1 + i % 66, 2, 9,
       1 + i % 66, 1, 1, 1 + i % 66, 2, 9
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO outbox(ts, book, kchapter, kverse, lang, text, level, status)
SELECT i, 1 + i % 66, 1 + i % 50, 1 + i % 30, 'en', 'a note', 'verse', 'draft' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
INSERT INTO bookmark(ts, code, label, color, used, flow)
SELECT i, 'qf:en/john/' || (1 + i % 21), 'mark ' || i, i % 8, i, 1 FROM n;
)sql";

// The members depend on each other in the order they stand: the database file lies in dir, and
// backup is exported from store. They are built in this order and destroyed in reverse, so the
// store goes before its directory is removed.
struct Source
{
    QTemporaryDir dir;
    std::unique_ptr<UserStore> store;
    QString backup;

    Source()
        : store(bench::filledUserStore(dir.filePath(QStringLiteral("user.sqlite")), QString::fromUtf8(kFill))),
          backup(store->exportJson())
    {
    }

    static Source& get()
    {
        // Built by the first benchmark that asks and kept to the end of the program, so the
        // filling happens once. Callers ask before their timed loops.
        static Source source;
        return source;
    }
};

void BM_Export(benchmark::State& state)
{
    UserStore& store = *Source::get().store;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString text = store.exportJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // Counted in UTF-16 code units, as QString does, which is why the counter is not named after
    // bytes.
    state.counters["chars"] = double(bytes);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_ImportIntoEmpty(benchmark::State& state)
{
    const QString& backup = Source::get().backup;
    int added = 0;
    for (auto _ : state) {
        // The directory and the empty store are made off the clock. Each pass needs new ones,
        // since a store that took the backup once already holds its rows.
        state.PauseTiming();
        QTemporaryDir dir;
        UserStore target(SqlDatabase::openReadWrite(dir.filePath(QStringLiteral("user.sqlite"))), [] {});
        state.ResumeTiming();
        added = target.importJson(backup);
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_ImportIntoEmpty)->Unit(benchmark::kMillisecond);

// The second import of the same file: every row is checked and found present.
void BM_ImportAgain(benchmark::State& state)
{
    // The backup was exported from this very store, so its rows are present even on the first
    // pass.
    UserStore& store = *Source::get().store;
    const QString& backup = Source::get().backup;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.importJson(backup));
}
BENCHMARK(BM_ImportAgain)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Only the decoding of the backup text, the share of the import that is not the database's.
void BM_DecodeBackup(benchmark::State& state)
{
    // Converted once before the loop, so the step from UTF-16 to UTF-8 is not timed.
    // BM_DecodeBackupLibraryBuilder does the same, which keeps the two comparable.
    const QByteArray backup = Source::get().backup.toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupImport::parseUntrusted(backup));
}
BENCHMARK(BM_DecodeBackup)->Unit(benchmark::kMillisecond);

// The same through the library's own document builder, which copies members as objects grow.
void BM_DecodeBackupLibraryBuilder(benchmark::State& state)
{
    const QByteArray backup = Source::get().backup.toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(backup));
}
BENCHMARK(BM_DecodeBackupLibraryBuilder)->Unit(benchmark::kMillisecond);

} // namespace
