/*
 * Reopens history lines in the reader, the search tab or pages over them. step() takes its target
 * from the history, clears what lies over the tab, hands the line to open() and then moves the
 * cursor. open() settles the language first, turns recording off and branches on the line's kind.
 * preview() does the same for lines the reader itself can show, without opening a page or sheet.
 * openTrail() leaves recording on.
 */
#include "ui/history/jump/HistoryReplay.h"

#include <QPointer>

#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/history/History.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/history/jump/HistoryNav.h"
#include "ui/original/reading/OriginalReadingScreen.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Recording off for the synchronous part of a replay; back on however the replay ends.
class RecordingOff
{
public:
    // The destructor sets recording to true and does not restore an earlier value, so two of these
    // must not be nested: the inner one would turn recording on too early.
    explicit RecordingOff(History& history) : m_history(history) { m_history.setRecording(false); }
    ~RecordingOff() { m_history.setRecording(true); }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;

private:
    History& m_history;
};

} // namespace

QString HistoryReplay::entryLang(const HistoryEntry& entry) const
{
    if (historyLangWaiting(m_sources.databases, entry))
        m_sources.packs.ensureOpen(entry.lang);
    // Looked up again after ensureOpen(), so a language that still did not open falls back to the
    // primary one.
    return m_sources.databases.lang(entry.lang) ? entry.lang : m_sources.fields.primary;
}

bool HistoryReplay::step(QWidget* context, int step) const
{
    History& history = m_sources.history;
    // Has to come before histTarget(), because a line recorded here can change which line is one
    // step back.
    if (step < 0 && m_sources.view.tab() == Tab::Search && !history.historyPos())
        history.recordShownSearch();
    const std::optional<HistoryEntry> target = history.histTarget(step);
    // Leaves before anything is closed, so a step without a target changes no page or sheet.
    if (!target)
        return false;
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    if (stack)
        stack->popToFirst();
    closeLowerSheet();
    // The given context may have been one of the popped pages.
    QWidget* own = stack ? static_cast<QWidget*>(stack) : context;
    guarded(u"history step"_s, [&] { open(own, *target); });
    // Runs after a failed replay too, since guarded() has reported the error by then. The next
    // step therefore starts from this line and does not meet the same failure again.
    history.histMoved(*target);
    return true;
}

void HistoryReplay::open(QWidget* context, const HistoryEntry& entry) const
{
    if (entry.kind == HistoryKind::Trail)
        return;
    QPointer<QWidget> alive(context);
    const QString lang = entryLang(entry);
    // Opening a language may destroy the context meanwhile. A context that was null from the start
    // is let through; one that was given and is now gone ends the replay.
    if (context && !alive)
        return;
    // Made after entryLang(), so recording is off for the replay alone and comes back on even if a
    // case below throws.
    RecordingOff off(m_sources.history);
    switch (entry.kind) {
    case HistoryKind::Read:
        m_sources.history.replayRead(entry, lang);
        m_sources.view.setTab(Tab::Reader);
        break;
    case HistoryKind::Strongs:
        openStrongs(context, entry, lang);
        break;
    case HistoryKind::Topic:
        m_sources.openers.openTopicPage(context, topicNameOf(entry.extra), lang, true);
        break;
    case HistoryKind::Search:
        m_sources.view.replaySearch(entry, lang);
        break;
    case HistoryKind::Original:
        openOriginal(context, entry);
        break;
    case HistoryKind::Trail:
        break;
    }
}

void HistoryReplay::openStrongs(QWidget* context, const HistoryEntry& entry, const QString& lang) const
{
    const StrongsLine line = strongsLineOf(entry.extra);
    // Reopened from the history: the study writes no line of its own.
    if (!entry.native || !line.index) {
        // Without a place or a word index there is nothing to select in the reader, so the sheet
        // alone opens, with an empty word and a default Ref if the place is missing.
        m_sources.openers.showWordStudySheet(context, line.ids, lang, QString(), entry.native.value_or(Ref{}), false,
                                             false, std::nullopt);
        return;
    }
    // The word is selected before the sheet opens, because the sheet follows the reader's
    // selection.
    m_sources.reading.openWord(lang, *entry.native, *line.index, line.ids, line.word);
    m_sources.view.setTab(Tab::Reader);
    // Wide windows show the study of the selected word beside the reader; the sheet follows the
    // reader's selection.
    if (!isWide(context))
        m_sources.openers.showWordStudySheet(context, line.ids, lang, line.word, *entry.native, true, false,
                                             std::nullopt);
}

void HistoryReplay::openOriginal(QWidget* context, const HistoryEntry& entry) const
{
    const std::optional<OlHistoryPlace> place = olHistoryPlace(entry.extra);
    // Extra text that does not parse as a place opens nothing, nor does a line whose core database
    // is neither open nor deferred.
    if (!place || (!m_sources.databases.core() && !m_sources.databases.coreDeferred()))
        return;
    // Reopened from the history: the page writes no line of its own.
    m_sources.openers.openOriginalPage(context, OlPage{place->book, place->chapter, place->verse, entry.lang, false},
                                       false);
}

void HistoryReplay::preview(const HistoryEntry& entry) const
{
    const QString lang = entryLang(entry);
    {
        // The inner block ends the recording pause before the cursor moves. An exception leaves
        // the function from here and so skips histMoved(). A line that fits neither branch leaves
        // the reader as it is, yet the cursor still moves to it.
        RecordingOff off(m_sources.history);
        if (entry.kind == HistoryKind::Read && entry.kjv) {
            m_sources.history.replayRead(entry, lang);
            m_sources.view.setTab(Tab::Reader);
        } else if (entry.kind == HistoryKind::Strongs && historyHasPlace(entry)) {
            const StrongsLine line = strongsLineOf(entry.extra);
            m_sources.reading.openWord(lang, *entry.native, *line.index, line.ids, line.word);
            m_sources.view.setTab(Tab::Reader);
        }
    }
    m_sources.history.histMoved(entry);
}

void HistoryReplay::openTrail(const HistoryEntry& entry) const
{
    const QString lang = entryLang(entry);
    if (!entry.kjv)
        return;
    // No RecordingOff here: opening a trail span counts as new reading, not as a replay.
    m_sources.reading.openKjv(*entry.kjv, std::nullopt, lang);
    m_sources.view.setTab(Tab::Reader);
}

} // namespace qf
