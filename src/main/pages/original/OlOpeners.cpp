/*
 * Opens the original-language page and the reverse interlinear, and a sheet about a recording. The
 * page openers share one path: find the stack, check that core data is open or deferred, wrap a
 * page builder in a core gate and put the gate on the stack. The builders copy the place but hold
 * the state by reference, so the state must outlive the gate. The sheet needs no stack and no core
 * data; its note keys arrive later through a callback.
 */
#include "main/pages/original/OlOpeners.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/original/OlChapter.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/history/HistoryStateParts.h"
#include "main/pages/shell/CoreWaitingOpener.h"
#include "state/AppState.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/audio/info/AudioInfoPanel.h"
#include "ui/audio/info/AudioInfoSections.h"
#include "ui/history/HistoryTexts.h"
#include "ui/original/interlinear/ReverseInterlinearScreen.h"
#include "ui/original/reading/OriginalReadingScreen.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/shell/start/CoreGate.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The context may itself be the stack, so it is tried when the search from it finds none. Null
// when both fail.
PageStack* stackOf(QWidget* context)
{
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    return stack;
}

// Deferred core data counts too, since the gate can wait for it. True therefore doesn't mean that
// a reader is open yet; builders that need one must check again.
bool coreReachable(AppState& state)
{
    return state.databases().core() || state.databases().coreDeferred();
}

// With pages A and B on the stack, replacing gives A and the gate, pushing gives A, B and the
// gate.
void place(PageStack* stack, CoreGate* gate, bool replace)
{
    if (replace)
        stack->replaceTop(gate);
    else
        stack->push(gate);
}

} // namespace

// The book name function builds new lookups on each call, so it names books from the state as it
// is then.
OlPageSources olPageSources(AppState& state)
{
    return OlPageSources{
        .reading = state.reading(),
        .packs = state.packs(),
        .settings = state.settings(),
        .history = state.history(),
        .databases = state.databases(),
        .labels = state.labels(),
        .texts = state,
        .fields = state.fields(),
        .readings = state.readingAudioStore(),
        .bookName = [&state](int book) { return fullBookName(historyLookups(state), book); },
    };
}

void openOriginalPage(QWidget* context, AppState& state, const OlPage& page, bool replace)
{
    PageStack* stack = stackOf(context);
    if (!stack || !coreReachable(state))
        return;
    // The page is copied into the builder, because the caller's reference may be gone by the time
    // the gate runs it.
    auto* gate = new CoreGate(coreWaitingSourcesOf(state), true, [&state, page](QWidget* parent) -> QWidget* {
        return new OriginalReadingScreen(olPageSources(state), StateOpeners::of(state), VerseAudio::instance(), page,
                                         parent);
    });
    place(stack, gate, replace);
}

void openOriginalReading(QWidget* context, AppState& state, const Ref& kjv, const QString& lang)
{
    PageStack* stack = stackOf(context);
    if (!stack || !coreReachable(state))
        return;
    // An empty language is settled now, so a change of the primary language while the gate waits
    // doesn't alter the page.
    const QString shown = lang.isEmpty() ? state.primary() : lang;
    auto* gate = new CoreGate(coreWaitingSourcesOf(state), true, [&state, kjv, shown](QWidget* parent) -> QWidget* {
        // Fetched here, not before the gate, because core data that was only deferred at the check
        // has no reader to keep.
        CoreDb* core = state.databases().core() ? state.databases().core()->reader() : nullptr;
        // The gate expects a widget, so a blank one stands in when the core still has no reader.
        if (!core)
            return new QWidget(parent);
        // Needs the open core, so the place can't be worked out earlier. The book number stays
        // that of the King James verse; only the other two numbers come from the lookup.
        const OlPlace at = olPlaceOfKjv(*core, kjv);
        return new OriginalReadingScreen(olPageSources(state), StateOpeners::of(state), VerseAudio::instance(),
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
    auto* gate = new CoreGate(coreWaitingSourcesOf(state), true, [&state, kjv, lang](QWidget* parent) -> QWidget* {
        return new ReverseInterlinearScreen(olPageSources(state), StateOpeners::of(state), kjv, lang, parent);
    });
    // Takes the place of the top page without asking, unlike the original-language page, where the
    // caller chooses.
    place(stack, gate, true);
}

void showOriginalAudioInfo(QWidget* context, AppState& state, VerseAudio& audio, const OlChapter& chapter,
                           std::optional<int> verse)
{
    // The index of the block that holds the verse; -1 without a verse. A negative index leaves out
    // both the verse label and the timing request below.
    const int b = verse ? chapter.blockOfVerse(*verse) : -1;
    AudioInfoPanel::Setup setup;
    setup.set = chapter.lang;
    setup.place = AudioInfoPlace::Chapter;
    // Chapter 3 with a block labelled 16 gives "3:16".
    if (b >= 0)
        setup.verseLabel = QString::number(chapter.chapter) + u':' + chapter.blocks[b].label();
    QPointer<QWidget> page(context);
    showLowerSheet(
        context, state.view(), state.reading(),
        [page, &state, &audio, setup, chapter, b](QWidget* parent, std::function<void()>) -> QWidget* {
            // The page may be destroyed before the sheet is built; a blank widget then takes the
            // place of the panel.
            if (!page)
                return new QWidget(parent);
            auto* sheet = new QWidget(parent);
            sheet->setObjectName(u"ol-info-sheet"_s);
            auto* column = new QVBoxLayout(sheet);
            auto* title = new QLabel(state.t(u"js.audio_credit"_s), sheet);
            title->setTextFormat(Qt::PlainText);
            QFont big = title->font();
            // A fifth larger than the label's own font: 10 points become 12.
            big.setPointSizeF(big.pointSizeF() * 1.2);
            title->setFont(big);
            column->addWidget(title);
            auto* panel = new AudioInfoPanel(state, setup, sheet);
            column->addWidget(panel);
            column->addStretch();
            if (b >= 0) {
                // The timing may arrive after the sheet is closed. The guarded pointer is null by
                // then, where a plain one would dangle.
                QPointer<AudioInfoPanel> target(panel);
                const QList<int> verses = chapter.blocks[b].verses;
                audio.timing(chapter.lang, chapter.audioBook, chapter.chapter, &state.readingAudioStore(),
                             [target, lang = chapter.lang, verses](AudioResult<TimingPtr> timing) {
                                 // The keys are set only if the panel still exists, the request
                                 // succeeded and it brought a timing. Otherwise the panel stays as
                                 // it was built.
                                 if (target && timing && timing.value())
                                     target->setNoteKeys(groupNoteKeys(*timing.value(), lang, verses));
                             });
            }
            return sheet;
        },
        false, true);
}

} // namespace qf
