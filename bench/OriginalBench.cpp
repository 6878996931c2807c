// Building original-language chapters where the Hebrew numbering regroups the most: Psalm 119 (the
// longest chapter, with Psalms 118 and 120 read beside it) and Numbers 26 (whose first verse is
// divided between two Hebrew chapters), from a core pack with the real schema and word counts.
#include <memory>

#include <benchmark/benchmark.h>

#include "data/original/OlChapter.h"
#include "data/scripture/CoreDb.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"
#include "support/TempPack.h"

using namespace qf;

namespace {

// Builds a small core pack on disk and times reading chapters back from it, once as whole built
// chapters and once as bare words. The pack is made on the first request and shared by every
// benchmark after that, each opening its own read-only connection before its loop. Comparing the
// two Psalm 119 figures shows what the chapter build adds to fetching that psalm's words.
constexpr int kWordsPerVerse = 14;

const bench::TempPack& pack()
{
    // A function-local static, so the schema and rows are written once per process, and the path
    // stays valid for later callers.
    static const std::unique_ptr<bench::TempPack> built = [] {
        auto p = std::make_unique<bench::TempPack>();
        p->path = p->dir.filePath(QStringLiteral("core.sqlite"));
        SqlDatabase db = SqlDatabase::openReadWrite(p->path);
        db.exec(QStringLiteral(
            "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "CREATE TABLE book(id INTEGER PRIMARY KEY, name TEXT NOT NULL, slug TEXT NOT NULL, testament TEXT NOT "
            "NULL);"
            "CREATE TABLE kjv(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,"
            " PRIMARY KEY(book, chapter, verse)) WITHOUT ROWID;"
            "CREATE TABLE orig_word(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,"
            " pos INTEGER NOT NULL, text TEXT NOT NULL, translit TEXT, strongs TEXT, morph TEXT, gloss TEXT);"
            "CREATE INDEX orig_word_place ON orig_word(book, chapter, verse, pos);"));
        // One transaction spans all the inserts, 318 verses and 4,451 words. Without it SQLite
        // would commit after every row, and the setup would be far slower.
        SqlTransaction transaction(db);
        db.run(
            QStringLiteral("INSERT INTO book VALUES (4, 'Numbers', 'numbers', 'OT'), (19, 'Psalms', 'psalms', 'OT')"));
        // Each entry is book, chapter and verse count. The chapters on either side are filled too,
        // because verses may be regrouped across a chapter boundary.
        const int chapters[][3] = {{4, 25, 18}, {4, 26, 65}, {4, 27, 23}, {19, 118, 29}, {19, 119, 176}, {19, 120, 7}};
        for (const auto& [book, chapter, verses] : chapters) {
            for (int verse = 1; verse <= verses; ++verse) {
                db.run(QStringLiteral("INSERT INTO kjv VALUES (?,?,?)"), book, chapter, verse);
                // Numbers 26:1 gets 13 words where other verses get 14, so that chapter holds 64 ×
                // 14 + 13 = 909 words.
                const int words = book == 4 && chapter == 26 && verse == 1 ? 13 : kWordsPerVerse;
                for (int pos = 1; pos <= words; ++pos)
                    db.run(QStringLiteral("INSERT INTO orig_word VALUES (?,?,?,?,?,?,?,?,?)"), book, chapter, verse,
                           pos, QStringLiteral("\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA"),
                           QStringLiteral("bereshit"), QStringLiteral("H7225"), QStringLiteral("HR/Ncfsa"),
                           QStringLiteral("in the beginning"));
            }
        }
        // The rows must be committed before the path is handed out, since other connections see
        // only committed data.
        transaction.commit();
        return p;
    }();
    return *built;
}

void chapterOf(benchmark::State& state, int book, int chapter)
{
    // The first call to pack() fills the database here, ahead of the loop, so neither that nor
    // opening the connection is timed. One connection serves all passes.
    CoreDb db(SqlDatabase::openReadOnly(pack().path));
    for (auto _ : state) {
        OlChapter built = olChapterOf(db, book, chapter);
        benchmark::DoNotOptimize(built);
    }
}

void BM_OlChapterPsalm119(benchmark::State& state)
{
    chapterOf(state, 19, 119);
}
BENCHMARK(BM_OlChapterPsalm119)->Unit(benchmark::kMillisecond);

void BM_OlChapterNumbers26(benchmark::State& state)
{
    chapterOf(state, 4, 26);
}
BENCHMARK(BM_OlChapterNumbers26)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The floor of the chapter build: reading the words of the chapter itself.
void BM_WordsOfPsalm119(benchmark::State& state)
{
    // Psalm 119 has 176 × 14 = 2,464 words in this pack. They are fetched without building a
    // chapter, so a change in this figure points to the query rather than the regrouping.
    CoreDb db(SqlDatabase::openReadOnly(pack().path));
    for (auto _ : state) {
        ChapterWords words = db.origWordsOfChapter(19, 119);
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_WordsOfPsalm119)->Unit(benchmark::kMillisecond);

} // namespace
