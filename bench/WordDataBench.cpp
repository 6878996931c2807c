// Word data on the carried packs as the build makes them: the word study of the commonest noun
// (H430) as a sheet computes it, and the reverse interlinear of a chapter.
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include "data/original/ReverseInterlinear.h"
#include "data/original/WordStudy.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"

using namespace qf;

namespace {

struct Packs
{
    std::unique_ptr<CoreDb> core;
    std::unique_ptr<LangDb> en;
};

Packs openPacks(benchmark::State& state)
{
    const QDir dir(QStringLiteral(QF_PACKS_WORK));
    const QString core = dir.filePath(QStringLiteral("core.sqlite"));
    const QString en = dir.filePath(QStringLiteral("lang_en.sqlite"));
    if (!QFileInfo::exists(core) || !QFileInfo::exists(en)) {
        state.SkipWithError("the carried packs are not built");
        return {};
    }
    return {std::make_unique<CoreDb>(SqlDatabase::openReadOnly(core)),
            std::make_unique<LangDb>(QStringLiteral("en"), SqlDatabase::openReadOnly(en))};
}

// The first study of a number in a running program: the English edition has been open and used
// (a study of another number ran), while the core's per-number caches start empty, so each
// iteration gets a fresh core connection (opened outside the timing).
void BM_WordStudyFirst(benchmark::State& state, const char* number)
{
    Packs packs = openPacks(state);
    if (!packs.core)
        return;
    (void)WordStudy::read(*packs.core, *packs.en, QStringLiteral("G25"), *packs.en, {}, {});
    const QString path = packs.core->db().fileName();
    for (auto _ : state) {
        state.PauseTiming();
        CoreDb core(SqlDatabase::openReadOnly(path));
        state.ResumeTiming();
        const WordStudy study = WordStudy::read(core, *packs.en, QString::fromLatin1(number), *packs.en, {}, {});
        benchmark::DoNotOptimize(study.examples.size());
    }
}

// The sheet opened again on the same number: the core's caches answer the examples and topics.
void BM_WordStudyAgain(benchmark::State& state, const char* number)
{
    Packs packs = openPacks(state);
    if (!packs.core)
        return;
    (void)WordStudy::read(*packs.core, *packs.en, QString::fromLatin1(number), *packs.en, {}, {});
    for (auto _ : state) {
        const WordStudy study = WordStudy::read(*packs.core, *packs.en, QString::fromLatin1(number), *packs.en, {}, {});
        benchmark::DoNotOptimize(study.examples.size());
    }
}

// A fresh core each time, so the King James chapters' words are read as on a first show.
void BM_ReverseInterlinearChapter(benchmark::State& state, int book, int chapter)
{
    for (auto _ : state) {
        state.PauseTiming();
        Packs packs = openPacks(state);
        if (!packs.core)
            return;
        packs.en->chapter(book, chapter); // the screen has the chapter's units already
        state.ResumeTiming();
        const QList<RilVerse> verses = reverseInterlinearChapter(*packs.en, *packs.core, book, chapter);
        benchmark::DoNotOptimize(verses.size());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_WordStudyFirst, H430, "H430")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WordStudyFirst, G26, "G26")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WordStudyAgain, H430, "H430")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReverseInterlinearChapter, Genesis1, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReverseInterlinearChapter, John3, 43, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReverseInterlinearChapter, Psalm119, 19, 119)->Unit(benchmark::kMillisecond);
