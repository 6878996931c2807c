// The search run over the carried English pack (built from the SWORD modules): a one-word query
// with per-book counts and every extra, a three-word query that climbs the ladder, and the longest
// stall of the interface thread while a query is typed one character at a time through the runner.
#include <algorithm>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/SoundsLike.h"
#include "platform/sql/SqlDatabase.h"
#include "state/search/SearchRun.h"
#include "state/search/SearchRunner.h"
#include "support/CarriedPacks.h"
#include "ui/search/SearchResultRows.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

struct Packs
{
    std::unique_ptr<LangDb> english;
    std::unique_ptr<CoreDb> core;

    static Packs& get()
    {
        static Packs packs = [] {
            Packs p;
            p.english =
                std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(bench::carriedPack(u"lang_en.sqlite"_s)));
            p.core = std::make_unique<CoreDb>(SqlDatabase::openReadOnly(bench::carriedPack(u"core.sqlite"_s)));
            HeardIndex::of(*p.core);
            return p;
        }();
        return packs;
    }
};

SearchResults runOnce(const QString& query)
{
    Packs& packs = Packs::get();
    SearchFields fields;
    fields.query = query;
    const SearchPlace place{u"en"_s, {}, {u"en"_s}, std::nullopt, 43};
    SearchSources sources;
    sources.edition = [&packs](const QString& code) { return code == u"en"_s ? packs.english.get() : nullptr; };
    sources.core = packs.core.get();
    OtherGroups groups;
    return runSearch(fields, place, sources, groups);
}

void BM_OneWordWithCountsAndExtras(benchmark::State& state)
{
    runOnce(u"love"_s); // the vocabulary and the caches, once
    for (auto _ : state) {
        const SearchResults results = runOnce(u"love"_s);
        benchmark::DoNotOptimize(results.total);
    }
}
BENCHMARK(BM_OneWordWithCountsAndExtras)->Unit(benchmark::kMillisecond);

void BM_ThreeWordsClimbingTheLadder(benchmark::State& state)
{
    runOnce(u"faith hope charity"_s);
    for (auto _ : state) {
        const SearchResults results = runOnce(u"faith hope charity"_s);
        benchmark::DoNotOptimize(results.total);
    }
}
BENCHMARK(BM_ThreeWordsClimbingTheLadder)->Unit(benchmark::kMillisecond);

// Types one character every 20 ms into the runner and lays out every answer's rows, as the screen
// does; a 1 ms timer measures the longest gap of the event loop. The reported time is that gap.
void BM_LongestStallWhileTyping(benchmark::State& state)
{
    Packs& packs = Packs::get();
    const QString text = u"the lord is my shepherd"_s;
    for (auto _ : state) {
        SearchRunner runner;
        qint64 longest = 0;
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.elapsed());
            sinceTick.restart();
        });
        QObject::connect(&runner, &SearchRunner::answered, [&](const SearchResults& results) {
            RowContext context;
            context.edition = [&](const QString&) { return packs.english.get(); };
            context.text = [](const QString& key, const QList<std::pair<QString, QVariant>>&) { return key; };
            const QList<SearchResultRow> rows = searchResultRows(results, context);
            benchmark::DoNotOptimize(rows.size());
        });
        int typed = 0;
        bool answered = false;
        QObject::connect(&runner, &SearchRunner::answered, [&] { answered = typed == text.size(); });
        QTimer keys;
        keys.setInterval(20);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            if (typed == text.size())
                return;
            ++typed;
            SearchRequest request;
            request.fields.query = text.left(typed);
            request.place = SearchPlace{u"en"_s, {}, {u"en"_s}, std::nullopt, 43};
            request.editionFiles.insert(u"en"_s, bench::carriedPack(u"lang_en.sqlite"_s));
            request.coreFile = bench::carriedPack(u"core.sqlite"_s);
            runner.run(std::move(request));
        });
        sinceTick.start();
        ticks.start();
        keys.start();
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(double(longest) / 1000.0);
    }
}
BENCHMARK(BM_LongestStallWhileTyping)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return qf::bench::runCarriedPackBenchmarks(argc, argv);
}
