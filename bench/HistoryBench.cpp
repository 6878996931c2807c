// History lines: the pager's first load over 10,000 lines and 2,000 trail spans, one group of first
// words over two carried editions, planning a row with a warm width map and measuring the title
// column cold; the history tab over 10,000 lines to its first paint, one filter keystroke to its
// first matches, one scan of a reading slice with cold texts, and the jump list opening with the
// cursor 2,000 lines back (offscreen, into a QImage).
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/user/UserStore.h"
#include "main/pages/history/HistoryStateParts.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/StartedApp.h"
#include "support/StartedStack.h"
#include "ui/history/HistoryScreen.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/history/find/HistoryPager.h"
#include "ui/history/jump/HistoryJumpList.h"
#include "ui/history/rows/HistoryRow.h"
#include "ui/history/rows/HistoryRowPlan.h"
#include "ui/history/words/LangWordsSource.h"
#include "ui/shell/sheets/FindBox.h"

namespace {

using namespace qf;

// 10,000 lines a minute apart and 2,000 spans among them.
const char* const kFill = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra)
SELECT 1700000000000 + i * 60000, 'read', 'en', 1 + i % 66, 1 + i % 50, 1 + i % 30, 1 + i % 50, 1 + i % 30, ''
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO reading_trail(ts, te, secs, lang, book, nchapter, nverse, book_to, nchapter_to, nverse_to,
                          kbook, kchapter, kverse, kbook_to, kchapter_to, kverse_to)
SELECT 1700000000000 + i * 300000 - 60000, 1700000000000 + i * 300000 + 30000, 90, 'en',
       43, 1 + i % 21, 1, 43, 1 + i % 21, 20, 43, 1 + i % 21, 1, 43, 1 + i % 21, 20
FROM n;
)sql";

// The pager here runs on two callbacks over a bare temporary store, with no application state
// behind it. The store is filled once before the loop, and each pass makes a new pager, so each
// pass loads from the top again instead of continuing where the last one stopped.
void PagerFirstLoad(benchmark::State& state)
{
    // Declared before the store, so the store is destroyed first and the directory with its
    // database file is removed after it.
    QTemporaryDir dir;
    UserStore store(SqlDatabase::openWriteAhead(dir.filePath(QStringLiteral("user.sqlite"))), [] {});
    store.db().exec(QStringLiteral("BEGIN"));
    store.db().exec(QString::fromLatin1(kFill));
    store.db().exec(QStringLiteral("COMMIT"));
    const int wanted = int(state.range(0));
    for (auto _ : state) {
        // The pager hands over the time first and the id second, while the store takes the id
        // first. Both are optional 64-bit numbers, so a swapped pair would still compile and would
        // page by the wrong key.
        HistoryPager pager([&store](std::optional<qint64> time,
                                    std::optional<qint64> id) { return store.historyPage(id, time, {}, {}); },
                           [&store](std::optional<qint64> time, std::optional<qint64> id) {
                               return store.trailPage(id, time, {}, {});
                           });
        benchmark::DoNotOptimize(pager.more(wanted, wanted));
    }
}
// Each Arg is a run of its own and reaches the function as state.range(0), which is then passed
// for both arguments of more().
BENCHMARK(PagerFirstLoad)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond);

#ifdef QF_PACKS_WORK
bench::StartedApp& carried()
{
    // Function-local statics are made at the first call, not while the program loads. The packs
    // are thus copied and the state started once, and the benchmarks that call this share the
    // result.
    static bench::StartedApp app;
    // The order matters: the state starts only after the copy has succeeded, because it opens on
    // the copied packs.
    static const bool started =
        app.copyPacks(QStringLiteral(QF_PACKS_WORK), {QStringLiteral("core.sqlite"), QStringLiteral("lang_en.sqlite"),
                                                      QStringLiteral("lang_es.sqlite")}) &&
        app.startState();
    (void)started;
    return app;
}

