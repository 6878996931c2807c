// The diagnostic pages and the credits on the carried packs: the problem report's text over full
// error and run records and the 200 history lines it takes at most, the communication page opened
// over a full request list (and repainted when one more request comes), and gathering the credits
// of the English and Spanish packs, one of them closed.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_updates_bench
#include <QCoreApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include "main/pages/StateOpeners.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/StartedStack.h"
#include "ui/credits/PackCredits.h"
#include "ui/diagnostics/CommunicationScreen.h"
#include "ui/diagnostics/ProblemReport.h"

using namespace Qt::StringLiterals;

namespace {

// Times the text of a problem report, the communication page and the gathering of pack credits.
// The report works on a hand-made input alone, while the others need a started StartedStack and
// skip without one. Both page benchmarks read the process-wide RequestList, which
// fillTheRequestList first resets and then brings to its cap, so neither depends on what ran
// before it.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

qf::CommunicationScreen* communicationScreen(qf::AppState& state)
{
    return new qf::CommunicationScreen(state.notes(), state.settings(), state.fields(), state,
                                       qf::StateOpeners::of(state));
}

// Fills the report's input with large, fixed values. Nothing is read from the clock or the
// machine, so the text to be written is the same on each run.
qf::ReportInput fullReport()
{
    qf::ReportInput input;
    input.made = QDateTime(QDate(2026, 12, 19), QTime(12, 0), QTimeZone::utc());
    input.days = u"all"_s;
    input.recording = true;
    input.build = u"202612022113"_s;
    input.platform = u"linux"_s;
    input.language = u"en"_s;
    input.datasets =
        qf::Json{{"built_at", {{"core.sqlite", "2026-12-01T00:00:00Z"}}}, {"open", {"en"}}, {"waiting", {"es"}}};
    QMap<QString, QString> settings;
    for (int i = 0; i < 60; ++i)
        settings.insert(u"setting_"_s + QString::number(i), u"value "_s + QString::number(i));
    input.settings = settings;
    // The problem record keeps 50 entries, each with a stack.
    for (int i = 0; i < 50; ++i) {
        // The padding gives each entry a stack of 1,500 characters, 75,000 over the fifty.
        // Chapters cycle from 1 to 21 and the count n runs from 1 to 50, so the entries differ
        // from one another.
        qf::RecordedError error;
        error.kind = u"data"_s;
        error.msg =
            u"SqlError: disk image malformed while reading chapter "_s + QString::number(i) + QString(150, u'x');
        error.stack = QString(1500, u's');
        error.where = u"reader chapter load"_s;
        error.place = u"reader en john "_s + QString::number(i % 21 + 1);
        error.lang = u"en"_s;
        error.t = u"2026-12-18T1%1:00:00Z"_s.arg(i % 10);
        error.last = error.t;
        error.n = i + 1;
        input.errors.push_back(error);
    }
    // An event is a triple of time, text and flag, and the order within the array matters. The
    // minute is taken modulo ten, so it stays one digit behind the fixed zero.
    qf::Json events = qf::Json::array();
    for (int i = 0; i < 20; ++i)
        events.push_back(qf::Json::array({"2026-12-19T11:0" + std::to_string(i % 10) + ":00Z",
                                          "to john " + std::to_string(i) + std::string(100, 'e'), i % 2 == 0}));
    qf::Json errors = qf::Json::array();
    for (int i = 0; i < 20; ++i)
        errors.push_back(qf::Json{{"t", "2026-12-19T11:30:00Z"}, {"msg", std::string(200, 'm')}});
    input.session = qf::Json{
        {"start", "2026-12-19T10:00:00Z"}, {"place", "reader en john 3"}, {"events", events}, {"errors", errors}};
    // The session record is used a second time as that of the last stop, so the report has two
    // full records to write.
    input.lastStop = qf::Json{{"at", "2026-12-18T22:00:00Z"}, {"record", input.session}};
    QList<qf::HistoryEntry> history;
    // Lines run from newest to oldest: ids fall from 1000 to 801 while the time goes back a minute
    // per line. Each fifth line is a search with its query in extra, which makes 40 searches and
    // 160 reads.
    for (int i = 0; i < 200; ++i) {
        qf::HistoryEntry line;
        line.id = 1000 - i;
        line.time = input.made.addSecs(-60 * i);
        line.kind = i % 5 == 0 ? qf::HistoryKind::Search : qf::HistoryKind::Read;
        line.lang = u"en"_s;
        line.kjv = qf::Ref{43, i % 21 + 1, 1};
        line.native = line.kjv;
        line.extra = i % 5 == 0 ? u"love one another"_s : QString();
        history.append(line);
    }
    input.history = history;
    // All the history lines are in book 43, so that is the one slug the lookup has to know; other
    // books give an empty string.
    input.bookSlug = [](int book) { return book == 43 ? u"john"_s : QString(); };
    return input;
}

void writeTheProblemReport(benchmark::State& run)
{
    // Built once ahead of the loop, so only the writing of the text is timed.
    const qf::ReportInput input = fullReport();
    for (auto _ : run) {
        const QString text = qf::problemReportText(input, true);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(writeTheProblemReport)->Unit(benchmark::kMillisecond);

void fillTheRequestList()
{
    qf::RequestList& list = qf::RequestList::instance();
    list.resetForTests();
    for (int i = 0; i < qf::RequestList::kCap; ++i) {
        const QString url = u"https://data.example.org/appdata/v1/lang_%1.sqlite.gz?part=%2"_s.arg(i % 40).arg(i);
        // A refused request gets no line to hold on to, so it skips the answering step below.
        if (i % 7 == 0) {
            list.refused(u"GET"_s, url);
            continue;
        }
        const std::shared_ptr<qf::RequestLine> line = list.sent(i % 3 == 0 ? u"POST"_s : u"GET"_s, url);
        list.answered(line, i % 11 == 0 ? 404 : 200, 1024 * i);
    }
}

void openTheCommunicationPage(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    // The list is filled after the application has started, because it is shared by the whole
    // process and the reset should come last.
    fillTheRequestList();
    for (auto _ : run) {
        run.PauseTiming();
        rig.settle();
        run.ResumeTiming();
        rig.stack->push(communicationScreen(*rig.state));
        // The events posted by the push are handled inside the timed part, so they count towards
        // opening the page.
        QCoreApplication::processEvents();
        rig.paint();
    }
}
BENCHMARK(openTheCommunicationPage)->Unit(benchmark::kMillisecond);

// The page stays open for the whole run, and each pass adds one answered request to a list that is
// already at its cap. The figure therefore covers the list's change, the page's reaction to it and
// the repaint.
void oneMoreRequestOnAFullList(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    fillTheRequestList();
    rig.stack->push(communicationScreen(*rig.state));
    QCoreApplication::processEvents();
    rig.paint();
    int i = 0;
    for (auto _ : run) {
        // The returned line ties the answer to its request, so it is kept until answered is
        // called. The rising number makes each address different.
        const auto line =
            qf::RequestList::instance().sent(u"GET"_s, u"https://data.example.org/app/version.json?n=%1"_s.arg(++i));
        qf::RequestList::instance().answered(line, 200, 120);
        QCoreApplication::processEvents();
        rig.paint();
    }
}
BENCHMARK(oneMoreRequestOnAFullList)->Unit(benchmark::kMillisecond);

void gatherTheCredits(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    // The measured case is one open pack and one closed. If the start left them otherwise, the
    // figure would stand for different work, so the run is skipped.
    if (rig.state->databases().lang(u"es"_s) || !rig.state->databases().lang(u"en"_s)) {
        run.SkipWithError("expected English open and Spanish closed");
        return;
    }
    for (auto _ : run) {
        const QList<qf::PackCredits> packs =
            qf::gatherPackCredits(rig.state->databases(), rig.state->labels(), rig.state->platform());
        benchmark::DoNotOptimize(packs.size());
    }
}
BENCHMARK(gatherTheCredits)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
