/*
 * Checks what happens when a reader removes another's comment: the sheet, the reason dialog, the
 * local hiding and the report to the site. openSheet() and askWith() bring a case to the sheet or
 * the dialog, and the outcome comes back through one callback kept in result. Hiding is local and
 * does not depend on the report, so the cases compare the hiding list, the send queue, the spoken
 * message and the server's request count.
 */
#include "ui/notes/comments/ReportComment.h"

#include <QMouseEvent>
#include <QToolButton>

#include "community/Community.h"
#include "community/Hiding.h"
#include "community/PageParser.h"
#include "community/SendQueue.h"
#include "data/user/SettingsTable.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/notes/NoteOpeners.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "platform/Json.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/NotesFixture.h"
#include "ui/shell/Messenger.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

const QString kPool = u"Bible/john/3/16#Discussion_/_Insights"_s;

// Builds a comment with a fixed hash, so all of them share the flag name
// "remove-0123456789abcdef". A who value or a signer's fingerprint can be given, and either one is
// enough to identify a person.
Comment commentBy(const QString& who, const QString& fp = {})
{
    Comment c;
    c.hash = u"0123456789abcdef"_s;
    c.author = u"Ann"_s;
    c.who = who;
    c.keyFp = fp;
    c.parts = {CommentPart{u"<i>Look</i> here"_s, std::nullopt, std::nullopt, std::nullopt}};
    return c;
}

class Reporting : public NotesFixture
{
protected:
    void openSheet(const Comment& comment)
    {
        // Emptied first, because a test may open several sheets and a wait on an old answer would
        // pass at once.
        result.reset();
        removeCommentSheet(context, *state, comment, kPool, u"en"_s, [this](bool done) { result = done; });
        ASSERT_TRUE(waitUntil([&] { return shown(u"remove-here"_s); }));
    }
    bool hidden(const Comment& comment)
    {
        return test::NotesAccess::community(state->notes())->hiding().isHidden(comment, kPool);
    }
    // Opens the reason dialog from the sheet and types the reason.
    void askWith(const Comment& comment, const QString& reason)
    {
        openSheet(comment);
        click(u"remove-ask"_s);
        ASSERT_TRUE(waitUntil([&] { return shown(u"remove-ask-reason"_s); }));
        QTest::keyClicks(find<CappedTextEdit>(u"remove-ask-reason"_s), reason);
    }

    // Empty until the sheet or dialog is finished, then true if something was removed and false if
    // it was left alone.
    std::optional<bool> result;
};

