// The tags tab on the carried packs, offscreen into a QImage at 1280×800: the tab with 50 tags of
// 200 entries to its first paint, opening a tag of 1,000 entries, and a drop in a tag's own order
// of 1,000 entries to the stored order and the repaint.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_tags_bench
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "data/user/UserStore.h"
#include "main/pages/tags/TagsScreenOpener.h"
#include "state/AppState.h"
#include "support/StartedStack.h"
#include "ui/tags/TagsScreen.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// `entries` single verses through Psalms and the Gospels, one tag after another.
QList<qint64> fillTags(qf::UserStore& user, int tags, int entries)
{
    QList<qint64> ids;
    for (int t = 0; t < tags; ++t) {
        const qint64 id = user.createTag(u"Tag %1"_s.arg(t, 2, 10, QChar(u'0')), 0xFF1E88E5);
        QList<qf::Span> spans;
        for (int e = 0; e < entries; ++e) {
            const qf::Ref verse{19 + (e % 2) * 21, 1 + e / 10 % 40, 1 + e % 10};
            spans.append(qf::Span{verse, verse});
        }
        user.setTaggedSpans(id, spans, true);
        ids.append(id);
    }
    return ids;
}

// What the event loop does between two actions of the user: posted events (layouts, deferred
// deletions) are handled rather than piling up.
void idle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tagsTabFirstPaint(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    fillTags(*rig.state->user(), 50, 200);
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        auto* tab = new qf::TagsScreen(qf::tagsScreenSources(*rig.state));
        rig.stack->push(tab);
        tab->rebuild();
        rig.paint();
    }
}
BENCHMARK(tagsTabFirstPaint)->Unit(benchmark::kMillisecond);

void openTagOfAThousand(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const qint64 tag = fillTags(*rig.state->user(), 1, 1000).first();
    auto* tab = new qf::TagsScreen(qf::tagsScreenSources(*rig.state));
    rig.stack->push(tab);
    tab->rebuild();
    rig.paint();
    for (auto _ : run) {
        tab->toggleTag(tag);
        rig.paint();
        run.PauseTiming();
        tab->toggleTag(tag);
        idle();
        run.ResumeTiming();
    }
}
BENCHMARK(openTagOfAThousand)->Unit(benchmark::kMillisecond);

void dropInTheOwnOrder(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::UserStore& user = *rig.state->user();
    const qint64 tag = fillTags(user, 1, 1000).first();
    user.setTagSort(tag, u"custom"_s);
    auto* tab = new qf::TagsScreen(qf::tagsScreenSources(*rig.state));
    rig.stack->push(tab);
    tab->rebuild();
    tab->toggleTag(tag);
    rig.paint();
    QList<qint64> ids;
    for (const qf::TaggedVerse& entry : user.taggedVerses(tag))
        ids.append(entry.id);
    for (auto _ : run) {
        // The first row dropped below the fifth, and back.
        tab->storeDrop(tag, ids, 0, 5);
        ids.move(0, 4);
        rig.paint();
        run.PauseTiming();
        idle();
        run.ResumeTiming();
    }
}
BENCHMARK(dropInTheOwnOrder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
