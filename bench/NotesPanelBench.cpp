// The verse page of John 3:16 with 200 cached comments and 50 own notes on the carried packs at
// 1280x800: opening it up to its first paint, and a notification that changes nothing reaching
// the notes panel (which then redraws nothing and leaves the editor alone).
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_notes_panel_bench
#include <benchmark/benchmark.h>

#include "community/CommunityStore.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/verse/VersePageOpener.h"
#include "state/AppState.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/NotesAccess.h"
#include "support/StartedStack.h"
#include "ui/notes/NotesPanel.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// 200 comments over the verse's two sections, and 50 notes of the user's at the verse.
void fillNotes(qf::AppState& state)
{
    QString discussion;
    QString references;
    for (int i = 0; i < 200; ++i) {
        const QString hash = u"%1"_s.arg(i, 16, 16, QChar(u'0'));
        const QString entry = u"<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"Reader %2\" data-orig=\"\">"
                              u"<span class=\"ci-text\">A comment of some length on this verse, number %2, "
                              u"which reads on for a line or two as comments do. See "
                              u"<a href=\"/john/3/17\" data-kjv-range=\"3:17-3:17\">John 3:17</a></span>"
                              u"</li>"_s.arg(hash)
                                  .arg(i);
        (i % 2 ? references : discussion) += entry;
    }
    qf::test::NotesAccess::store(state.notes())
        ->putPools(u"en"_s, {{u"Bible/john/3/16#Discussion_/_Insights"_s, discussion},
                             {u"Bible/john/3/16#Notes_and_References"_s, references}});
    for (int i = 0; i < 50; ++i)
        state.user()->addNote(qf::Ref{43, 3, 16}, u"en"_s, u"My note %1 on the love of God"_s.arg(i),
                              u"Discussion_/_Insights"_s, u"verse"_s);
}

void openJohn316WithNotes(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    fillNotes(*rig.state);
    const qf::Unit unit = *rig.state->databases().lang(u"en"_s)->unitAt(qf::Ref{43, 3, 16});
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        qf::openVersePage(rig.first, *rig.state, u"en"_s, unit);
        rig.paint();
    }
}
BENCHMARK(openJohn316WithNotes)->Unit(benchmark::kMillisecond);

void aNotificationThatChangesNothing(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    fillNotes(*rig.state);
    const qf::Unit unit = *rig.state->databases().lang(u"en"_s)->unitAt(qf::Ref{43, 3, 16});
    qf::openVersePage(rig.first, *rig.state, u"en"_s, unit);
    rig.paint();
    auto* panel = rig.stack->currentWidget()->findChild<qf::NotesPanel*>();
    if (!panel) {
        run.SkipWithError("no notes panel");
        return;
    }
    for (auto _ : run)
        panel->refreshLists();
}
BENCHMARK(aNotificationThatChangesNothing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
