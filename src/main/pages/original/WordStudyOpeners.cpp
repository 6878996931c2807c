/*
 * Opens the word study sheets and the page of a number's occurrences. The sheets share the
 * selected word in the reading state: a sheet that follows the selection clears it when closed, by
 * its close callback or, failing that, when its content is destroyed. The occurrences page leaves
 * the selection alone and needs a page stack and an edition.
 */
#include "main/pages/original/WordStudyOpeners.h"

#include <QPointer>
#include <QTimer>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/verse/VerseListSourcesOf.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/original/wordstudy/NoStrongsView.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf {

// The clips are fetched through a function when asked for, while the reading store is handed over
// at once. The start is passed by address, so it must live as long as the sources are used.
WordStudySources wordStudySources(AppState& state)
{
    return WordStudySources{
        .reading = state.reading(),
        .history = state.history(),
        .packs = state.packs(),
        .tags = state.tags(),
        .settings = state.settings(),
        .databases = state.databases(),
        .labels = state.labels(),
        .texts = state,
        .fields = state.fields(),
        .audio = WordAudioSources{.texts = state,
                                  .clips = [&state]() -> IoAudioStore& { return state.audioStore(); },
                                  .readings = state.readingAudioStore()},
        .start = &state.start(),
    };
}

// Call this while the sheet's own word is still selected, because that word is remembered for the
// comparison. Opened on A with A still selected, the selection is cleared; with B selected
// meanwhile, B stays. If nothing was selected at the call, nothing is cleared later.
void clearSelectionWhenGone(QWidget* sheetContent, AppState& state)
{
    // Esc or a drag closes the sheet without its close button; the selection goes with it all the
    // same, unless another word was selected meanwhile (that is what closed it).
    QPointer<AppState> alive(&state);
    const std::optional<WordSelection> opened = state.reading().selectedWord();
    // The state is the context of the connection and of the timer, so neither runs its function
    // once the state is gone.
    QObject::connect(sheetContent, &QObject::destroyed, &state, [alive, opened] {
        // After this turn: listeners rebuilt now could still reach the widgets being destroyed.
        QTimer::singleShot(0, alive.data(), [alive, opened] {
            if (alive && opened && alive->reading().selectedWord() == opened)
                alive->reading().selectWord(std::nullopt);
        });
    });
}

void showWordStudySheet(QWidget* context, AppState& state, const QStringList& numbers, const QString& lang,
                        const QString& word, const std::optional<Ref>& verse, bool follow, bool record,
                        const std::optional<QString>& verseLabel)
{
    // Several numbers make one history entry: H7225 and H430 are recorded as "H7225;H430". An
    // empty list records nothing, even when recording is asked for.
    if (record && !numbers.isEmpty())
        state.history().recordStrongs(lang, numbers.join(u';'));
    std::optional<Ref> shownVerse = verse;
    if (!shownVerse && follow) {
        const auto& selected = state.reading().selectedWord();
        // The selection lends its verse only if language and numbers both match, in the same
        // order. Otherwise the sheet would show the verse of some other word.
        if (selected && selected->lang == lang && selected->ids.join(u';') == numbers.join(u';'))
            shownVerse = selected->ref;
    }
    showLowerSheet(
        context, state.view(), state.reading(),
        [numbers, lang, word, shownVerse, follow, verseLabel, &state](QWidget* parent,
                                                                      std::function<void()> close) -> QWidget* {
            StrongsViewArgs args;
            args.numbers = numbers;
            args.lang = lang;
            args.word = word;
            args.verse = shownVerse;
            args.verseLabel = verseLabel;
            // The close callback clears the selection itself. When the content is destroyed
            // afterwards, the selection is already empty and no longer equals the remembered word,
            // so the second clearing does nothing.
            args.onClose = [close, follow, &state] {
                close();
                if (follow)
                    state.reading().selectWord(std::nullopt);
            };
            auto* view = new StrongsView(wordStudySources(state), StateOpeners::of(state), std::move(args), parent);
            view->rebuild();
            // A sheet that doesn't follow the selection must leave it as it is.
            if (follow)
                clearSelectionWhenGone(view, state);
            return view;
        },
        follow, true);
}

void showNoStrongsSheet(QWidget* context, AppState& state, const QString& lang, const Unit& unit, const QString& word)
{
    // Only the reference is copied out, so the builder doesn't depend on the caller's unit staying
    // alive.
    const Ref verse = unit.ref;
    showLowerSheet(
        context, state.view(), state.reading(),
        [lang, verse, word, &state](QWidget* parent, std::function<void()> close) -> QWidget* {
            // This sheet has no switch for following: closing it clears the selection in every
            // case.
            auto* view = new NoStrongsView(
                state.databases(), state.reading(), state, StateOpeners::of(state), lang, verse, word,
                [close, &state] {
                    close();
                    state.reading().selectWord(std::nullopt);
                },
                parent);
            clearSelectionWhenGone(view, state);
            return view;
        },
        true, false);
}

void openWordOccurrences(QWidget* context, AppState& state, const QString& number, const QString& lang,
                         std::optional<int> anchorBook)
{
    // A context inside a sheet may have no stack above it, so the stack of the sheet's host is
    // tried next.
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = PageStack::of(lowerSheetHost());
    // The edition being read stands in when the asked one isn't open. With neither, no page opens.
    LangDb* edition = state.databases().lang(lang);
    if (!edition)
        edition = state.reading().lang();
    if (!stack || !edition)
        return;
    // The page outlives the sheet it was opened from and reloads on every change of the state, so
    // its loader finds the editions anew each time rather than keeping pointers a reload may drop.
    auto load = [&state, code = edition->lang(), number] {
        CoreData* core = state.databases().core();
        LangDb* shown = state.databases().lang(code);
        if (!shown)
            shown = state.reading().lang();
        // Missing core data doesn't stop the page from opening: the list is empty, and a later
        // reload can fill it.
        if (!core || !core->reader() || !shown)
            return QList<Unit>{};
        return occurrenceUnits(*core->reader(), *shown, number);
    };
    auto* page = new VerseListScreen(verseListSourcesOf(state), number + u" · "_s + edition->version(), edition->lang(),
                                     std::move(load), number, anchorBook, stack);
    stack->push(page);
    // Runs the loader for the first time, with the page already in the stack.
    page->rebuild();
}

} // namespace qf
