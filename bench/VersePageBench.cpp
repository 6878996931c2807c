// Opening the verse page of John 3:16 on the carried packs with every section built (the Spanish
// text chosen too), up to its first paint offscreen into a QImage at 1280×800.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_verse_page_bench
#include <QAbstractButton>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "main/pages/verse/VersePageOpener.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/StartedStack.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

void openJohn316(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const qf::Unit unit = *rig.state->databases().lang(u"en"_s)->unitAt(qf::Ref{43, 3, 16});
    // Choose the Spanish text once: the choice stays with the page's comparison.
    qf::openVersePage(rig.first, *rig.state, u"en"_s, unit);
    if (auto* chip = rig.stack->currentWidget()->findChild<QAbstractButton*>(u"compare-chip-es"_s))
        chip->click();
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        qf::openVersePage(rig.first, *rig.state, u"en"_s, unit);
        rig.paint();
    }
}
BENCHMARK(openJohn316)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
