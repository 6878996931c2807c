/*
 * Opens the notes' pages and sheets with sources taken from the state at each call. The three page
 * openers need a page stack and return before building anything when there is none. The two sheets
 * go through the lower sheet helper and make no such check here.
 */
#include "main/pages/notes/NoteOpeners.h"

#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/AppState.h"
#include "state/reading/Reading.h"
#include "ui/notes/FeedbackSheet.h"
#include "ui/notes/PlaceNotesScreen.h"
#include "ui/notes/comments/ReportComment.h"
#include "ui/notes/publish/PublishScreen.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/sheets/LowerSheet.h"

namespace qf {

void openFeedback(QWidget* context, AppState& state, const QString& pageKey, std::function<void()> closed)
{
    showLowerSheet(context, state.view(), state.reading(),
                   feedbackSheetContent(context, noteSourcesOf(state), pageKey, std::move(closed)), false, false);
}

void openPlaceNotes(QWidget* context, AppState& state)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        return;
    // One bundle serves the screen and the place: language, book and chapter are read from it now,
    // as the reader stands when the page opens.
    const NoteSources sources = noteSourcesOf(state);
    stack->push(
        new PlaceNotesScreen(sources, sources.fields.primary, sources.reading.book(), sources.reading.chapter()));
}

void openPublishScreen(QWidget* context, AppState& state)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        return;
    stack->push(new PublishScreen(noteSourcesOf(state)));
}

void pushSignatureIdsPage(QWidget* context, AppState& state, SignatureIdsOptions options)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        return;
    auto* page = new SignatureIdsScreen(noteSourcesOf(state), std::move(options));
    stack->push(page);
    // Fills the page after the push, when it already sits in the stack.
    page->rebuild();
}

void removeCommentSheet(QWidget* context, AppState& state, const Comment& comment, const QString& poolKey,
                        const QString& lang, std::function<void(bool)> done)
{
    // The callback is moved into the sheet's content, which alone can report the outcome; nothing
    // here calls it.
    showLowerSheet(context, state.view(), state.reading(),
                   removeCommentChoices(context, noteSourcesOf(state), comment, poolKey, lang, std::move(done)), false,
                   false);
}

} // namespace qf
