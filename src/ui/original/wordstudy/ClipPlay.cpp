/*
 * Turns a tap on a clip button into playback and, when nothing can be heard, into a short message.
 * Both tap functions work out a play key, look for an installed copy and hand over to playSite()
 * when there is none or when playing it fails. playSite() needs a site and an address, and after a
 * failure other than Offline it asks the controller whether the clip is missing. The answers come
 * back in callbacks, which hold the controller and the messenger weakly and do nothing once these
 * are gone.
 */
#include "ui/original/wordstudy/ClipPlay.h"

#include <QPointer>

#include "data/audio/words/IoAudioStore.h"
#include "data/audio/words/LemmaAudioController.h"
#include "data/audio/words/LemmaClip.h"
#include "data/audio/words/ReaderIndex.h"
#include "platform/net/NetGate.h"
#include "state/StateServices.h"
#include "state/texts/OfflineTexts.h"
#include "ui/original/forms/WordAudioSources.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The texts outlive every screen, and so every messenger a clip's answer may still find.
struct Teller
{
    const StateServices* texts;
    // Qt clears this when the messenger is destroyed, so a late answer is dropped instead of
    // reaching a dead widget.
    QPointer<Messenger> messenger;

    void say(const QString& key) const
    {
        if (messenger)
            messenger->say(texts->t(key));
    }

    void sayOffline() const
    {
        if (!messenger)
            return;
        // The gate is read when the failure is told, not when the play began.
        messenger->say(NetGate::instance().offline() ? offlineText(*texts, u"app.offline_audio"_s)
                                                     : texts->t(u"app.audio_offline"_s));
    }
};

Teller tellerOf(QWidget* context, const StateServices& texts)
{
    return Teller{&texts, clipMessenger(context)};
}

void playSite(LemmaAudioController& controller, const Teller& teller, const QString& address, const QString& key)
{
    // Tested before the address, so that an unset site gets its own message and is not told as a
    // missing clip.
    if (controller.site().isEmpty()) {
        teller.say(u"app.no_audio_site"_s);
        return;
    }
    if (address.isEmpty()) {
        teller.say(u"app.audio_missing"_s);
        return;
    }
    QPointer<LemmaAudioController> alive(&controller);
    controller.play(ClipSource{false, address}, key, [alive, teller, address](Status status) {
        if (status.isOk() || !alive)
            return;
        if (status.error().kind == ErrorKind::Offline) {
            teller.sayOffline();
            return;
        }
        // This failure alone does not tell whether the site lacks the clip or did not answer, so
        // the controller is asked and `missing` picks the wording.
        alive->clipIsMissing(
            address, [teller](bool missing) { teller.say(missing ? u"app.audio_missing"_s : u"app.audio_offline"_s); });
    });
}

} // namespace

Messenger* clipMessenger(QWidget* context)
{
    if (Messenger* near = Messenger::of(context))
        return near;
    // Null comes back for a null context or a window without a messenger; Teller accepts that and
    // stays silent.
    QWidget* window = context ? context->window() : nullptr;
    return window ? window->findChild<Messenger*>() : nullptr;
}

QString offlineClipText(const StateServices& texts, bool siteSet)
{
    if (!siteSet)
        return texts.t(u"app.no_audio_site"_s);
    return NetGate::instance().offline() ? offlineText(texts, u"app.offline_audio"_s) : texts.t(u"app.audio_offline"_s);
}

void tapVoiceClip(QWidget* context, const WordAudioSources& audio, LemmaAudioController& controller,
                  const QString& number, LemmaClip voice, bool playing)
{
    if (playing) {
        controller.stop();
        return;
    }
    const Teller teller = tellerOf(context, audio.texts);
    const QString key = LemmaAudioController::keyOf(number, voice);
    const ClipSource source = chooseClipSource(audio.clips(), controller.site(), number, voice);
    // Worked out before playing, because the fallback in the callback runs after this function has
    // returned.
    const QString address = lemmaClipUrl(controller.site(), number, voice);
    if (!source.local) {
        playSite(controller, teller, address, key);
        return;
    }
    QPointer<LemmaAudioController> alive(&controller);
    controller.play(source, key, [alive, teller, address, key](Status status) {
        // An installed copy that does not play is passed over for the site's.
        if (!status.isOk() && alive)
            playSite(*alive, teller, address, key);
    });
}

void playReaderForm(QWidget* context, const WordAudioSources& audio, LemmaAudioController& controller,
                    const QString& number, const ReaderForm& form)
{
    const QString key = LemmaAudioController::keyOfForm(number, form);
    // The key is made from number and form, so a tap on another form while one plays goes on to
    // play it.
    if (controller.playingKey() == key) {
        controller.stop();
        return;
    }
    const Teller teller = tellerOf(context, audio.texts);
    const QString address = readerFormUrl(controller.site(), number, form);
    const std::optional<ClipSource> local = readerFormLocal(audio.clips(), number, form);
    if (!local) {
        playSite(controller, teller, address, key);
        return;
    }
    QPointer<LemmaAudioController> alive(&controller);
    controller.play(*local, key, [alive, teller, address, key](Status status) {
        if (!status.isOk() && alive)
            playSite(*alive, teller, address, key);
    });
}

} // namespace qf
