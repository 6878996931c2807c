/*
 * Assembles the tags tab's sources from the application state. Beside the plain parts it supplies
 * callbacks that write the texts of a tag's entries and others that make the feedback and help
 * buttons. They all hold the state by reference, so it must outlive the tab.
 */
#include "main/pages/tags/TagsScreenOpener.h"

#include "data/quote/QuoteDepths.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/history/HistoryStateParts.h"
#include "state/AppState.h"
#include "state/reading/QuoteInput.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/rows/HistoryRow.h"
#include "ui/info/HelpIcon.h"
#include "ui/notes/FeedbackButton.h"

using namespace Qt::StringLiterals;

namespace qf {

TagsScreenSources tagsScreenSources(AppState& state)
{
    // The lookups are made anew for each text, so a row, link or verse line follows the state at
    // that moment. `quote` passes the caller's `depths` by address, so formatVerses works on the
    // caller's object, and keeps only the text of the result.
    TagEntryTexts entryTexts{
        .row = [&state](const HistoryRow& row,
                        const QDateTime& now) { return row.content(historyLookups(state), now); },
        .link = [&state](const HistoryEntry& entry) { return historyLink(historyLookups(state), entry); },
        .verseLine = [&state](const HistoryEntry& entry) { return historyVerseLine(historyLookups(state), entry); },
        .quote = [&state](LangDb& edition, const QList<Unit>& units,
                          QuoteDepths& depths) { return formatVerses(state, edition, units, &depths).text; },
    };
    return TagsScreenSources{
        .tags = state.tags(),
        .bookmarks = state.bookmarks(),
        .view = state.view(),
        .reading = state.reading(),
        .packs = state.packs(),
        .texts = state,
        .fields = state.fields(),
        .openers = StateOpeners::of(state),
        .now = [&state] { return state.now(); },
        .entryTexts = std::move(entryTexts),
        .feedbackButton = [&state](QWidget* parent) -> QWidget* {
            // The key names the screen the note is about; the help icon below has its own key,
            // without the prefix.
            return noteIcon(parent, state, state.fields(), state.settings(), StateOpeners::of(state), u"screen:tags"_s);
        },
        .helpButton = [&state](QWidget* parent) -> QWidget* {
            return helpIcon(parent, state, state.fields(), state.settings(), StateOpeners::of(state), u"tags"_s);
        },
    };
}

} // namespace qf
