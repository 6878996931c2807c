// Taps in John 3 in the whole program's window at 1280×800, with the Reina-Valera beside the King
// James and every tab's screen built as the program builds them. Each tap is timed from the call
// that makes it (`Reading::selectWord`, `Reading::selectVerse`) to three moments:
//   - the reported time (manual): the end of the reader's first repaint after it, that is of the
//     first paint of the reader's list viewport;
//   - "study_ms": the end of the first repaint of the window that shows the tapped word's study
//     (the first screen of it in the word panel); word taps only;
//   - "settle_ms": everything the tap caused handled (posted events, timers, deferred deletions,
//     the window's repaints) until a turn of the event loop finds nothing left to do.
// The window shows the chapter from 3:16, so every tapped word and verse is in view, as a tapped
// one is. The word cases: two words of 3:16 in turn, so every tap changes the selection; and a
// word whose Strong's numbers were not tapped before in the run (the tagged words of 3:16–21, in
// order); both start with the word panel open, as after a reader's first tap. The verse case
// selects verses 17 and 16 in turn, as a tap on a verse does. The counter "paints" is how many
// widgets were painted per tap.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_verse_tap_bench
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QSet>

#include <benchmark/benchmark.h>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "main/AppPages.h"
#include "main/pages/shell/HomeShellOpener.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/reading/WordSelection.h"
#include "support/StartedApp.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/HomeShell.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kFreshTaps = 40;
constexpr int kMaxTurns = 500;

// Runs the event loop's turns until one finds nothing to do, carrying out the deferred deletions
// after each as the running loop does (processEvents alone leaves them).
void settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int idle = 0;
    for (int turn = 0; turn < kMaxTurns && idle < 2; ++turn) {
        const bool busy = dispatcher->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        idle = busy ? 0 : idle + 1;
    }
}

// Notes the moments of one tap: handles the reader viewport's paint and the window's repaints
// itself, so that the time is taken when they end.
class TapClock : public QObject
{
public:
    TapClock(QWidget* window, QWidget* reader, QWidget* panel) : m_window(window), m_reader(reader), m_panel(panel)
    {
        qApp->installEventFilter(this);
    }
    ~TapClock() override { qApp->removeEventFilter(this); }

    // From now, awaiting no study.
    void start()
    {
        m_numbers.clear();
        m_readerAt.reset();
        m_studyAt.reset();
        m_clock.start();
    }
    // The study of `numbers` is awaited (the tap's own call paints nothing).
    void await(QStringList numbers) { m_numbers = std::move(numbers); }
    double elapsed() const { return double(m_clock.nsecsElapsed()) / 1e9; }
    std::optional<double> readerAt() const { return m_readerAt; }
    std::optional<double> studyAt() const { return m_studyAt; }
    long paints() const { return m_paints; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event == m_handling)
            return false;
        if (event->type() == QEvent::Paint)
            ++m_paints;
        if (watched == m_reader && event->type() == QEvent::Paint && !m_readerAt) {
            handle(watched, event);
            m_readerAt = elapsed();
            return true;
        }
        if (watched == m_window && event->type() == QEvent::UpdateRequest && !m_studyAt && !m_numbers.isEmpty()) {
            handle(watched, event);
            const double at = elapsed();
            if (studyShown())
                m_studyAt = at;
            return true;
        }
        return false;
    }

private:
    void handle(QObject* watched, QEvent* event)
    {
        QEvent* outer = m_handling;
        m_handling = event;
        QCoreApplication::sendEvent(watched, event);
        m_handling = outer;
    }

    bool studyShown() const
    {
        const QString key = u"ws-entry-"_s + m_numbers.first();
        const QList<QWidget*> entries = m_panel->findChildren<QWidget*>(key);
        return std::any_of(entries.begin(), entries.end(), [](const QWidget* entry) { return entry->isVisible(); });
    }

    QWidget* m_window;
    QWidget* m_reader;
    QWidget* m_panel;
    QStringList m_numbers;
    QElapsedTimer m_clock;
    std::optional<double> m_readerAt;
    std::optional<double> m_studyAt;
    QEvent* m_handling = nullptr;
    long m_paints = 0;
};

