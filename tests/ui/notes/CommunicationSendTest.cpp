// "Send now" on the communication page with three messages waiting, one of which the site does not
// take this time: the two taken go, the third still waits, and the page and its message say one.

#include <QLabel>
#include <QPushButton>

#include "NotesFixture.h"
#include "community/Community.h"
#include "community/SendQueue.h"
#include "main/pages/StateOpeners.h"
#include "platform/Json.h"
#include "state/notes/Notes.h"
#include "support/NotesAccess.h"
#include "ui/diagnostics/CommunicationScreen.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class CommunicationSend : public NotesFixture
{
};

TEST_F(CommunicationSend, SendNowSendsWhatTheSiteTakesAndKeepsTheOneThatFailed)
{
    mount();
    Community& community = *test::NotesAccess::community(state->notes());
    // A 503 makes a note wait in the queue instead of being refused for good, which is how the
    // three waiting messages come about.
    server.route(u"/_fb"_s, 503, {});
    for (const QString& text : {u"first note"_s, u"second note"_s, u"third note"_s}) {
        // A fresh result for each note, waited for before the next is sent, so the notes enter the
        // queue one at a time.
        std::optional<QueuedFate> fate;
        community.sendNote(u"wrong"_s, u"en"_s, u"screen:tags"_s, text, [&](QueuedFate f) { fate = f; });
        ASSERT_TRUE(waitUntil([&] { return fate.has_value(); }));
        ASSERT_TRUE(fate->waiting);
    }
    ASSERT_EQ(community.queue().waitingCount(), 3);

    auto* screen = new CommunicationScreen(state->notes(), state->settings(), state->fields(), *state,
                                           StateOpeners::of(*state), context);
    screen->resize(context->size());
    screen->show();
    auto* waiting = find<QLabel>(u"comm-waiting-msgs"_s);
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_EQ(waiting->text(), state->t(u"app.comm_waiting_msgs"_s, TextParams{{u"n"_s, 3}}));

    // The site takes every note but the second, which fails on its side.
    QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [&](const QString&) {
        // The route is set anew for each request from the body that has just come in, which needs
        // the signal to be sent before the server picks its answer. The note's text is the end of
        // the message, hence endsWith.
        const QString msg = jsonString(parseJson(server.requests().last().body).value_or(Json::object()), "msg");
        server.route(u"/_fb"_s, msg.endsWith(u"second note"_s) ? 500 : 200, {});
    });
    // The attempts answered with 503 above may already be among the posts, so only the increase
    // from here on is compared.
    const qsizetype posts = feedbackPosts().size();
    auto* send = find<QPushButton>(u"comm-send-now"_s);
    ASSERT_TRUE(send);
    click(u"comm-send-now"_s);
    // Looked at right after the click, before the wait below, so the button has to go off at the
    // start of the run.
    EXPECT_FALSE(send->isEnabled()) << "a second Send now while one runs";
    const QString oneLeft = state->t(u"app.comm_waiting_msgs"_s, TextParams{{u"n"_s, 1}});
    ASSERT_TRUE(waitUntil([&] { return said() == oneLeft; }))
        << said().toStdString() << " posts " << feedbackPosts().size() - posts << " waiting "
        << community.queue().waitingCount() << " enabled " << send->isEnabled();

    // Three more posts show that the failure of the second note did not keep the third from being
    // tried.
    EXPECT_EQ(feedbackPosts().size(), posts + 3);
    const QList<Json> left = community.queue().waiting();
    // Stops the test when the queue is empty, as first() needs an element.
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(jsonString(left.first(), "msg").endsWith(u"second note"_s));
    EXPECT_EQ(waiting->text(), oneLeft);
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(find<QLabel>(u"comm-nothing-waiting"_s)->isVisible());
}

} // namespace
