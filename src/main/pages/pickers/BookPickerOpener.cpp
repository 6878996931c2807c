/*
 * Takes the place picker's parts out of the application state and opens the picker as a dialog
 * over the window of a given widget. The caller chooses the level, and may hand in a place, an
 * edition code, a callback for a picked verse and one for the close.
 */
#include "main/pages/pickers/BookPickerOpener.h"

#include "state/AppState.h"
#include "state/reading/Reading.h"
#include "ui/shell/OverlayHost.h"

namespace qf {

BookPickerSources bookPickerSources(AppState& state)
{
    return {.reading = state.reading(),
            .history = state.history(),
            .tags = state.tags(),
            .notes = state.notes(),
            .packs = state.packs(),
            .settings = state.settings(),
            .view = state.view(),
            .databases = state.databases(),
            .texts = state,
            .fields = state.fields()};
}

void showBookPicker(QWidget* context, AppState& state, PickerLevel level, BookPickerOptions options)
{
    BookPicker::Start start;
    // Book, chapter and verse each fall back to the place being read, so a given place replaces
    // all three together.
    start.book = options.place ? options.place->book : state.reading().book();
    start.chapter = options.place ? options.place->chapter : state.reading().chapter();
    start.verse = options.place ? std::optional<int>(options.place->verse) : state.reading().verse();
    start.level = level;
    start.langCode = options.langCode;
    start.onVerse = std::move(options.onVerse);
    start.caller = context;
    auto* picker = new BookPicker(bookPickerSources(state), std::move(start), overlayHost(context));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for an accepted and a rejected dialog alike, so `closed` runs either way; it
    // may be empty, and calling an empty std::function would throw.
    QObject::connect(picker, &QDialog::finished, picker, [closed = std::move(options.closed)] {
        if (closed)
            closed();
    });
    picker->open();
}

} // namespace qf
