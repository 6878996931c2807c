// The notes vocabulary and the feedback sheet on the carried packs at 1280x800: the state line of
// 1,000 notes of every status, and opening the feedback sheet about John 3 up to its first paint.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_notes_bench
#include <QCoreApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include "data/user/UserRecords.h"
#include "main/pages/notes/NoteOpeners.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/reading/Reading.h"
#include "support/StartedStack.h"
#include "ui/notes/NoteState.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace {

// Times two pieces of note work on a started app rig: wording a state line for each of a thousand
// made-up notes, and opening the feedback sheet through to its paint. Each benchmark starts its
// own rig before its loop and leaves early when that fails, so setup stays out of the measured
// time. The notes exist only in memory, while the words for them come from the rig's state.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

QList<qf::OutboxNote> thousandNotes()
{
    const QStringList statuses = {u"draft"_s,   u"ready"_s,  u"sent"_s,    u"published"_s,
                                  u"refused"_s, u"failed"_s, u"removed"_s, u"held"_s};
    const QDateTime sent(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    QList<qf::OutboxNote> notes;
    // Eight statuses over 1,000 notes give 125 of each. The times run a minute apart, so the last
    // note, at i = 999, falls at 00:39 UTC on the following day.
    for (int i = 0; i < 1000; ++i) {
        qf::OutboxNote note;
        note.id = i + 1;
        note.status = qf::NoteStatus::fromText(statuses.at(i % statuses.size()));
        note.sentAt = sent.addSecs(i * 60);
        // Both kinds of server text occur, a dotted key and a plain sentence. As the number of
        // statuses is even, a status keeps one kind: "draft" (index 0) gets the sentence, "ready"
        // (index 1) the key.
        note.server = i % 2 ? u"app.pub_offline"_s : u"this place does not take comments"_s;
        notes.append(note);
    }
    return notes;
}

void stateLinesOfAThousandNotes(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const QList<qf::OutboxNote> notes = thousandNotes();
    for (auto _ : run) {
        // Built inside the loop, so gathering the words counts towards every pass along with the
        // 1,000 lines.
        const qf::NoteWords words = qf::noteWordsOf(qf::noteSourcesOf(*rig.state));
        qsizetype length = 0;
        for (const qf::OutboxNote& note : notes)
            length += qf::noteStateLine(words, note).size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(stateLinesOfAThousandNotes)->Unit(benchmark::kMillisecond);

void openTheFeedbackSheet(benchmark::State& run)
{
    qf::bench::StartedStack rig;
    if (!rig.start(QStringLiteral(QF_PACKS_WORK), {kWidth, kHeight})) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    qf::setLowerSheetHost(rig.stack);
    rig.state->reading().open(43, 3);
    const QString page = rig.state->reading().locationCode();
    for (auto _ : run) {
        run.PauseTiming();
        // The sheet left by the previous pass is closed and the rig settled with the clock
        // stopped, so each pass times an opening alone.
        qf::closeLowerSheet();
        rig.settle();
        run.ResumeTiming();
        qf::openFeedback(rig.first, *rig.state, page);
        rig.paint();
    }
}
BENCHMARK(openTheFeedbackSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qf::bench::runScreenBenchmarks(argc, argv);
}
