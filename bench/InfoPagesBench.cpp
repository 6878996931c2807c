// The information pages and the first run on the carried packs at 1280x800: measuring the space
// on this device (the storage section's lines, on the interface thread), the essay on the old
// Bibles from its making to its first paint offscreen, and a language change on the first
// first-run page up to its repaint.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_info_pages_bench
#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "state/packs/FirstRun.h"
#include "support/StartedStack.h"
#include "ui/firstrun/FirstRunPages.h"
#include "ui/info/WhyOldBiblesScreen.h"
#include "ui/library/StorageSection.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

void measureTheCarriedPacks(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    // The first measurement fills the audio size cache, as an opening of the section would.
    (void)qf::measureStorage(*rig.state, {});
    for (auto _ : run) {
        const QList<qf::StorageLine> lines = qf::measureStorage(*rig.state, {});
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(measureTheCarriedPacks)->Unit(benchmark::kMillisecond);

void openTheEssay(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        qf::showWhyOldBibles(rig.first, rig.state.get());
        rig.paint();
    }
}
BENCHMARK(openTheEssay)->Unit(benchmark::kMillisecond);

void changeTheFirstRunLanguage(benchmark::State& run)
{
    qf::FirstRun model(true, {u"en"_s});
    qf::FirstRunPages pages(model);
    pages.resize(kWidth, kHeight);
    pages.show();
    QCoreApplication::processEvents();
    QImage frame(pages.size(), QImage::Format_ARGB32_Premultiplied);
    pages.render(&frame);
    const QStringList codes{u"es"_s, u"he"_s, u"de"_s, u"en"_s};
    int next = 0;
    for (auto _ : run) {
        model.choose(codes[next++ % codes.size()]);
        pages.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(changeTheFirstRunLanguage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
