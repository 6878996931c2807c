/*
 * Checks the message that tells a user something waits to be sent: when it offers Send now,
 * whether it stays, and what follows from using or closing it. queueOne() has the fixture's server
 * turn a note down so that it lands in the queue. showWaitingSnack() then shows the message, and
 * the tests read the messenger, the posts the server received and the queue.
 */
#include "ui/notes/publish/WaitingMessage.h"

#include "community/Community.h"
#include "community/SendQueue.h"
#include "data/user/SettingsTable.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "platform/net/NetGate.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/NotesFixture.h"
#include "ui/shell/Messenger.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class WaitingMessage : public NotesFixture
{
protected:
    // Queues one note the site does not take now.
    void queueOne()
    {
        // A 503 leaves the note waiting in the queue. The number in its text keeps one queued note
        // distinct from the next.
        server.route(u"/_fb"_s, 503, {});
        std::optional<QueuedFate> fate;
        test::NotesAccess::community(state->notes())
            ->sendNote(u"wrong"_s, u"en"_s, u"screen:tags"_s, u"note %1"_s.arg(++m_queued),
                       [&](QueuedFate f) { fate = f; });
        ASSERT_TRUE(waitUntil([&] { return fate.has_value(); }));
        ASSERT_TRUE(fate->waiting);
    }
    // False both when nothing was queued this run and when the last queued item has left the
    // queue.
    bool lastStillWaits()
    {
        SendQueue& queue = test::NotesAccess::community(state->notes())->queue();
        return queue.lastQueued() && queue.isWaiting(*queue.lastQueued());
    }

private:
    int m_queued = 0;
};

TEST_F(WaitingMessage, ItStaysWithSendNowOnlyWhileSomethingWaitsAndSendNowSaysHowItWent)
{
    mount();
    const QString waits = state->t(u"app.note_waits_until_sent"_s);
    struct Case
    {
        const char* name;
        bool queue;     // something was queued this run
        bool offline;   // Offline is on when Send now is used
        int siteAnswer; // the site's answer to Send now (0: not used)
        QString after;  // the message after Send now
        bool stillWaits;
    };
    // The rounds share one queue, so the case with nothing queued has to come first. The items of
    // the two middle cases go on waiting in the later rounds.
    const Case cases[] = {
        {"nothing queued this run", false, false, 0, {}, false},
        {"queued, Offline on", true, true, 0, state->t(u"app.offline_blocked"_s), true},
        {"queued, it still waits", true, false, 500, state->t(u"app.comm_still_waiting"_s), true},
        {"queued, the site takes it", true, false, 200, u"Sent."_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.queue)
            queueOne();
        showWaitingSnack(messenger, noteSourcesOf(*state), u"app.note_waits_until_sent"_s);
        EXPECT_EQ(said(), waits);
        EXPECT_EQ(messenger->shownMs(), kWaitingMs);
        EXPECT_EQ(shown(u"waiting-send-now"_s), c.queue);
        // Without the action the message goes by itself; with it, it stays until used or closed.
        EXPECT_EQ(messenger->closesByItself(), !c.queue);
        EXPECT_EQ(shown(u"messenger-close"_s), c.queue);
        if (!c.queue)
            continue;
        // Counted after queueOne(), whose own attempt has already posted once.
        const int posts = int(feedbackPosts().size());
        state->settings().setSwitch(Setting::OfflineMode, c.offline);
        if (c.siteAnswer)
            server.route(u"/_fb"_s, c.siteAnswer, {});
        click(u"waiting-send-now"_s);
        ASSERT_TRUE(waitUntil([&] { return said() == c.after; })) << said().toStdString();
        EXPECT_TRUE(messenger->closesByItself());
        // Send now tries only the item the message was about.
        EXPECT_EQ(feedbackPosts().size(), posts + (c.offline ? 0 : 1));
        EXPECT_EQ(lastStillWaits(), c.stillWaits);
        // The setting outlives the round, so it is put back before the next one queues its note.
        state->settings().setSwitch(Setting::OfflineMode, false);
    }
}

TEST_F(WaitingMessage, TheCloseButtonEndsAMessageThatStays)
{
    mount();
    queueOne();
    showWaitingSnack(messenger, noteSourcesOf(*state), u"app.report_waits_until_sent"_s);
    click(u"messenger-close"_s);
    EXPECT_TRUE(said().isEmpty());
    // Closing takes away the message alone; the item stays in the queue.
    EXPECT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 1);
}

} // namespace
