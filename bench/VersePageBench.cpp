// Opening the verse page of John 3:16 on the carried packs with every section built (the Spanish
// text chosen too), up to its first paint offscreen into a QImage at 1280×800.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_verse_page_bench
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/StartedApp.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/verse/VersePageScreen.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct PageRig : qf::bench::StartedApp
{
    std::unique_ptr<qf::AppScope> scope;
    qf::PageStack* stack = nullptr;
    QWidget* first = nullptr;
    QImage frame{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    bool start()
    {
        if (!copyPacks(QStringLiteral(QF_PACKS_WORK), {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s}))
            return false;
        if (!startState() || !state->databases().core())
            return false;
        scope = std::make_unique<qf::AppScope>(*state);
        first = new QWidget;
        stack = new qf::PageStack(first);
        scope->setChild(stack);
        scope->resize(kWidth, kHeight);
        scope->show();
        return true;
    }
};

void openJohn316(benchmark::State& run)
{
    PageRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const qf::Unit unit = *rig.state->databases().lang(u"en"_s)->unitAt(qf::Ref{43, 3, 16});
    // Choose the Spanish text once: the choice stays with the page's comparison.
    qf::openVersePage(rig.first, u"en"_s, unit);
    if (auto* chip = rig.stack->currentWidget()->findChild<QAbstractButton*>(u"compare-chip-es"_s))
        chip->click();
    for (auto _ : run) {
        run.PauseTiming();
        while (rig.stack->canPop())
            rig.stack->pop();
        // Settles what the last page left queued, so that no run pays for an earlier one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        run.ResumeTiming();
        qf::openVersePage(rig.first, u"en"_s, unit);
        rig.frame.fill(Qt::white);
        rig.scope->render(&rig.frame);
    }
}
BENCHMARK(openJohn316)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
