// Hearing the reader's chapter: one step of the follow motion, and a new lit word of John 3 (King
// James, 1280×800) to its repainted verse and the follow step after it: the player's publication,
// the lit row made again, the lit verse kept in sight, one frame of the motion and the paint of what
// the window repaints (the lit row, or the whole view when the motion moved the list), offscreen
// into a QImage. The chapter's timing lies in the reading store (each word a quarter
// of a second); the fake slice player reports positions as a player at 30 states a second would.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_listen_bench
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include "data/audio/lighting/KjvLight.h"
#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/scripture/LangDb.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "platform/Json.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/EvenTiming.h"
#include "support/StartedApp.h"
#include "support/audio/FakeSlicePlayer.h"
#include "ui/audio/listen/FollowDriver.h"
#include "ui/audio/listen/ReaderListen.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/toolbar/ReaderToolbar.h"
#include "ui/shell/AppScope.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr double kWord = 0.25;

void followStep(benchmark::State& state)
{
    qf::FollowMotion motion;
    double at = 0;
    for (auto _ : state) {
        if (motion.idle())
            motion.aim(at + 300);
        at = motion.step(at, 1.0 / 30, 1e9);
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(followStep);

// John 3's timing with every spoken word a quarter of a second, in the reading store.
bool storeJohn3(qf::IoReadingAudioStore& store, qf::LangDb& english)
{
    QList<qf::bench::TimedVerse> verses;
    for (const qf::Unit& unit : english.chapter(43, 3))
        verses.append({unit.ref.verse, qf::kjvSpokenOf(unit.text).size()});
    return qf::bench::storeEvenTiming(store, u"kjv"_s, u"jhn"_s, 3, verses, kWord);
}

void litWordToRepaint(benchmark::State& state)
{
    qf::bench::StartedApp app;
    if (!app.copyPacks(QStringLiteral(QF_PACKS_WORK), {u"core.sqlite"_s, u"lang_en.sqlite"_s}) || !app.startState() ||
        !storeJohn3(app.state->readingAudioStore(), *app.state->databases().lang(u"en"_s))) {
        state.SkipWithError("the carried packs are missing");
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
    qf::AppScope scope;
    auto* screen =
        new qf::ReaderScreen(qf::readerSourcesOf(*app.state), qf::StateOpeners::of(*app.state), nullptr, &audio);
    scope.setChild(screen);
    scope.resize(kWidth, kHeight);
    scope.show();
    app.state->reading().open(43, 3, 1);
    screen->rebuild();
    const auto drain = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    qf::FollowDriver& driver = screen->listen()->driver();
    const auto start = [&] {
        const qsizetype plays = player ? player->plays.size() : 0;
        // From a verse low in the view, so that following has to move the list.
        screen->listen()->listen(qf::Ref{43, 3, 12});
        while (!player || player->plays.size() == plays)
            QCoreApplication::processEvents();
        drain();
    };
    drain();
    start();
    double heard = 0;
    qint64 tickAt = 1000000000;
    int moves = 0;
    int still = 0;
    for (auto _ : state) {
        heard += kWord;
        if (heard >= player->plays.last().span) {
            state.PauseTiming();
            screen->listen()->stop();
            drain();
            start();
            heard = kWord;
            state.ResumeTiming();
        }
        player->position(heard);
        QCoreApplication::processEvents();
        // What the window repaints: the lit rows, or the whole list when the follow step moved it.
        const double before = screen->list()->pixels();
        if (driver.tickerRunning())
            driver.tick(tickAt += 33333);
        QWidget* view = screen->list()->viewport();
        const std::optional<qf::Ref> lit = screen->listen()->litRef();
        QRect dirty = lit ? screen->list()->itemRect(screen->itemOfKjv(*lit)) : QRect();
        if (screen->list()->pixels() != before || dirty.isEmpty())
            dirty = view->rect();
        ++(screen->list()->pixels() != before ? moves : still);
        view->render(&frame, dirty.topLeft(), QRegion(dirty));
    }
    screen->listen()->stop();
    state.counters["followMoves"] = moves;
    state.counters["stillWords"] = still;
}
BENCHMARK(litWordToRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
