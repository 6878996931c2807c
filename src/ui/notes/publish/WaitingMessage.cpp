/*
 * Tells the user how an item queued for the site fared, through messages on a Messenger.
 * sayQueuedFate chooses between a refusal, a success and a wait; only the wait goes to
 * showWaitingSnack, whose button hands one queued item to sendAgain. The answer to that retry
 * comes through a callback, which reports in brief messages without a button of their own.
 */
#include "ui/notes/publish/WaitingMessage.h"

#include <QPointer>

#include "community/SendQueue.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/texts/OfflineTexts.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBriefMs = 4000;

// The reason first, as a sentence of its own, then the message.
QString withReason(const TextLookup& t, const QString& reason, const QString& text)
{
    // `reason` may hold nothing usable; then the message stands alone, with no leading space.
    const QString first = reasonAlone(t, reason);
    return first.isEmpty() ? text : first + u' ' + text;
}

// The host is held by a QPointer because it can be destroyed before the button is pressed or
// before the answer comes; then nothing is said. The text services behind `s` must still be alive
// when the answer comes.
void sendAgain(QPointer<Messenger> host, const NoteSources& sources, const Json& item)
{
    // Offline the item is not tried at all; the user only hears why.
    if (sources.fields.offline) {
        if (host)
            host->say(offlineText(sources.texts, u"app.offline_blocked"_s), kBriefMs);
        return;
    }
    const StateServices* s = &sources.texts;
    sources.notes.sendAgain(item, [host, s](QueuedFate fate) {
        if (!host)
            return;
        const TextLookup t = textsOf(*s);
        // A refusal is tested before waiting, so it wins if a fate carries both.
        if (fate.notAccepted)
            host->say(notAcceptedLine(t, fate.reason), kBriefMs);
        else if (fate.waiting)
            host->say(withReason(t, fate.reason, s->t(u"app.comm_still_waiting"_s)), kBriefMs);
        else
            host->say(s->t(u"app.comm_sent"_s), kBriefMs);
    });
}

} // namespace

void showWaitingSnack(Messenger* host, const NoteSources& sources, const QString& key, const QString& reason)
{
    if (!host)
        return;
    const StateServices& texts = sources.texts;
    // Read when the message is made, so the button stays tied to this item even if another is
    // queued while the message shows.
    const std::optional<Json> item = sources.notes.lastQueued();
    MessengerNote note;
    note.text = withReason(textsOf(texts), reason, texts.t(key));
    note.ms = kWaitingMs;
    note.key = u"waiting-message"_s;
    if (item) {
        note.actionLabel = texts.t(u"app.comm_send_now"_s);
        note.actionKey = u"waiting-send-now"_s;
        note.persists = true;
        note.closeLabel = texts.t(u"label.close"_s);
        QPointer<Messenger> guard(host);
        const Json queued = *item;
        // The action holds its own copies of `sources` and the item, since it can run long after
        // this call has returned and the caller's reference may be gone.
        note.action = [guard, sources, queued] { sendAgain(guard, sources, queued); };
    }
    host->post(std::move(note));
}

QString notAcceptedLine(const TextLookup& t, const QString& reason)
{
    const QString why = reasonAlone(t, reason);
    const QString line = t(u"app.comm_not_accepted"_s, {});
    return why.isEmpty() ? line : line + u' ' + why;
}

void sayQueuedFate(Messenger* host, const NoteSources& sources, const QueuedFate& fate, const QString& sentKey,
                   const QString& waitKey)
{
    if (!host)
        return;
    // Same order of tests as in sendAgain: a refusal first, then whether the item still waits.
    if (fate.notAccepted)
        host->say(notAcceptedLine(textsOf(sources.texts), fate.reason), kBriefMs);
    else if (!fate.waiting)
        host->say(sources.texts.t(sentKey), kBriefMs);
    else
        showWaitingSnack(host, sources, waitKey, fate.reason);
}

} // namespace qf
