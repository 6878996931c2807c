// The original-language screens over the carried packs at 1280×800: Psalm 119 in Hebrew to its
// first painted frame, scrolling it by a third of a screen per frame, the reverse interlinear of
// Psalm 119 to its first frame, and a new lit word to the repainted frame.

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/original/OlChapter.h"
#include "data/scripture/CoreDb.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/original/OlOpeners.h"
#include "platform/Json.h"
#include "state/AppState.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/EvenTiming.h"
#include "support/StartedStack.h"
#include "support/audio/FakeSlicePlayer.h"
#include "ui/original/interlinear/ReverseInterlinearScreen.h"
#include "ui/original/reading/OlListenController.h"
#include "ui/original/reading/OriginalReadingScreen.h"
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
    auto* page = new qf::OriginalReadingScreen(qf::olPageSources(*rig.state), qf::StateOpeners::of(*rig.state), audio,
                                               qf::OlPage{19, 119, 1, u"en"_s, false});
    rig.stack->push(page);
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
    rig.settle();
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
    rig.settle();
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
        auto* page = new qf::ReverseInterlinearScreen(qf::olPageSources(*rig.state), qf::StateOpeners::of(*rig.state),
                                                      qf::Ref{19, 119, 1}, u"en"_s);
        rig.stack->push(page);
        rig.paint();
    }
}
BENCHMARK(openPsalm119Interlinear)->Unit(benchmark::kMillisecond);

constexpr double kWord = 0.25;

// John 3's Greek timing, every word a quarter of a second, in the reading store.
bool storeGreekJohn3(qf::IoReadingAudioStore& store, qf::CoreDb& core)
{
    QList<qf::bench::TimedVerse> verses;
    for (const qf::OlBlock& block : qf::olChapterOf(core, 43, 3).blocks)
        verses.append({block.verses.first(), block.words.size()});
    return qf::bench::storeEvenTiming(store, u"el"_s, u"jhn"_s, 3, verses, kWord);
}

// A new lit word of John 3 in Greek to the repainted list (the old and new lit rows remade).
void litWordToRepaint(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight}) ||
        !storeGreekJohn3(rig.state->readingAudioStore(), *rig.state->databases().core()->reader())) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::test::FakeSlicePlayer* player = nullptr;
    qf::VerseAudio::Options options;
    options.makePlayer = [&player] {
        auto made = std::make_unique<qf::test::FakeSlicePlayer>();
        player = made.get();
        return made;
    };
    qf::VerseAudio audio(options);
    auto* page = new qf::OriginalReadingScreen(qf::olPageSources(*rig.state), qf::StateOpeners::of(*rig.state), audio,
                                               qf::OlPage{43, 3, 12, u"en"_s, false});
    rig.stack->push(page);
    const auto drain = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    const auto start = [&] {
        const qsizetype plays = player ? player->plays.size() : 0;
        page->listening().listen(12);
        while (!player || player->plays.size() == plays)
            QCoreApplication::processEvents();
        drain();
    };
    drain();
    start();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    double heard = 0;
    for (auto _ : run) {
        heard += kWord;
        if (heard >= player->plays.last().span) {
            run.PauseTiming();
            page->listening().stop();
            drain();
            start();
            heard = kWord;
            run.ResumeTiming();
        }
        const double before = page->list()->pixels();
        const int was = page->listening().light().block;
        player->position(heard);
        QCoreApplication::processEvents();
        // What the window repaints: the old and new lit rows, or the whole list when it moved.
        QWidget* view = page->list()->viewport();
        const int lit = page->listening().light().block;
        QRect dirty = page->list()->itemRect(lit + 1).united(page->list()->itemRect(was + 1));
        if (page->list()->pixels() != before || dirty.isEmpty())
            dirty = view->rect();
        view->render(&frame, dirty.topLeft(), QRegion(dirty));
        // Rows that went out of view are deleted by the event loop's next turn, not left to pile up.
        run.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run.ResumeTiming();
    }
    page->listening().stop();
    rig.settle();
}
BENCHMARK(litWordToRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
