/*
 * Opens the original-language pages on the page stack found around a widget. Each opener gives up
 * without a word when there is no stack or no core database to expect, then hands a CoreGate a
 * builder that makes the page, and puts the gate on the stack. The builders keep the page data by
 * value, because they can run after the opener has returned, but hold the AppState by reference,
 * so it must outlive the gate.
 */
#include "ui/original/OlOpeners.h"

#include "data/audio/playback/VerseAudio.h"
#include "data/original/OlChapter.h"
#include "state/AppState.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/original/interlinear/ReverseInterlinearScreen.h"
#include "ui/original/reading/OriginalReadingScreen.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/start/CoreGate.h"

namespace qf {

namespace {

// The context may lie inside a stack or be the stack itself, so a failed search is followed by a
// cast; null when neither fits.
PageStack* stackOf(QWidget* context)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    return stack;
}

// A deferred core counts as reachable although core() still gives null, so a builder that needs
// the database must check it again.
bool coreReachable(AppState& state)
{
    return state.databases().core() || state.databases().coreDeferred();
}

void place(PageStack* stack, CoreGate* gate, bool replace)
{
    if (replace)
        stack->replaceTop(gate);
    else
        stack->push(gate);
}

} // namespace

void openOriginalPage(QWidget* context, AppState& state, const OlPage& page, bool replace)
{
    PageStack* stack = stackOf(context);
    if (!stack || !coreReachable(state))
        return;
    auto* gate = new CoreGate(state, true, [&state, page](QWidget* parent) -> QWidget* {
        return new OriginalReadingScreen(state, VerseAudio::instance(), page, parent);
    });
    place(stack, gate, replace);
}

void openOriginalReading(QWidget* context, AppState& state, const Ref& kjv, const QString& lang)
{
    PageStack* stack = stackOf(context);
    if (!stack || !coreReachable(state))
        return;
    // The language is settled at the call, so a later change of the primary one does not alter
    // this page.
    const QString shown = lang.isEmpty() ? state.primary() : lang;
    auto* gate = new CoreGate(state, true, [&state, kjv, shown](QWidget* parent) -> QWidget* {
        CoreDb* core = state.databases().core() ? state.databases().core()->reader() : nullptr;
        if (!core)
            return new QWidget(parent);
        // Only the two numbers after the book come from the converted place; the book stays that
        // of the KJV reference.
        const OlPlace at = olPlaceOfKjv(*core, kjv);
        return new OriginalReadingScreen(state, VerseAudio::instance(),
                                         OlPage{kjv.book, at.first, at.second, shown, true}, parent);
    });
    place(stack, gate, false);
}

void openOriginalAtReader(QWidget* context, AppState& state)
{
    openOriginalReading(context, state, readerKjv(readerSpotOf(state)), state.primary());
}

void openReverseInterlinear(QWidget* context, AppState& state, const Ref& kjv, const QString& lang)
{
    PageStack* stack = stackOf(context);
    if (!stack || !coreReachable(state))
        return;
    auto* gate = new CoreGate(state, true, [&state, kjv, lang](QWidget* parent) -> QWidget* {
        return new ReverseInterlinearScreen(state, kjv, lang, parent);
    });
    // Takes the place of the top page, where openOriginalReading pushes a new one.
    place(stack, gate, true);
}

} // namespace qf
