// The topics tab and topic pages on the carried packs, offscreen into a QImage at 1280×800: the
// list of every Nave's topic to its first paint, one filter keystroke with its repaint, the page of
// Nave's longest topic to its first paint, and one history step to the reader's repaint.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_topics_bench
#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/history/HistoryNavOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "main/pages/topics/TopicPageOpener.h"
#include "main/pages/topics/TopicsScreenOpener.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/StartedStack.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/PageStack.h"
#include "ui/topics/TopicPageScreen.h"
#include "ui/topics/TopicsScreen.h"

using namespace Qt::StringLiterals;

namespace {

// Times the topics list, its filter, a topic page and the reader, with each benchmark on a
// StartedStack of its own and skipped when that cannot start. Screens are made from the sources of
// the rig's state, rebuilt, and then painted through the rig, so a figure covers the widget work
// as well as the data behind it. The two first-paint benchmarks make a new screen on each pass,
// while the others keep one screen and change what it shows. The last two share a pair of
// chapters, so their figures can be set side by side.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// Handling an event can post further ones, so a few rounds are run to let such follow-up work
// finish before the next step.
void drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void topicsListFirstPaint(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    for (auto _ : run) {
        run.PauseTiming();
        // Settling runs with the clock stopped, so what the previous pass left behind is not
        // charged to the new screen.
        rig.settle();
        run.ResumeTiming();
        auto* list = new qf::TopicsScreen(qf::topicsScreenSources(*rig.state));
        rig.stack->push(list);
        list->rebuild();
        rig.paint();
    }
}
BENCHMARK(topicsListFirstPaint)->Unit(benchmark::kMillisecond);

void topicsFilterKeystroke(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    auto* list = new qf::TopicsScreen(qf::topicsScreenSources(*rig.state));
    rig.stack->push(list);
    list->rebuild();
    rig.paint();
    // The field is looked up by its object name, so the name here and the one set in the screen
    // must change together.
    auto* filter = list->findChild<QLineEdit*>(u"topics-filter"_s);
    // Ten states type the word and take it back to empty. Neighbours differ by one letter, also at
    // the wrap from empty to the first, so each setText is a real change; QLineEdit does not
    // signal a text equal to the one it holds.
    const QStringList typed = {u"f"_s,    u"fa"_s,  u"fai"_s, u"fait"_s, u"faith"_s,
                               u"fait"_s, u"fai"_s, u"fa"_s,  u"f"_s,    QString()};
    qsizetype at = 0;
    for (auto _ : run) {
        filter->setText(typed[at++ % typed.size()]);
        rig.paint();
    }
}
BENCHMARK(topicsFilterKeystroke)->Unit(benchmark::kMillisecond);

QString longestTopic()
{
    qf::SqlDatabase core = qf::SqlDatabase::openReadOnly(QStringLiteral(QF_PACKS_WORK) + u"/core.sqlite"_s);
    // The inner join leaves out topics without lines, and a tie for the longest may fall to any of
    // the tied topics. An empty pack yields an empty name.
    qf::SqlStatement row = core.prepare(QStringLiteral(
        "SELECT t.name FROM topic t JOIN topic_line l ON l.topic = t.id GROUP BY t.id ORDER BY COUNT(*) DESC LIMIT 1"));
    return row.next() ? row.text(0) : QString();
}

void longestTopicFirstPaint(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const QString name = longestTopic();
    run.SetLabel(name.toStdString());
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        auto* page = new qf::TopicPageScreen(qf::topicPageSources(*rig.state), name, u"en"_s);
        rig.stack->push(page);
        page->rebuild();
        rig.paint();
    }
}
BENCHMARK(longestTopicFirstPaint)->Unit(benchmark::kMillisecond);

void historyStepToReaderPaint(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    // This benchmark puts its own PageStack, with the reader as its base page, into the rig's
    // scope, and does not use rig.stack.
    auto* reader = new qf::ReaderScreen(qf::readerSourcesOf(*rig.state), qf::StateOpeners::of(*rig.state));
    auto* stack = new qf::PageStack(reader);
    rig.scope->setChild(stack);
    reader->rebuild();
    // Two opens give the history a place to go back to. Draining after each lets its pending work
    // run before the next begins.
    rig.state->reading().open(43, 3);
    drain();
    rig.state->reading().open(45, 8);
    drain();
    rig.paint();
    // The first step goes back from 45:8 to 43:3, the second forward again, so flipping the sign
    // keeps the walk between the two entries however many passes run.
    int step = -1;
    for (auto _ : run) {
        if (!qf::historyStep(reader, *rig.state, step)) {
            run.SkipWithError("no history step");
            return;
        }
        rig.paint();
        step = -step;
    }
}
BENCHMARK(historyStepToReaderPaint)->Unit(benchmark::kMillisecond);

// The same two chapters opened directly, for comparison: what a reader open costs by itself.
void readerOpenToPaint(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    auto* reader = new qf::ReaderScreen(qf::readerSourcesOf(*rig.state), qf::StateOpeners::of(*rig.state));
    rig.scope->setChild(new qf::PageStack(reader));
    reader->rebuild();
    bool john = true;
    for (auto _ : run) {
        // Alternating the chapters keeps a pass from asking for the one already shown.
        john ? rig.state->reading().open(43, 3) : rig.state->reading().open(45, 8);
        rig.paint();
        john = !john;
    }
}
BENCHMARK(readerOpenToPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
