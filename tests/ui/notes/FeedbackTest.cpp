/*
 * Drives the feedback sheet inside the running program against a local server: what is sent, what
 * is kept and what the reader is told. A test sets the server's answer, mounts the page, opens a
 * sheet with openAbout(), types, and then sends, cancels or presses Esc. Results are read from the
 * message shown, the posts the server received and the count of the send queue. Sending and
 * closing finish later, so the tests wait for a message or for the text field to vanish before
 * they check further.
 */
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "NotesFixture.h"
#include "community/Community.h"
#include "community/SendQueue.h"
#include "data/user/SettingsTable.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/notes/NoteOpeners.h"
#include "platform/Json.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/FeedbackButton.h"
#include "ui/notes/FeedbackSheet.h"
#include "ui/shell/Messenger.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class Feedback : public NotesFixture
{
protected:
    // Returns once the text field is on screen, so that a test can type straight away.
    void openAbout(const QString& pageKey)
    {
        openFeedback(context, *state, pageKey);
        ASSERT_TRUE(waitUntil([&] { return shown(u"note-text"_s); }));
    }
    // Looked up anew on every call, because a pointer kept from an earlier sheet would be stale
    // after the sheet is opened again.
    CappedTextEdit* text() { return find<CappedTextEdit>(u"note-text"_s); }
};

TEST_F(Feedback, ANewReaderSendsANoteAboutJohnThreeWithTheBuildStamp)
{
    server.route(u"/_fb"_s, 200, R"({"ok":true})");
    // The reading place has to be set first, since the page key passed to openAbout() is taken
    // from it.
    state->reading().open(43, 3);
    mount();
    openAbout(state->reading().locationCode());
    EXPECT_EQ(find<QLabel>(u"note-about"_s)->text(), u"About: John 3"_s);
    EXPECT_TRUE(find<QPushButton>(u"note-kind-wrong"_s)->isChecked());
    // The kinds exclude each other: choosing this one must release "wrong", which a new sheet
    // starts with.
    click(u"note-kind-page_idea"_s);
    EXPECT_FALSE(find<QPushButton>(u"note-kind-wrong"_s)->isChecked());
    // The spaces at both ends are dropped on sending, while the one after "idea" ends up inside
    // the text and stays. The tags are sent as typed characters.
    QTest::keyClicks(text(), u"  A <b>bold</b> idea "_s);
    text()->insertPlainText(u"\u05E9\u05DC\u05D5\u05DD  "_s); // typed through an input method
    click(u"note-send"_s);
    ASSERT_TRUE(waitUntil([&] { return said() == u"Sent. Thank you."_s; }));
    EXPECT_FALSE(shown(u"note-text"_s));
    ASSERT_EQ(feedbackPosts().size(), 1);
    const Json body = parseJson(feedbackPosts().first()).value();
    EXPECT_EQ(jsonString(body, "msg"), u"APP NOTE [page_idea] A <b>bold</b> idea \u05E9\u05DC\u05D5\u05DD"_s);
    // The page key goes out with a slash in front of it.
    EXPECT_EQ(jsonString(body, "page"), u"/"_s + state->reading().locationCode());
    EXPECT_EQ(jsonString(body, "lang"), u"en"_s);
    EXPECT_EQ(jsonString(body, "ver"), SessionLog::builtStamp());
    EXPECT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 0);
}

