// Planning the place trail for the 66 English book names at five widths: the plan of the boxes
// and the fitted name of each book, cold (every answer measured afresh) and from the caches.
#include <QApplication>
#include <QFont>

#include <benchmark/benchmark.h>

#include "data/records/BookAliases.h"
#include "ui/pickers/PlaceTrail.h"

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

const double kWidths[] = {120, 180, 240, 320, 480};

void planAll(const qf::TrailMeasure& measure, const QFont& font, benchmark::State& state)
{
    const QList<QStringList>& names = qf::builtInAliases(QStringLiteral("en"));
    for (const double width : kWidths) {
        const qf::TrailPlan plan = qf::PlaceTrail::planFor(measure, font, std::nullopt, false, width);
        for (const QStringList& book : names) {
            const qf::TrailFit fit =
                qf::PlaceTrail::fitBook(measure, book.value(0), book.mid(1, 2), book.value(1), font, plan.book);
            benchmark::DoNotOptimize(fit);
        }
        benchmark::DoNotOptimize(plan);
    }
    state.SetItemsProcessed(state.items_processed() + 5 * (1 + names.size()));
}

// Every pass under a new measurer tag, so nothing comes from the caches.
void BM_PlanCold(benchmark::State& state)
{
    app();
    QFont font;
    font.setPixelSize(16);
    int pass = 0;
    for (auto _ : state) {
        qf::TrailMeasure measure;
        measure.tag = QStringLiteral("cold-%1").arg(++pass);
        planAll(measure, font, state);
    }
}
BENCHMARK(BM_PlanCold)->Unit(benchmark::kMicrosecond);

void BM_PlanCached(benchmark::State& state)
{
    app();
    QFont font;
    font.setPixelSize(16);
    const qf::TrailMeasure measure;
    planAll(measure, font, state);
    for (auto _ : state)
        planAll(measure, font, state);
}
BENCHMARK(BM_PlanCached)->Unit(benchmark::kMicrosecond);

} // namespace
