#pragma once
// The program's state started on the carried packs (the core, English and Spanish) with a page
// stack over an empty first page in a shown scope, as the page benchmarks open their pages.

#include <memory>

#include <QImage>

#include <benchmark/benchmark.h>

#include "support/StartedApp.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"

namespace qf::bench {

struct StartedStack : StartedApp
{
    std::unique_ptr<AppScope> scope;
    PageStack* stack = nullptr;
    QWidget* first = nullptr;
    QImage frame;

    // False when a pack is missing from `packs` or the start found no core.
    bool start(const QString& packs, QSize size);
    // Pops every page, and runs what they left queued, so that no run pays for an earlier one.
    void settle();
    void paint();
};

// Times `open` and the paint after it from a settled rig each round; the settling is not timed.
template <typename Rig, typename Open> void timeOpening(benchmark::State& run, Rig& rig, Open open)
{
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        open();
        rig.paint();
    }
}

} // namespace qf::bench
