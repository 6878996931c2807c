// The reading screen's frame budget on the carried King James (and Reina-Valera beside it):
// opening Psalm 119 (loading it with its neighbours, laying out, aiming and the first paint) and
// one scroll step of a screen (layout and paint of what comes into view), offscreen into a QImage
// at 1280×800; and John 3's verse texts laid out and painted (cold: none of its layouts shared from
// an earlier pass), and hit-testing a word. The counter "rows" is the most
// rows alive at once while scrolling.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_reader_bench
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include "data/records/Folding.h"
#include "data/scripture/LangDb.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "support/StartedApp.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderLook.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/text/VerseText.h"
#include "ui/shell/AppScope.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct ReaderRig : qf::bench::StartedApp
{
    std::unique_ptr<qf::AppScope> scope;
    qf::ReaderScreen* screen = nullptr;
    QImage frame{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    bool start(bool withSpanish)
    {
        if (!copyPacks(QStringLiteral(QF_PACKS_WORK), {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s}))
            return false;
        if (!startState() || !state->databases().hasData())
            return false;
        if (withSpanish)
            state->reading().toggleParallel(u"es"_s);
        scope = std::make_unique<qf::AppScope>();
        screen = new qf::ReaderScreen(qf::readerSourcesOf(*state), qf::StateOpeners::of(*state));
        scope->setChild(screen);
        scope->resize(kWidth, kHeight);
        scope->show();
        screen->rebuild();
        drain();
        return true;
    }

    static void drain()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void paint()
    {
        frame.fill(Qt::white);
        scope->render(&frame);
    }

    bool inPsalm119() const
    {
        const qf::PositionedList* list = screen->list();
        if (list->positions().empty())
            return false;
        const int index = list->positions().back().index;
        if (index >= int(screen->items().size()))
            return false;
        const auto& chapter = *screen->items().at(size_t(index)).chapter;
        return chapter.book == 19 && chapter.chapter == 119;
    }
};

void openPsalm119(benchmark::State& run)
{
    ReaderRig rig;
    if (!rig.start(run.range(0) == 2)) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    for (auto _ : run) {
        rig.state->reading().open(19, 119);
        rig.paint();
    }
}
BENCHMARK(openPsalm119)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void scrollOneScreen(benchmark::State& run)
{
    ReaderRig rig;
    if (!rig.start(run.range(0) == 2)) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    rig.state->reading().open(19, 119);
    rig.paint();
    qf::PositionedList* list = rig.screen->list();
    const int step = list->viewport()->height();
    int peak = 0;
    for (auto _ : run) {
        list->scrollByUser(step);
        ReaderRig::drain();
        rig.paint();
        peak = std::max(peak, list->peakLiveRows());
        if (!rig.inPsalm119()) {
            run.PauseTiming();
            rig.state->reading().open(19, 119);
            ReaderRig::drain();
            rig.paint();
            run.ResumeTiming();
        }
    }
    run.counters["rows"] = peak;
}
BENCHMARK(scrollOneScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// John 3's verse texts as the reader makes them (red letters, tagged words, supplied words).
QList<qf::VerseSetup> johnThree(ReaderRig& rig)
{
    QList<qf::VerseSetup> setups;
    qf::LangDb* english = rig.state->databases().lang(u"en"_s);
    for (const qf::Unit& unit : english->chapter(43, 3)) {
        qf::VerseSetup setup;
        setup.unit = unit;
        setup.lang = u"en"_s;
        setup.wordJoin = english->wordJoin();
        setup.fold = [](const QString& word) { return qf::foldWord(word, u"en"_s); };
        setups.append(setup);
    }
    return setups;
}

// `cold`: every layout is made afresh (nothing shared from an earlier pass at this width).
void verseTextJohn3(benchmark::State& run)
{
    const bool cold = run.range(0) == 1;
    ReaderRig rig;
    if (!rig.start(false)) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const QList<qf::VerseSetup> setups = johnThree(rig);
    const qf::ReaderLook& look = rig.screen->look();
    QImage page(760, 4000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : run) {
        if (cold)
            qf::SpanLayout::clearCache();
        QPainter painter(&page);
        double y = 0;
        for (const qf::VerseSetup& setup : setups) {
            qf::VerseText verse(look, setup);
            verse.layout(736);
            verse.paint(painter, QPointF(0, y));
            y += verse.height();
            if (y > page.height() - 200)
                y = 0;
        }
    }
    run.counters["verses"] = double(setups.size());
}
BENCHMARK(verseTextJohn3)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond);

// The floor under verseTextJohn3: the same characters with the same formats and options laid out
// and drawn by a bare QTextLayout, without building spans, keys or underlines.
void plainLayoutJohn3(benchmark::State& run)
{
    ReaderRig rig;
    if (!rig.start(false)) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const qf::ReaderLook& look = rig.screen->look();
    QList<std::pair<QString, QList<QTextLayout::FormatRange>>> verses;
    for (const qf::VerseSetup& setup : johnThree(rig)) {
        const qf::VerseText verse(look, setup);
        // Line breaks become line separators, as the verse text's own layout makes them.
        verses.append({QString(verse.spans().text()).replace(u'\n', QChar(0x2028)), verse.spans().formats()});
    }
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QImage page(760, 4000, QImage::Format_ARGB32_Premultiplied);
    const double lineHeight = look.lineHeight();
    for (auto _ : run) {
        QPainter painter(&page);
        painter.setPen(look.text);
        double y = 0;
        for (const auto& [text, formats] : verses) {
            QTextLayout layout(text, look.bible);
            layout.setTextOption(option);
            layout.setFormats(formats);
            layout.setCacheEnabled(true);
            layout.beginLayout();
            int lines = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(736);
                line.setPosition(QPointF(0, lines * lineHeight));
                ++lines;
            }
            layout.endLayout();
            layout.draw(&painter, QPointF(0, y));
            y += lines * lineHeight;
            if (y > page.height() - 200)
                y = 0;
        }
    }
}
BENCHMARK(plainLayoutJohn3)->Unit(benchmark::kMillisecond);

void verseTextHit(benchmark::State& run)
{
    ReaderRig rig;
    if (!rig.start(false)) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const QList<qf::VerseSetup> setups = johnThree(rig);
    qf::VerseText verse(rig.screen->look(), setups.at(15));
    verse.layout(736);
    const QPointF at = verse.wordRect(3).center();
    for (auto _ : run)
        benchmark::DoNotOptimize(verse.hit(at));
}
BENCHMARK(verseTextHit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