TEST_F(Feedback, SpacesOnlyDoNothingAndTheTextStopsAtItsCap)
{
    mount();
    openAbout(u"screen:history"_s);
    QTest::keyClicks(text(), u"   "_s);
    click(u"note-send"_s);
    // Gives a request that should not exist the chance to start, so that the count of 0 below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown(u"note-text"_s));
    EXPECT_TRUE(find<QPushButton>(u"note-send"_s)->isEnabled());
    EXPECT_EQ(server.totalRequests(), 0);

    // One place is left below the cap of 2000: 1999 letters are there, "b" makes it 2000, and "c"
    // and "d" are dropped.
    text()->setPlainText(QString(kFeedbackCap - 1, u'a'));
    text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(text(), u"bcd"_s);
    EXPECT_EQ(text()->text(), QString(kFeedbackCap - 1, u'a') + u"b"_s);
    EXPECT_EQ(find<QLabel>(u"note-text-counter"_s)->text(), u"2000/2000"_s);
    // A paste in the middle is cut where it went in; the text around it stays.
    text()->setPlainText(QString(kFeedbackCap - 2, u'a') + u"yz"_s);
    // The text is already full with 1998 letters and "yz", so nothing of "XYZ" fits at position 3.
    // Cutting at the end instead would have lost "yz".
    QTextCursor at = text()->textCursor();
    at.setPosition(3);
    text()->setTextCursor(at);
    text()->insertPlainText(u"XYZ"_s);
    EXPECT_EQ(text()->text().size(), kFeedbackCap);
    EXPECT_TRUE(text()->text().endsWith(u"yz"_s));
    // Enter makes a new line; Esc closes as "no".
    text()->clear();
    // Plain Enter must not send. Sending from the keyboard takes Ctrl with it, as a later test
    // shows.
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(text()->text(), u"\n"_s);
    QTest::keyClick(text(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !shown(u"note-text"_s); }));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(Feedback, PagesAreNamedByTheirKeys)
{
    state->reading().open(19, 23);
    struct Case
    {
        QString key;
        QString label;
    };
    // A key is mostly named by what follows its prefix. Screens are looked up in the texts, and an
    // unknown one shows its text key, here "app.no_such_screen".
    const Case cases[] = {
        {u"strongs:G25"_s, u"G25"_s},
        {u"topic:Love"_s, u"Love"_s},
        {u"search:in the beginning"_s, u"in the beginning"_s},
        {u"screen:history"_s, u"History"_s},
        {u"screen:no_such_screen"_s, u"app.no_such_screen"_s},
        // A location code is named after the reading place, not after the place it names.
        {u"qf:en/john/3/16"_s, u"Psalms 23"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(pageLabel(*state, state->reading(), c.key), c.label);
    }
}

TEST_F(Feedback, ACtrlEnterSendThatTheSiteTurnsDownSaysSoInOneSentence)
{
    // A 400 is a final no: the note is not put into the queue to be tried again. The site's own
    // reason is added to the message with a capital and a full stop.
    server.route(u"/_fb"_s, 400, R"({"ok":false,"err":"feedback notes are closed"})");
    mount();
    openAbout(u"strongs:G25"_s);
    QTest::keyClicks(text(), u"hello"_s);
    QTest::keyClick(text(), Qt::Key_Return, Qt::ControlModifier);
    // Waits for whatever message comes first, so that a wrong one shows up in the comparison
    // instead of as a timeout.
    ASSERT_TRUE(waitUntil([&] { return !said().isEmpty(); }));
    EXPECT_EQ(said(), u"Not sent: the website did not accept it. Feedback notes are closed."_s);
    EXPECT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 0);
}

