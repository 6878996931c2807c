#include "ui/notes/publish/WaitingMessage.h"

#include <QPointer>

#include "community/SendQueue.h"
#include "state/AppState.h"
#include "state/notes/Notes.h"
#include "state/texts/OfflineTexts.h"
#include "ui/notes/NoteState.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBriefMs = 4000;

// The reason first, as a sentence of its own, then the message.
QString withReason(const TextLookup& t, const QString& reason, const QString& text)
{
    const QString first = reasonAlone(t, reason);
    return first.isEmpty() ? text : first + u' ' + text;
}

void sendAgain(QPointer<Messenger> host, AppState& state, const Json& item)
{
    if (state.offline()) {
        if (host)
            host->say(offlineText(state, u"app.offline_blocked"_s), kBriefMs);
        return;
    }
    AppState* s = &state;
    state.notes().sendAgain(item, [host, s](QueuedFate fate) {
        if (!host)
            return;
        const TextLookup t = textsOf(*s);
        if (fate.notAccepted)
            host->say(notAcceptedLine(t, fate.reason), kBriefMs);
        else if (fate.waiting)
            host->say(withReason(t, fate.reason, s->t(u"app.comm_still_waiting"_s)), kBriefMs);
        else
            host->say(s->t(u"app.comm_sent"_s), kBriefMs);
    });
}

} // namespace

void showWaitingSnack(Messenger* host, AppState& state, const QString& key, const QString& reason)
{
    if (!host)
        return;
    const std::optional<Json> item = state.notes().lastQueued();
    MessengerNote note;
    note.text = withReason(textsOf(state), reason, state.t(key));
    note.ms = kWaitingMs;
    note.key = u"waiting-message"_s;
    if (item) {
        note.actionLabel = state.t(u"app.comm_send_now"_s);
        note.actionKey = u"waiting-send-now"_s;
        note.persists = true;
        note.closeLabel = state.t(u"label.close"_s);
        QPointer<Messenger> guard(host);
        AppState* s = &state;
        const Json queued = *item;
        note.action = [guard, s, queued] { sendAgain(guard, *s, queued); };
    }
    host->post(std::move(note));
}

QString notAcceptedLine(const TextLookup& t, const QString& reason)
{
    const QString why = reasonAlone(t, reason);
    const QString line = t(u"app.comm_not_accepted"_s, {});
    return why.isEmpty() ? line : line + u' ' + why;
}

void sayQueuedFate(Messenger* host, AppState& state, const QueuedFate& fate, const QString& sentKey,
                   const QString& waitKey)
{
    if (!host)
        return;
    if (fate.notAccepted)
        host->say(notAcceptedLine(textsOf(state), fate.reason), kBriefMs);
    else if (!fate.waiting)
        host->say(state.t(sentKey), kBriefMs);
    else
        showWaitingSnack(host, state, waitKey, fate.reason);
}

} // namespace qf
