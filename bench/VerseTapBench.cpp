// A tap on a word of John 3:16 in the whole program's window at 1280×800, with the Reina-Valera
// beside the King James: from the tap (the word selection) until the events it caused are handled,
// the window's repaint among them, with every tab's screen built as the program builds them. Two
// words take turns, so every tap changes the selection. The counter "paints" is how many widgets
// were painted per tap.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_verse_tap_bench
#include <memory>

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include "main/AppPages.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/reading/WordSelection.h"
#include "support/StartedApp.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/HomeShell.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct PaintCount : QObject
{
    long paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void wordTapJohn3(benchmark::State& run)
{
    qf::bench::StartedApp app;
    if (!app.copyPacks(QStringLiteral(QF_PACKS_WORK), {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s}) ||
        !app.startState() || !app.state->databases().hasData()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::AppState& state = *app.state;
    state.reading().toggleParallel(u"es"_s);
    qf::AppScope scope(state);
    auto* home = new qf::HomeShell(state, qf::appPages(state), &scope);
    scope.setChild(home);
    scope.resize(kWidth, kHeight);
    scope.show();
    home->rebuild();
    state.reading().open(43, 3);
    drain();

    PaintCount count;
    qApp->installEventFilter(&count);

    const qf::WordSelection words[] = {
        {u"en"_s, qf::Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s},
        {u"en"_s, qf::Ref{43, 3, 16}, 3, {u"G2316"_s, u"G3588"_s}, u"God"_s, u"God,"_s},
    };
    int turn = 0;
    for (auto _ : run) {
        state.reading().selectWord(words[turn]);
        turn = 1 - turn;
        drain();
    }
    qApp->removeEventFilter(&count);
    run.counters["paints"] = benchmark::Counter(double(count.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(wordTapJohn3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