TEST_F(Feedback, TextLeftByEscComesBackAndCancelOrASendDropsIt)
{
    server.route(u"/_fb"_s, 200, R"({"ok":true})");
    mount();
    openAbout(u"topic:Love"_s);
    QTest::keyClicks(text(), u"half a thought"_s);
    QTest::keyClick(text(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shown(u"note-text"_s); }));
    EXPECT_EQ(server.totalRequests(), 0);

    // Another page's sheet starts empty; the page's own sheet has the text back.
    openAbout(u"topic:Hope"_s);
    // Drafts are kept by page key, so what was left under Love must not turn up under Hope, and
    // cancelling Hope must not touch it.
    EXPECT_EQ(text()->text(), QString());
    click(u"note-cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return !shown(u"note-text"_s); }));
    openAbout(u"topic:Love"_s);
    EXPECT_EQ(text()->text(), u"half a thought"_s);

    // Cancel throws it away.
    click(u"note-cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return !shown(u"note-text"_s); }));
    openAbout(u"topic:Love"_s);
    EXPECT_EQ(text()->text(), QString());

    // So does a send.
    QTest::keyClicks(text(), u"a whole thought"_s);
    click(u"note-send"_s);
    // The draft may only go once the note has been taken, so the sheet is opened again after the
    // thanks have appeared.
    ASSERT_TRUE(waitUntil([&] { return said() == u"Sent. Thank you."_s; }));
    openAbout(u"topic:Love"_s);
    EXPECT_EQ(text()->text(), QString());
}

class FeedbackWithoutSite : public Feedback
{
protected:
    // Leaves the community without a site to send to. The local server is still watched, to show
    // that nothing reaches it.
    bool withSite() const override { return false; }
};

TEST_F(FeedbackWithoutSite, TheNoteWaitsAndTheMessageSaysWhy)
{
    ASSERT_FALSE(test::NotesAccess::community(state->notes())->hasSite());
    mount();
    openAbout(u"strongs:G25"_s);
    QTest::keyClicks(text(), u"hello"_s);
    click(u"note-send"_s);
    ASSERT_TRUE(waitUntil([&] { return !said().isEmpty(); }));
    // Only the start is compared, so the message may go on after these two sentences.
    EXPECT_TRUE(said().startsWith(u"No community site is set. Kept on this device."_s)) << said().toStdString();
    EXPECT_TRUE(shown(u"waiting-send-now"_s));
    EXPECT_EQ(test::NotesAccess::community(state->notes())->queue().waitingCount(), 1);
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(Feedback, ButtonsFollowFeedbackModeInPlace)
{
    mount();
    auto* bar = new QWidget(context);
    auto* row = new QHBoxLayout(bar);
    // The button is put into a bar of the test's own, so that its mode can change while the bar
    // stays as it is.
    FeedbackButton* button =
        noteIcon(bar, *state, state->fields(), state->settings(), StateOpeners::of(*state), u"topic:Love"_s);
    row->addWidget(button);
    bar->show();
    state->settings().setSwitch(Setting::FeedbackMode, false);
    EXPECT_FALSE(button->isVisible());
    // A hidden button must not claim extra width from the bar.
    EXPECT_EQ(noteIconExtra(button, *state, state->fields()), 0);
    state->settings().setSwitch(Setting::FeedbackMode, true);
    EXPECT_TRUE(button->isVisible());
    // The object name is "note-" plus the page key, and the click below finds the button by it.
    EXPECT_EQ(button->objectName(), u"note-topic:Love"_s);
    EXPECT_GE(button->width(), 48);
    click(u"note-topic:Love"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"note-text"_s); }));
    EXPECT_EQ(find<QLabel>(u"note-about"_s)->text(), u"About: Love"_s);
}

TEST(FeedbackButtonWidth, TheExtraWidthIsCappedAtBothEnds)
{
    // A size in pixels keeps the measured widths from depending on the screen's resolution.
    QFont font(u"Noto Sans"_s);
    font.setPixelSize(14);
    EXPECT_EQ(feedbackButtonExtra(u""_s, font), 0);
    QFont tiny = font;
    tiny.setPixelSize(8);
    // A single thin letter at 8 pixels needs no more than the button already has, so the result
    // stops at 0 and does not go negative.
    EXPECT_EQ(feedbackButtonExtra(u"i"_s, tiny), 0);
    // 200 wide letters are far beyond the upper limit, so the result is the limit itself, 114.
    EXPECT_EQ(feedbackButtonExtra(QString(200, u'W'), font), 114);
    // Only the range is checked here, as the exact width depends on the font the machine really
    // uses.
    const int middle = feedbackButtonExtra(u"Feedback"_s, font);
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 114);
}

} // namespace