// The program's window over John 3 with the Spanish beside the English.
struct John3Window
{
    qf::bench::StartedApp app;
    std::unique_ptr<qf::AppScope> scope;
    QWidget* reader = nullptr; // the reader's list viewport
    QWidget* panel = nullptr;  // the word panel's holder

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
        scope = std::make_unique<qf::AppScope>();
        auto* home = new qf::HomeShell(qf::homeShellSourcesOf(state), qf::appPages(state), scope.get());
        scope->setChild(home);
        scope->resize(kWidth, kHeight);
        scope->show();
        home->rebuild();
        state.reading().open(43, 3, 16);
        settle();
        auto* screen = home->findChild<qf::ReaderScreen*>();
        panel = home->findChild<QWidget*>(u"word-panel-holder"_s);
        if (!screen || !screen->list() || !panel) {
            run.SkipWithError("the window has no reader or word panel");
            return false;
        }
        reader = screen->list()->viewport();
        return true;
    }
};

// Makes tap `turn` and returns the numbers of the study it awaits.
using Tap = std::function<QStringList(qsizetype turn)>;

void timeTaps(benchmark::State& run, John3Window& window, const Tap& tap)
{
    TapClock clock(window.scope.get(), window.reader, window.panel);
    double study = 0;
    double settled = 0;
    int unpainted = 0;
    qsizetype turn = 0;
    for (auto _ : run) {
        clock.start();
        const QStringList numbers = tap(turn++);
        clock.await(numbers);
        settle();
        const double all = clock.elapsed();
        run.SetIterationTime(clock.readerAt().value_or(all));
        unpainted += clock.readerAt() ? 0 : 1;
        if (!numbers.isEmpty())
            study += clock.studyAt().value_or(all);
        settled += all;
    }
    const auto perTap = [](double seconds) {
        return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
    };
    run.counters["settle_ms"] = perTap(settled);
    run.counters["paints"] = benchmark::Counter(double(clock.paints()), benchmark::Counter::kAvgIterations);
    if (study > 0)
        run.counters["study_ms"] = perTap(study);
    // Taps after which the reader did not repaint (timed to the settling instead): there should be none.
    if (unpainted > 0)
        run.counters["unpainted"] = double(unpainted);
}

// Taps `words` in turn, after an untimed tap on the last of them: the first tap of all opens the
// word panel and narrows the reader to make room, which a tap with the panel open does not.
void tapWords(benchmark::State& run, John3Window& window, const QList<qf::WordSelection>& words)
{
    qf::Reading& reading = window.app.state->reading();
    reading.selectWord(words.last());
    settle();
    timeTaps(run, window, [&](qsizetype turn) {
        const qf::WordSelection& word = words[turn % words.size()];
        reading.selectWord(word);
        return word.ids;
    });
}

void wordTapJohn3(benchmark::State& run)
{
    John3Window window;
    if (!window.open(run))
        return;
    tapWords(run, window,
             {
                 {u"en"_s, qf::Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s},
                 {u"en"_s, qf::Ref{43, 3, 16}, 3, {u"G2316"_s, u"G3588"_s}, u"God"_s, u"God,"_s},
             });
}
BENCHMARK(wordTapJohn3)->Unit(benchmark::kMillisecond)->UseManualTime();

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
    // One more than the timed taps: the last opens the panel.
    if (words.size() <= kFreshTaps) {
        run.SkipWithError("John 3:16-21 has too few tagged words");
        return;
    }
    tapWords(run, window, words);
}
// Each tap a word not tapped before: no more taps than the passage has such words.
BENCHMARK(wordTapFreshJohn3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFreshTaps);

void verseTapJohn3(benchmark::State& run)
{
    John3Window window;
    if (!window.open(run))
        return;
    qf::Reading& reading = window.app.state->reading();
    timeTaps(run, window, [&](qsizetype turn) {
        reading.selectVerse(turn % 2 == 0 ? 17 : 16);
        return QStringList();
    });
}
BENCHMARK(verseTapJohn3)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
