/*
 * Connects the settings page with the pages and dialogs its rows open. Some functions take a
 * page's sources out of the application state, others push a page onto the stack above the calling
 * widget or ask for a confirmation. File access for the tag sets goes through the host's picker,
 * whose results are turned here into the outcomes that page knows. The callbacks hold the state,
 * the picker and the audio by reference, so these must outlive the pages.
 */
#include "main/pages/settings/SettingsNeighbours.h"

#include <utility>

#include <QString>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/packs/Library.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/notes/NoteOpeners.h"
#include "main/pages/tags/TagSetsScreenOpener.h"
#include "platform/host/FilePicker.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "ui/audio/info/PublisherMessageButton.h"
#include "ui/credits/CreditsScreen.h"
#include "ui/info/WhatsNewScreen.h"
#include "ui/notes/publish/PostingTerms.h"
#include "ui/settings/SettingsScreen.h"
#include "ui/shell/PageStack.h"

using namespace Qt::StringLiterals;

namespace qf {

SettingsScreenSources settingsScreenSources(AppState& state, FilePicker& picker)
{
    // The clock and the library are callbacks, so the page gets the present value at each call and
    // not the one from when it was built.
    return SettingsScreenSources{.settings = state.settings(),
                                 .reading = state.reading(),
                                 .notes = state.notes(),
                                 .chores = state.chores(),
                                 .history = state.history(),
                                 .view = state.view(),
                                 .userData = state.userData(),
                                 .packs = state.packs(),
                                 .databases = state.databases(),
                                 .labels = state.labels(),
                                 .fonts = state.fonts(),
                                 .texts = state,
                                 .fields = state.fields(),
                                 .openers = StateOpeners::of(state),
                                 .picker = picker,
                                 .now = [&state] { return state.now(); },
                                 .library = [&state]() -> const Library* { return state.library(); },
                                 .followStart =
                                     [&state](QObject* receiver, std::function<void()> changed) {
                                         // `receiver` is the context of the connection, so Qt
                                         // drops it when the receiver is destroyed and `changed`
                                         // can't run for a page that is gone.
                                         QObject::connect(&state.start(), &StartSequence::startChanged, receiver,
                                                          std::move(changed));
                                     }};
}

void openSignatureIds(QWidget* context, AppState& state)
{
    pushSignatureIdsPage(context, state);
}

void openTagSetsPage(QWidget* context, AppState& state, FilePicker& picker)
{
    TagSetFiles files;
    // Saving has three outcomes: an error gives Failed, a success with a value gives Written, and
    // a success without a value gives Cancelled. The string in the value is not passed on.
    files.save = [&picker](const QString& name, const QByteArray& bytes, QObject* asker,
                           std::function<void(TagSetFiles::Saved)> done) {
        picker.saveFile(name, bytes, asker, [done = std::move(done)](Result<std::optional<QString>> saved) {
            // The error is tested first, as value() may be read only from a result that is ok.
            if (!saved.isOk())
                done(TagSetFiles::Saved::Failed);
            else
                done(saved.value() ? TagSetFiles::Saved::Written : TagSetFiles::Saved::Cancelled);
        });
    };
    files.open = [&picker, &state](qint64 maxBytes, QObject* asker, std::function<void(TagSetFiles::Opened)> done) {
        // The title is looked up when the dialog opens, so it follows the texts of that moment.
        picker.openFile(state.t(u"app.import"_s), maxBytes, asker,
                        [done = std::move(done)](Result<std::optional<PickedFile>> picked) {
                            TagSetFiles::Opened opened;
                            // A file over the limit counts as failed just like a read error. With
                            // no file picked neither branch runs, and `opened` goes back as it was
                            // made, without name, bytes or the failed mark.
                            if (!picked.isOk() || (picked.value() && picked.value()->tooLarge)) {
                                opened.failed = true;
                            } else if (picked.value()) {
                                // Name and bytes are copied, since `picked` lives only as long as
                                // this callback.
                                opened.name = picked.value()->name;
                                opened.bytes = picked.value()->bytes;
                            }
                            // Reached on each path, so the page hears back after a failure or a
                            // cancelled dialog too.
                            done(std::move(opened));
                        });
    };
    // The page takes over both callbacks; they refer to the picker and the state, not to locals of
    // this function.
    pushTagSetsPage(context, state, std::move(files));
}

CreditsScreenSources creditsScreenSources(AppState& state, VerseAudio& audio)
{
    return CreditsScreenSources{.reading = state.reading(),
                                .packs = state.packs(),
                                .databases = state.databases(),
                                .labels = state.labels(),
                                .platform = state.platform(),
                                .texts = state,
                                .assetsDir = state.assetsDir(),
                                .kjvMessage = [&state, &audio](QWidget* parent) -> QWidget* {
                                    // Each call makes a new button for the "kjv" message, with
                                    // `parent` as its parent; the reading audio store is fetched
                                    // from the state at that time.
                                    return new PublisherMessageButton(state, state.readingAudioStore(), audio, u"kjv"_s,
                                                                      parent);
                                }};
}

void openCreditsPage(QWidget* context, AppState& state)
{
    // The page is built only when a stack is found, so without one nothing is created and the call
    // does nothing.
    if (PageStack* stack = PageStack::of(context))
        stack->push(new CreditsScreen(creditsScreenSources(state, VerseAudio::instance()), state.options().licences));
}

void openWhatsNew(QWidget* context, const AppState& state)
{
    // Does nothing without a page stack above `context`, like the credits page.
    if (PageStack* stack = PageStack::of(context))
        stack->push(new WhatsNewScreen(state, state.t(u"app.whats_new"_s), whatsNewEntries()));
}

void askAutoPublish(QWidget* context, AppState& state, std::function<void(bool)> answer)
{
    // Passes the question on with the state as its texts; `answer` is moved, so it belongs to the
    // dialog's side from here.
    confirmAutoPublish(context, state, std::move(answer));
}

} // namespace qf