// One group of 60 requests, half English, half Spanish, chapter starts and single verses.
void WordsGroupTwoLanguages(benchmark::State& state)
{
    AppState& app = *carried().state;
    const LangWordsSource source([&app](const QString& lang) { return app.databases().lang(lang); }, 400);
    // The language turns on i % 2 and the flag on i % 3, so the two mix: 20 of the 60 requests
    // carry the flag, 10 in each language. Request 0 is English, book 1, 1:1, flagged; request 1
    // is Spanish, book 2, 2:2, not flagged. The books run from 1 to 60 without a repeat.
    QList<WordsAsk> asks;
    for (int i = 0; i < 60; ++i)
        asks.append(
            {i % 2 ? QStringLiteral("es") : QStringLiteral("en"), Ref{1 + i % 66, 1 + i % 3, 1 + i % 9}, i % 3 == 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(source.lookup(asks));
}
BENCHMARK(WordsGroupTwoLanguages)->Unit(benchmark::kMillisecond);

// Makes the content of one read line from an entry set by hand, so the result does not depend on
// what the history table holds. PlanRowWarm calls it before its loop, which keeps the lookups out
// of the measured time.
HistoryRowContent readRow(AppState& app)
{
    HistoryRow row;
    row.entry.id = 7;
    row.entry.kind = HistoryKind::Read;
    row.entry.lang = QStringLiteral("en");
    row.entry.native = Ref{43, 3, 16};
    row.entry.kjv = Ref{43, 3, 16};
    row.entry.time = app.now();
    row.words = true;
    return row.content(historyLookups(app), app.now());
}

void PlanRowWarm(benchmark::State& state)
{
    AppState& app = *carried().state;
    const HistoryRowContent row = readRow(app);
    const HistoryRowFonts fonts = HistoryRowFonts::from(QApplication::font(), 1.0);
    LangDb* english = app.databases().lang(QStringLiteral("en"));
    // The planner gets the title column's width through this callback and passes in the room
    // itself, so the width is asked for during planning and not fixed beforehand.
    auto column = [&](qreal room) { return HistoryRow::columnWidthFor(english, fonts.titleBase, 1.0, room); };
    // One plan before the loop measures the column and leaves its width in the map. Without it the
    // first timed pass would carry the cost that ColumnWidthCold measures separately.
    benchmark::DoNotOptimize(planHistoryRow(row, fonts, 800, 70, column));
    for (auto _ : state)
        benchmark::DoNotOptimize(planHistoryRow(row, fonts, 800, 70, column));
}
BENCHMARK(PlanRowWarm)->Unit(benchmark::kMicrosecond);

void ColumnWidthCold(benchmark::State& state)
{
    AppState& app = *carried().state;
    const HistoryRowFonts fonts = HistoryRowFonts::from(QApplication::font(), 1.0);
    LangDb* english = app.databases().lang(QStringLiteral("en"));
    for (auto _ : state) {
        // Widths are remembered between calls, so without this only the first pass would measure
        // and the others would read the stored number.
        HistoryRow::forgetColumnWidths();
        benchmark::DoNotOptimize(HistoryRow::columnWidthFor(english, fonts.titleBase, 1.0, 600));
    }
}
BENCHMARK(ColumnWidthCold)->Unit(benchmark::kMillisecond);

// 10,000 read lines of the English pack, a minute apart, ending now.
void fillHistory(AppState& app)
{
    const qint64 newest = QDateTime::currentMSecsSinceEpoch();
    // One prepared statement serves the 10,000 rows. SQLite refuses to bind to a statement that
    // has been stepped and not reset, hence the reset at the top of each turn.
    SqlStatement insert = app.user()->db().prepare(
        QStringLiteral("INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
                       "VALUES (?, 'read', 'en', ?, ?, ?, ?, ?, 'v')"));
    // Without the transaction each row would be a commit of its own.
    app.user()->db().exec(QStringLiteral("BEGIN"));
    for (int i = 9999; i >= 0; --i) {
        insert.reset();
        insert.bind(1, newest - qint64(i) * 60000);
        insert.bind(2, 1 + i % 66);
        insert.bind(3, 1 + i % 3);
        insert.bind(4, 1 + i % 20);
        insert.bind(5, 1 + i % 3);
        insert.bind(6, 1 + i % 20);
        insert.runToEnd();
    }
    app.user()->db().exec(QStringLiteral("COMMIT"));
    // The rows went in by SQL, past the History object, so it has to announce the change itself,
    // and only once the commit has made them final.
    app.history().announceLineMoves();
}

bench::StartedStack* historyRig()
{
    // Kept to the end of the process: its widgets must not go after the application object.
    static auto* rig = new bench::StartedStack;
    // The outcome of the first call is kept. If the packs could not be started, later calls return
    // null at once and do not try again.
    static const bool started = rig->start(QStringLiteral(QF_PACKS_WORK), {1280, 800});
    // The comma expression runs the fill for its effect and yields true. The && skips it when the
    // start failed, because there is then no user store to fill.
    static const bool filled = started && (fillHistory(*rig->state), true);
    return filled ? rig : nullptr;
}

void HistoryTabFirstPaint(benchmark::State& run)
{
    bench::StartedStack* rig = historyRig();
    if (!rig) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    for (auto _ : run) {
        // The rig is shared and still carries the last pass's screen, so it is settled with the
        // clock stopped. The measured part is making the screen, pushing it, rebuilding it and
        // painting it.
        run.PauseTiming();
        rig->settle();
        run.ResumeTiming();
        auto* screen = new HistoryScreen(historyScreenSources(*rig->state));
        rig->stack->push(screen);
        screen->rebuild();
        rig->paint();
    }
}
BENCHMARK(HistoryTabFirstPaint)->Unit(benchmark::kMillisecond);

void HistoryFilterKeystroke(benchmark::State& run)
{
    bench::StartedStack* rig = historyRig();
    if (!rig) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    rig->settle();
    auto* screen = new HistoryScreen(historyScreenSources(*rig->state));
    rig->stack->push(screen);
    screen->rebuild();
    rig->paint();
    // Neighbours differ by one letter, also across the wrap from the empty text back to "j", so
    // each step is a real change of one keystroke. The ninth pass has at = 8, and 8 % 8 starts
    // again at "j". The figure averages narrowing and widening the filter.
    const QStringList typed = {
        QStringLiteral("j"),   QStringLiteral("jo"), QStringLiteral("joh"), QStringLiteral("john"),
        QStringLiteral("joh"), QStringLiteral("jo"), QStringLiteral("j"),   QString()};
    qsizetype at = 0;
    for (auto _ : run) {
        screen->filterBox()->setText(typed[at++ % typed.size()]);
        rig->paint();
    }
}
BENCHMARK(HistoryFilterKeystroke)->Unit(benchmark::kMillisecond);

// The longest piece of work a reading slice can start: 300 lines scanned with texts not built yet.
void HistorySliceScanCold(benchmark::State& run)
{
    bench::StartedStack* rig = historyRig();
    if (!rig) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    AppState& app = *rig->state;
    for (auto _ : run) {
        run.PauseTiming();
        // Made anew in each pass, because a finder keeps the texts it has prepared and a second
        // scan would find them ready. It stands before the pager since the pager's callbacks hold
        // it by reference and it must outlive them.
        std::unique_ptr<HistoryFind> find = HistoryFind::over(historyLookups(app));
        HistoryPager pager(app.history(),
                           HistoryPager::Query{false, std::nullopt, std::nullopt,
                                               [&](const QList<HistoryEntry>& batch) { find->prepare(batch); },
                                               [&](const HistoryEntry& entry) {
                                                   // The pager hands over a whole batch to prepare and
                                                   // then asks about single entries, so matches() works
                                                   // on texts that prepare() has just built.
                                                   return find->matches(entry, QStringLiteral("zebra"));
                                               }});
        run.ResumeTiming();
        benchmark::DoNotOptimize(pager.more(300, 24));
    }
}
BENCHMARK(HistorySliceScanCold)->Unit(benchmark::kMillisecond);

void JumpListOpenCursorFarBack(benchmark::State& run)
{
    bench::StartedStack* rig = historyRig();
    if (!rig) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const QList<HistoryEntry> lines = rig->state->user()->history(2001);
    // Index 2000 needs 2,001 lines; with fewer, at() would reach past the end of the list.
    if (lines.size() < 2001) {
        run.SkipWithError("too few lines");
        return;
    }
    // Set once before the loop. The cursor belongs to the shared rig's state, so it stays there
    // for whatever runs afterwards in the same process.
    rig->state->history().histMoved(lines.at(2000));
    for (auto _ : run) {
        run.PauseTiming();
        rig->settle();
        run.ResumeTiming();
        auto* list = new HistoryJumpList(historyJumpSources(*rig->state), [] {});
        rig->stack->push(list);
        // Work the list has posted to the event loop runs here, inside the measured time, before
        // the paint shows its result.
        QCoreApplication::processEvents();
        rig->paint();
    }
}
BENCHMARK(JumpListOpenCursorFarBack)->Unit(benchmark::kMillisecond);
#endif

} // namespace

// The BENCHMARK lines have registered their functions before main begins, and this only hands over
// to the shared runner. In a build without QF_PACKS_WORK, PagerFirstLoad is the one benchmark
// registered.
int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
