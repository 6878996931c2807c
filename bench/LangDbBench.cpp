// Opening an edition of 31,102 units and reading random chapters from the file and from the cache.
#include <memory>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/LangDb.h"
#include "platform/SqlDatabase.h"
#include "platform/SqlTransaction.h"

using namespace qf;

namespace {

constexpr int kUnits = 31102;
constexpr int kChapters = 1189;
constexpr int kBooks = 66;

struct Edition
{
    QTemporaryDir dir;
    QString path;
    QList<std::pair<int, int>> chapters; // (book, chapter)
};

// A pack shaped like a whole Bible: 66 books, 1189 chapters, tagged verse texts, cov rows, the
// indexes a pack carries, and a few hundred interface strings.
const Edition& edition()
{
    static const std::unique_ptr<Edition> built = [] {
        auto e = std::make_unique<Edition>();
        e->path = e->dir.filePath(QStringLiteral("lang_en.sqlite"));
        SqlDatabase db = SqlDatabase::openReadWrite(e->path);
        db.exec(QStringLiteral(
            "CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);"
            "CREATE TABLE book_name (book INTEGER NOT NULL, name TEXT NOT NULL, name_edition TEXT NOT NULL, abbr TEXT,"
            " steps TEXT);"
            "CREATE TABLE string (key TEXT NOT NULL, value TEXT NOT NULL);"
            "CREATE TABLE unit (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, seq INTEGER "
            "NOT NULL UNIQUE, role TEXT NOT NULL, part INTEGER, text TEXT NOT NULL, sup TEXT, note TEXT, red TEXT, "
            "label "
            "TEXT);"
            "CREATE TABLE cov (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, kchapter "
            "INTEGER NOT NULL, kverse INTEGER NOT NULL);"));
        SqlTransaction::run(db, [&] {
            db.run(QStringLiteral("INSERT INTO meta VALUES ('version', 'KJV'), ('label', 'English')"));
            for (int book = 1; book <= kBooks; ++book) {
                db.run(QStringLiteral("INSERT INTO book_name VALUES (?, ?, ?, NULL, NULL)"), book,
                       QStringLiteral("Book %1").arg(book), QStringLiteral("The Book %1").arg(book));
            }
            for (int i = 0; i < 400; ++i) {
                db.run(QStringLiteral("INSERT INTO string VALUES (?, ?)"), QStringLiteral("app.key_%1").arg(i),
                       QStringLiteral("Interface text number %1").arg(i));
            }
            const QString text = QStringLiteral(
                "And{H853} God{H430} said,{H559} Let there be light:{H216} and there was light.{H216} And God{H430} "
                "saw{H7200} the light,{H216} that [it was] good:{H2896} and God{H430} divided{H914} the light{H216} "
                "from the darkness.{H2822}");
            SqlStatement unit = db.prepare(QStringLiteral("INSERT INTO unit VALUES (?, ?, ?, ?, 'v', NULL, ?, NULL, "
                                                          "NULL, ?, NULL)"));
            SqlStatement cov = db.prepare(QStringLiteral("INSERT INTO cov VALUES (?, ?, ?, ?, ?)"));
            qint64 seq = 0;
            const int baseVerses = kUnits / kChapters;
            const int longer = kUnits - baseVerses * kChapters;
            int lastBook = 0;
            int chapter = 0;
            for (int index = 0; index < kChapters; ++index) {
                const int book = 1 + index * kBooks / kChapters;
                chapter = book == lastBook ? chapter + 1 : 1;
                lastBook = book;
                e->chapters.append({book, chapter});
                const int verses = baseVerses + (index < longer ? 1 : 0);
                for (int verse = 1; verse <= verses; ++verse) {
                    ++seq;
                    unit.reset();
                    unit.bind(1, book);
                    unit.bind(2, chapter);
                    unit.bind(3, verse);
                    unit.bind(4, seq);
                    unit.bind(5, text);
                    if (verse % 3 == 0)
                        unit.bind(6, QStringLiteral("0-4"));
                    else
                        unit.bind(6, nullptr);
                    unit.runToEnd();
                    cov.reset();
                    cov.bind(1, book);
                    cov.bind(2, chapter);
                    cov.bind(3, verse);
                    cov.bind(4, chapter);
                    cov.bind(5, verse);
                    cov.runToEnd();
                }
            }
        });
        db.exec(QStringLiteral("CREATE INDEX unit_place ON unit (book, chapter, verse);"
                               "CREATE INDEX cov_place ON cov (book, chapter, verse);"
                               "CREATE INDEX cov_kjv ON cov (book, kchapter, kverse);"));
        return e;
    }();
    return *built;
}

std::unique_ptr<LangDb> openEdition()
{
    return std::make_unique<LangDb>(QStringLiteral("en"), SqlDatabase::openReadOnly(edition().path));
}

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
            if (db->chapterCacheSize() > 40) {
                state.PauseTiming();
                db = openEdition();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(db->chapter(book, chapter).size());
        }
        read += chapters.size();
    }
    state.counters["per_chapter_us"] =
        benchmark::Counter(double(read), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ColdChapter)->Unit(benchmark::kMillisecond);

// 100 random reads of 40 chapters already in the cache.
void BM_CachedChapter(benchmark::State& state)
{
    auto db = openEdition();
    const QList<std::pair<int, int>> warm = edition().chapters.mid(100, 40);
    for (const auto& [book, chapter] : warm)
        db->chapter(book, chapter);
    QRandomGenerator random(7);
    QList<std::pair<int, int>> reads;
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
