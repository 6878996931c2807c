// The original-language screens over the carried packs at 1280×800: Psalm 119 in Hebrew to its
// first painted frame, scrolling it by a third of a screen per frame, the reverse interlinear of
// Psalm 119 to its first frame, and a new lit word to the repainted frame.

#include <memory>

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "data/audio/playback/VerseAudio.h"
#include "support/StartedStack.h"
#include "support/audio/FakeSlicePlayer.h"
#include "ui/original/OriginalReadingScreen.h"
#include "ui/original/ReverseInterlinearScreen.h"
#include "ui/reader/PositionedList.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

std::unique_ptr<qf::VerseAudio> silentAudio()
{
    qf::VerseAudio::Options options;
    options.makePlayer = [] { return std::make_unique<qf::test::FakeSlicePlayer>(); };
    return std::make_unique<qf::VerseAudio>(options);
}

qf::OriginalReadingScreen* openPsalm119(qf::bench::StartedStack& rig, qf::VerseAudio& audio)
{
    auto* page = new qf::OriginalReadingScreen(*rig.state, audio, qf::OlPage{19, 119, 1, u"en"_s, false});
    rig.stack->push(page);
    page->rebuild();
    return page;
}

void openPsalm119InHebrew(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const std::unique_ptr<qf::VerseAudio> audio = silentAudio();
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        openPsalm119(rig, *audio);
        rig.paint();
    }
}
BENCHMARK(openPsalm119InHebrew)->Unit(benchmark::kMillisecond);

void scrollPsalm119(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const std::unique_ptr<qf::VerseAudio> audio = silentAudio();
    qf::OriginalReadingScreen* page = openPsalm119(rig, *audio);
    rig.paint();
    int step = kHeight / 3;
    int moved = 0;
    for (auto _ : run) {
        page->list()->scrollByUser(step);
        rig.paint();
        // Back and forth over the first half of the psalm.
        moved += step;
        if (moved > 60000 || moved < 0)
            step = -step;
    }
}
BENCHMARK(scrollPsalm119)->Unit(benchmark::kMillisecond);

void openPsalm119Interlinear(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        qf::resetRilLangTags();
        run.ResumeTiming();
        auto* page = new qf::ReverseInterlinearScreen(*rig.state, qf::Ref{19, 119, 1}, u"en"_s);
        rig.stack->push(page);
        page->rebuild();
        rig.paint();
    }
}
BENCHMARK(openPsalm119Interlinear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