TEST_F(Reporting, ThePersonRowShowsOnlyForACommentWithAPersonTag)
{
    mount();
    struct Case
    {
        const char* name;
        Comment comment;
        bool personRow;
    };
    // Covers each source of a person tag by itself and then neither, where the row for removing
    // the person has to be absent.
    const Case cases[] = {
        {"a who value", commentBy(u"ab12cd34"_s), true},
        {"a signer only", commentBy({}, u"fedcba9876543210"_s), true},
        {"neither", commentBy({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSheet(c.comment);
        EXPECT_TRUE(shown(u"remove-ask"_s));
        EXPECT_EQ(shown(u"remove-person-here"_s), c.personRow);
        // Escape counts as an answer: the callback still runs, with false.
        QTest::keyClick(find<QWidget>(u"remove-here"_s), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(*result);
    }
    // Starts as true, so the check below also fails if the callback is never run. With no person
    // to remove it must answer false at once.
    bool personDone = true;
    removePersonHere(context, noteSourcesOf(*state), commentBy({}), kPool, u"en"_s,
                     [&](bool done) { personDone = done; });
    EXPECT_FALSE(personDone);
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(Reporting, DraggingTheSheetAwayDoesNothing)
{
    mount();
    const Comment comment = commentBy(u"ab12cd34"_s);
    bool flagged = false;
    QToolButton* flag =
        reportFlag(context, *state, StateOpeners::of(*state), comment, kPool, u"en"_s, [&] { flagged = true; });
    flag->show();
    EXPECT_EQ(flag->objectName(), u"remove-0123456789abcdef"_s);
    // Keeps the flag wide enough to be hit by a finger.
    EXPECT_GE(flag->minimumSize().width(), 48);
    click(u"remove-0123456789abcdef"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"remove-here"_s); }));
    auto* handle = find<QWidget>(u"sheet-handle"_s);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 5));
    // Moves in steps from y = 10 to y = 370, then lets go at 400, so the handle sees a drag and
    // not a single jump.
    for (int y = 10; y < 400; y += 30)
        QTest::mouseMove(handle, QPoint(10, y));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 400));
    QCoreApplication::processEvents();
    EXPECT_FALSE(hidden(comment));
    EXPECT_FALSE(flagged);
    QTest::keyClick(find<QWidget>(u"remove-here"_s), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shown(u"remove-here"_s); }));
    // Gives a late callback one more chance to arrive before the flag's owner is checked again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(flagged);
    EXPECT_FALSE(hidden(comment));
    EXPECT_EQ(server.totalRequests(), 0);

    // Removing it here hides it, says so and tells the flag's owner.
    click(u"remove-0123456789abcdef"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"remove-here"_s); }));
    click(u"remove-here"_s);
    // The owner's callback runs after a real removal, and the earlier closings left it untouched.
    ASSERT_TRUE(waitUntil([&] { return flagged; }));
    EXPECT_TRUE(hidden(comment));
    EXPECT_EQ(said(), state->t(u"app.removed_here"_s));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(Reporting, SendStaysOffForSpacesAndCancelHidesNothing)
{
    mount();
    const Comment comment = commentBy(u"ab12cd34"_s);
    // Four spaces count as an empty reason.
    askWith(comment, u"    "_s);
    EXPECT_FALSE(find<QWidget>(u"remove-ask-send"_s)->isEnabled());
    // The keyboard way to send must obey the same rule as the disabled button, so the dialog stays
    // open.
    QTest::keyClick(find<CappedTextEdit>(u"remove-ask-reason"_s), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(shown(u"remove-ask-reason"_s));
    QTest::keyClicks(find<CappedTextEdit>(u"remove-ask-reason"_s), u"x"_s);
    EXPECT_TRUE(find<QWidget>(u"remove-ask-send"_s)->isEnabled());
    // Cancelling drops the typed reason as well: nothing is hidden and nothing is queued.
    click(u"remove-ask-cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(hidden(comment));
    EXPECT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 0);
}

TEST_F(Reporting, OfflineHidesAtOnceAndTheReportWaitsWithSendNow)
{
    mount();
    state->settings().setSwitch(Setting::OfflineMode, true);
    const Comment comment = commentBy(u"ab12cd34"_s);
    askWith(comment, u"  spam  "_s);
    click(u"remove-ask-send"_s);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // True although nothing was sent, because the result tells of the hiding and not of the
    // report.
    EXPECT_TRUE(*result);
    EXPECT_TRUE(hidden(comment));
    EXPECT_EQ(said(), state->t(u"app.report_waits_until_sent"_s));
    EXPECT_TRUE(shown(u"waiting-send-now"_s));
    ASSERT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 1);
    // The reason was typed as "  spam  ", and the queued text has it without the leading spaces.
    EXPECT_TRUE(jsonString(test::NotesAccess::community(state->notes())->queue().waiting().first(), "msg")
                    .contains(u"Reason: spam"_s));
    // Still offline, so sending by hand is refused with its own message and no request goes out.
    click(u"waiting-send-now"_s);
    EXPECT_EQ(said(), state->t(u"app.offline_blocked"_s));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(Reporting, ASiteThatTurnsTheReportDownSaysItWasNotAccepted)
{
    // The site's own reason is reused in the message: "this comment is already gone" gets a
    // capital and a full stop.
    server.route(u"/_fb"_s, 400, R"({"ok":false,"err":"this comment is already gone"})");
    mount();
    const Comment comment = commentBy(u"ab12cd34"_s);
    askWith(comment, u"spam"_s);
    click(u"remove-ask-send"_s);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(hidden(comment));
    EXPECT_EQ(said(), u"Not sent: the website did not accept it. This comment is already gone."_s);
    // A refusal is final: the report is not kept for another try, unlike one held back by offline
    // mode, and the comment stays hidden.
    EXPECT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 0);

    // A person removed while the site takes the notice.
    server.route(u"/_fb"_s, 200, R"({"ok":true})");
    // Opening the sheet again clears the earlier result, so the next wait is for this removal.
    openSheet(commentBy(u"zz99"_s));
    click(u"remove-person-here"_s);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(said(), state->t(u"app.removed_person_here"_s));
    // Removing a person also posts a notice, which names the who value.
    EXPECT_TRUE(feedbackPosts().last().contains(u"BLOCKED AUTHOR who zz99"_s));
}

} // namespace
