// The word-study sheet on the carried packs at 1280x800: opening it for H430 (God in Genesis 1:1)
// up to its first paint offscreen, pressing More under its topics up to the paint that shows
// every topic's chip, opening the list of every verse it counts up to that list's first paint,
// and scrolling that list by a screen per frame once all its rows are measured.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_word_study_sheet_bench
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include "main/pages/original/WordStudyOpeners.h"
#include "support/StartedStack.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/widgets/controls/MoreInPlace.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
const qf::Ref kGenesis11{1, 1, 1};

struct SheetRig : qf::bench::StartedStack
{
    bool start()
    {
        if (!StartedStack::start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight}))
            return false;
        qf::setLowerSheetHost(stack);
        return true;
    }

    void openSheet() { qf::showWordStudySheet(first, *state, {u"H430"_s}, u"en"_s, u"God"_s, kGenesis11); }

    void settle()
    {
        qf::closeLowerSheet();
        StartedStack::settle();
    }
};

void openSheetForGod(benchmark::State& run)
{
    SheetRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::bench::timeOpening(run, rig, [&rig] { rig.openSheet(); });
}
BENCHMARK(openSheetForGod)->Unit(benchmark::kMillisecond);

// The More under the topics, once the sheet's steps have made it.
qf::MoreInPlace* topicsMore(SheetRig& rig)
{
    for (int turn = 0; turn < 1000; ++turn) {
        if (auto* more = rig.stack->window()->findChild<qf::MoreInPlace*>(u"ws-topics-more-H430"_s))
            return more;
        QCoreApplication::processEvents();
    }
    return nullptr;
}

// Times a click on the control `find` gives in a sheet opened afresh for every turn.
template <class Find> bool timeClicks(benchmark::State& run, SheetRig& rig, Find find, const char* missing)
{
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        rig.openSheet();
        QAbstractButton* control = find(rig);
        if (!control) {
            run.SkipWithError(missing);
            return false;
        }
        run.ResumeTiming();
        control->click();
        QCoreApplication::processEvents();
        rig.paint();
    }
    return true;
}

void openAllTopicsOfGod(benchmark::State& run)
{
    SheetRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const auto moreButton = [](SheetRig& at) -> QAbstractButton* {
        qf::MoreInPlace* more = topicsMore(at);
        return more ? more->button() : nullptr;
    };
    if (!timeClicks(run, rig, moreButton, "the sheet shows no More under its topics"))
        return;
    if (qf::MoreInPlace* more = topicsMore(rig); more && more->fullView()) {
        const QRegularExpression topic(u"^ws-topic-"_s);
        run.counters["chips"] = double(more->fullView()->findChildren<QPushButton*>(topic).size());
    }
}
BENCHMARK(openAllTopicsOfGod)->Unit(benchmark::kMillisecond);

QAbstractButton* verseCount(SheetRig& rig)
{
    return rig.stack->window()->findChild<QAbstractButton*>(u"ws-count-H430"_s);
}

void openTheVersesOfGod(benchmark::State& run)
{
    SheetRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    timeClicks(run, rig, verseCount, "the sheet shows no verse count");
}
BENCHMARK(openTheVersesOfGod)->Unit(benchmark::kMillisecond);

void scrollTheVersesOfGod(benchmark::State& run)
{
    SheetRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    rig.openSheet();
    QAbstractButton* count = verseCount(rig);
    if (!count) {
        run.SkipWithError("the sheet shows no verse count");
        return;
    }
    count->click();
    QCoreApplication::processEvents();
    auto* list = rig.stack->currentWidget()->findChild<QAbstractItemView*>();
    if (!list) {
        run.SkipWithError("no list of verses opened");
        return;
    }
    // The rows are measured a batch per turn of the event loop; scroll once all are.
    const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
    for (int turn = 0; turn < 10000 && !list->visualRect(last).isValid(); ++turn)
        QCoreApplication::processEvents();
    QImage image(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    list->viewport()->render(&image); // laid out and painted once, as on screen
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : run) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        image.fill(Qt::white);
        list->viewport()->render(&image);
    }
    run.counters["verses"] = double(list->model()->rowCount());
}
BENCHMARK(scrollTheVersesOfGod)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
