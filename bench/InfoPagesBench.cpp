// The information pages, the first run and the Library on the carried packs at 1280x800:
// measuring the space on this device (the storage section's lines, on the interface thread), the
// essay on the old Bibles from its making to its first paint offscreen, a language change on the
// first first-run page up to its repaint, and the Library over a 60-pack catalogue: to its first
// paint, one download progress step repainted, one tick to the repainted bar.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_info_pages_bench
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QProgressBar>

#include <benchmark/benchmark.h>

#include "main/pages/library/LibraryScreenOpener.h"
#include "state/chores/Chores.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/FirstRun.h"
#include "state/packs/Packs.h"
#include "support/StartedStack.h"
#include "ui/firstrun/FirstRunPages.h"
#include "ui/info/WhyOldBiblesScreen.h"
#include "ui/library/LibraryScreen.h"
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
    qf::AppState& state = *rig.state;
    const qf::StorageSources sources{.databases = state.databases(),
                                     .platform = state.platform(),
                                     .labels = state.labels(),
                                     .readingDownloads = state.readingDownloads(),
                                     .userData = state.userData(),
                                     .packs = state.packs(),
                                     .texts = state,
                                     .audioStore = [&state]() -> qf::IoAudioStore& { return state.audioStore(); }};
    // The first measurement fills the audio size cache, as an opening of the section would.
    (void)qf::measureStorage(sources, {});
    for (auto _ : run) {
        const QList<qf::StorageLine> lines = qf::measureStorage(sources, {});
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
    qf::bench::timeOpening(run, rig, [&rig] { qf::showWhyOldBibles(rig.first, rig.state.get()); });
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

// A catalogue of 60 language packs, as the daily check would have cached it.
QList<qf::DatasetInfo> sixtyPacks()
{
    QList<qf::DatasetInfo> list;
    for (int i = 0; i < 60; ++i) {
        qf::DatasetInfo entry;
        const QString code = QString(QChar(u'a' + i / 26)) + QChar(u'a' + i % 26) + u'x';
        entry.name = u"lang_"_s + code + u".sqlite"_s;
        entry.lang = code;
        entry.label = u"Language "_s + QString::number(i);
        entry.builtAt = u"2027-01-01T00:00:00Z"_s;
        entry.bytes = 40'000'000;
        entry.gzBytes = 12'000'000;
        list.append(entry);
    }
    return list;
}

struct LibraryRig : qf::bench::StartedStack
{
    qf::LibraryScreen* library = nullptr;
    bool start()
    {
        if (!StartedStack::start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight}))
            return false;
        state->chores().setSiteDatasets(sixtyPacks());
        return true;
    }
    void open()
    {
        library = new qf::LibraryScreen(qf::libraryScreenSources(*state), state->datasetDownloads());
        stack->push(library);
        QCoreApplication::processEvents();
    }
};

void openTheLibraryOnSixtyPacks(benchmark::State& run)
{
    LibraryRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::bench::timeOpening(run, rig, [&rig] { rig.open(); });
}
BENCHMARK(openTheLibraryOnSixtyPacks)->Unit(benchmark::kMillisecond);

void stepADownload(benchmark::State& run)
{
    LibraryRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    rig.open();
    qf::DatasetDownloads& downloads = rig.state->datasetDownloads();
    downloads.begin(u"lang_aax.sqlite"_s);
    downloads.stepTo(u"lang_aax.sqlite"_s);
    rig.paint();
    double fraction = 0;
    for (auto _ : run) {
        fraction = fraction >= 1 ? 0.01 : fraction + 0.01;
        downloads.moved(u"lang_aax.sqlite"_s, fraction, fraction);
        rig.paint();
    }
    downloads.end();
}
BENCHMARK(stepADownload)->Unit(benchmark::kMillisecond);

// The same step as the window repaints it: a step changes the bar only, and only its rectangle is
// painted again.
void stepADownloadAsRepainted(benchmark::State& run)
{
    LibraryRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    rig.open();
    qf::DatasetDownloads& downloads = rig.state->datasetDownloads();
    downloads.begin(u"lang_aax.sqlite"_s);
    downloads.stepTo(u"lang_aax.sqlite"_s);
    rig.paint();
    auto* bar = rig.library->findChild<QProgressBar*>(u"progress-lang_aax.sqlite"_s);
    if (!bar) {
        run.SkipWithError("no progress bar");
        return;
    }
    const QRect area(bar->mapTo(rig.scope.get(), QPoint()), bar->size());
    double fraction = 0;
    for (auto _ : run) {
        fraction = fraction >= 1 ? 0.01 : fraction + 0.01;
        downloads.moved(u"lang_aax.sqlite"_s, fraction, fraction);
        rig.scope->render(&rig.frame, area.topLeft(), QRegion(area));
    }
    downloads.end();
}
BENCHMARK(stepADownloadAsRepainted)->Unit(benchmark::kMillisecond);

void tickAPack(benchmark::State& run)
{
    LibraryRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    rig.open();
    rig.paint();
    for (auto _ : run) {
        auto* box = rig.library->findChild<QCheckBox*>(u"pick-lang_aax.sqlite"_s);
        if (!box) {
            run.SkipWithError("no tick box");
            return;
        }
        box->click();
        rig.paint();
    }
}
BENCHMARK(tickAPack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
