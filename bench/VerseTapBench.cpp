// A tap on a word of John 3 in the whole program's window at 1280×800, with the Reina-Valera beside
// the King James: from the tap (the word selection) until the events it caused are handled, the
// window's repaint among them, with every tab's screen built as the program builds them. In the
// first case two words of 3:16 take turns, so every tap changes the selection; in the second each
// tap is on a word whose Strong's numbers were not tapped before in the run (the tagged words of
// 3:16–21, in order). The counter "paints" is how many widgets were painted per tap.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_verse_tap_bench
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QSet>

#include <benchmark/benchmark.h>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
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
constexpr int kFreshTaps = 40;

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

// As the event loop would: with no loop running, processEvents leaves the deferred deletions, and
// the widgets a tap replaced would pile up in the window.
void drain()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The program's window over John 3 with the Spanish beside the English; null without the packs.
struct John3Window
{
    qf::bench::StartedApp app;
    std::unique_ptr<qf::AppScope> scope;

    bool open(benchmark::State& run)
    {
        if (!app.copyPacks(QStringLiteral(QF_PACKS_WORK),
                           {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s}) ||
            !app.startState() || !app.state->databases().hasData()) {
            run.SkipWithError("the carried packs were not built");
            return false;
        }
        qf::AppState& state = *app.state;
        state.reading().toggleParallel(u"es"_s);
        scope = std::make_unique<qf::AppScope>(state);
        auto* home = new qf::HomeShell(state, qf::appPages(state), scope.get());
        scope->setChild(home);
        scope->resize(kWidth, kHeight);
        scope->show();
        home->rebuild();
        state.reading().open(43, 3);
        drain();
        return true;
    }
};

// Taps `words` in turn, counting the paints.
void tapInTurn(benchmark::State& run, qf::AppState& state, const QList<qf::WordSelection>& words)
{
    PaintCount count;
    qApp->installEventFilter(&count);
    qsizetype turn = 0;
    for (auto _ : run) {
        state.reading().selectWord(words[turn]);
        turn = (turn + 1) % words.size();
        drain();
    }
    qApp->removeEventFilter(&count);
    run.counters["paints"] = benchmark::Counter(double(count.paints), benchmark::Counter::kAvgIterations);
}

void wordTapJohn3(benchmark::State& run)
{
    John3Window window;
    if (!window.open(run))
        return;
    tapInTurn(run, *window.app.state,
              {
                  {u"en"_s, qf::Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s},
                  {u"en"_s, qf::Ref{43, 3, 16}, 3, {u"G2316"_s, u"G3588"_s}, u"God"_s, u"God,"_s},
              });
}
BENCHMARK(wordTapJohn3)->Unit(benchmark::kMillisecond);

// The tagged words of John 3:16–21 whose numbers differ from every word before them.
QList<qf::WordSelection> freshWords(qf::LangDb& english)
{
    QList<qf::WordSelection> words;
    QSet<QString> seen;
    for (int verse = 16; verse <= 21; ++verse) {
        const qf::Ref ref{43, 3, verse};
        const std::optional<qf::Unit> unit = english.unitAt(ref);
        if (!unit)
            continue;
        const QList<qf::Word> parsed = qf::parseTagged(unit->text);
        for (qsizetype i = 0; i < parsed.size(); ++i) {
            const qf::Word& word = parsed[i];
            const QString key = word.tags.join(u';');
            if (word.tags.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            words.append({u"en"_s, ref, int(i), word.tags, word.text, word.text});
        }
    }
    return words;
}

void wordTapFreshJohn3(benchmark::State& run)
{
    John3Window window;
    if (!window.open(run))
        return;
    qf::LangDb* english = window.app.state->databases().lang(u"en"_s);
    const QList<qf::WordSelection> words = english ? freshWords(*english) : QList<qf::WordSelection>();
    if (words.size() < kFreshTaps) {
        run.SkipWithError("John 3:16-21 has too few tagged words");
        return;
    }
    tapInTurn(run, *window.app.state, words);
}
// Each tap a word not tapped before: no more taps than the passage has such words.
BENCHMARK(wordTapFreshJohn3)->Unit(benchmark::kMillisecond)->Iterations(kFreshTaps);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
