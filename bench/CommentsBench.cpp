// The comments page of the More tab over 5,000 cached comments on the carried packs at 1280x800:
// making the page up to its first paint (with the parsed cache held, after one pool was written,
// with nothing parsed yet, and the first open of a run after the cache was parsed ahead on a
// worker), and one chip change (a language chosen or cleared) up to the repainted list.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_comments_bench
#include <optional>

#include <QCoreApplication>
#include <QMap>

#include <benchmark/benchmark.h>

#include "community/CommunityStore.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/AppState.h"
#include "state/notes/Notes.h"
#include "state/view/ViewState.h"
#include "support/NotesAccess.h"
#include "support/StartedStack.h"
#include "ui/notes/comments/CommentsScreen.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kComments = 5000;

// 5,000 comments over 525 verses of John, in English and Spanish, a few a day.
void fillCache(qf::CommunityStore& store)
{
    QMap<QString, QString> bodies;
    for (int i = 0; i < kComments; ++i) {
        const int chapter = 1 + (i / 25) % 21;
        const int verse = 1 + i % 25;
        const QString at =
            QDateTime(QDate(2026, 1, 1).addDays(i / 7), QTime(i % 24, i % 60), Qt::UTC).toString(Qt::ISODate);
        bodies[u"Bible/john/%1/%2#Discussion_/_Insights"_s.arg(chapter).arg(verse)] +=
            u"<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"Reader %2\" data-lang=\"%3\" data-who=\"w%2\""
            u" data-at=\"%4\"><span class=\"ci-text\">A thought on this verse, number %5, long enough to wrap"
            u" once at the width of a narrow window.</span></li>"_s.arg(
                QString::number(i, 16).rightJustified(16, u'0'), QString::number(i % 300), i % 3 ? u"en"_s : u"es"_s,
                at, QString::number(i));
    }
    QList<std::pair<QString, QString>> pools;
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it)
        pools.append({it.key(), it.value()});
    store.putPools(u"en"_s, pools);
}

struct Rig
{
    qf::bench::StartedStack stack;
    bool ready = false;

    Rig()
    {
        if (!stack.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight}))
            return;
        fillCache(*qf::test::NotesAccess::store(stack.state->notes()));
        ready = true;
    }
};

void firstPaintOf5000Comments(benchmark::State& run)
{
    Rig rig;
    if (!rig.ready) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    for (auto _ : run) {
        run.PauseTiming();
        rig.stack.settle();
        run.ResumeTiming();
        auto* page = new qf::CommentsScreen(qf::noteSourcesOf(*rig.stack.state));
        rig.stack.stack->push(page);
        rig.stack.paint();
    }
}
BENCHMARK(firstPaintOf5000Comments)->Unit(benchmark::kMillisecond);

// The same after the cache was written, so that every pool is read and parsed again.
void firstPaintAfterTheCacheChanged(benchmark::State& run)
{
    Rig rig;
    if (!rig.ready) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::CommunityStore& store = *qf::test::NotesAccess::store(rig.stack.state->notes());
    for (auto _ : run) {
        run.PauseTiming();
        rig.stack.settle();
        store.putPools(u"en"_s, {{u"Bible/genesis/1/1#Discussion_/_Insights"_s, QString()}});
        run.ResumeTiming();
        auto* page = new qf::CommentsScreen(qf::noteSourcesOf(*rig.stack.state));
        rig.stack.stack->push(page);
        rig.stack.paint();
    }
}
BENCHMARK(firstPaintAfterTheCacheChanged)->Unit(benchmark::kMillisecond);

// The first open of a run: the whole cache written again, so that nothing is parsed yet.
void firstPaintWithNothingParsed(benchmark::State& run)
{
    Rig rig;
    if (!rig.ready) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::CommunityStore& store = *qf::test::NotesAccess::store(rig.stack.state->notes());
    for (auto _ : run) {
        run.PauseTiming();
        rig.stack.settle();
        store.clearComments();
        fillCache(store);
        run.ResumeTiming();
        auto* page = new qf::CommentsScreen(qf::noteSourcesOf(*rig.stack.state));
        rig.stack.stack->push(page);
        rig.stack.paint();
    }
}
BENCHMARK(firstPaintWithNothingParsed)->Unit(benchmark::kMillisecond);

// The first open of a run as it comes after the start: the whole cache written again, then parsed
// ahead on the worker in a quiet moment (not timed), then the page.
void firstPaintAfterTheParseAhead(benchmark::State& run)
{
    Rig rig;
    if (!rig.ready) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::AppState& state = *rig.stack.state;
    qf::CommunityStore& store = *qf::test::NotesAccess::store(state.notes());
    for (auto _ : run) {
        run.PauseTiming();
        rig.stack.settle();
        store.clearComments();
        fillCache(store);
        std::optional<bool> kept;
        store.parseOnWorker(&state, qf::CommunityStore::preferredLanguages(state.primary(), state.parallel()),
                            [&kept](bool k) { kept = k; });
        while (!kept)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!*kept) {
            run.ResumeTiming();
            run.SkipWithError("the cache was not parsed ahead");
            break;
        }
        rig.stack.settle();
        run.ResumeTiming();
        auto* page = new qf::CommentsScreen(qf::noteSourcesOf(state));
        rig.stack.stack->push(page);
        rig.stack.paint();
    }
}
BENCHMARK(firstPaintAfterTheParseAhead)->Unit(benchmark::kMillisecond);

void chipChangeOn5000Comments(benchmark::State& run)
{
    Rig rig;
    if (!rig.ready) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    auto* page = new qf::CommentsScreen(qf::noteSourcesOf(*rig.stack.state));
    rig.stack.stack->push(page);
    rig.stack.paint();
    bool spanish = false;
    for (auto _ : run) {
        spanish = !spanish;
        qf::CommentsView next{rig.stack.state->view().commentFilters(), false};
        next.filters.lang = spanish ? std::optional<QString>(u"es"_s) : std::nullopt;
        page->choose(next);
        rig.stack.paint();
    }
}
BENCHMARK(chipChangeOn5000Comments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
