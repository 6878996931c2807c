// The update check against the local test server, its dialog, and the newer-build banner.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppStateFixture.h"
#include "state/chores/Chores.h"
#include "state/settings/Settings.h"
#include "support/EventDrain.h"
#include "support/FakeLinkOpener.h"
#include "ui/shell/Messenger.h"
#include "ui/update/NewerAppBanner.h"
#include "ui/update/UpdateCheck.h"
#include "ui/update/UpdateDialog.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// A build one minute after this one, and one before it.
QString laterBuild(int minutes = 1)
{
    // Qt does the sum on a real time, so the carry is right: a stamp ending in 2359 gives one
    // ending in 0000 on the next day. A negative number of minutes would give an earlier build.
    const QDateTime stamp = QDateTime::fromString(versionLine(), u"yyyyMMddHHmm"_s);
    return stamp.addSecs(60 * minutes).toString(u"yyyyMMddHHmm"_s);
}

// The fixture adds a shown window to the wired program state. checkForUpdate() is given that
// window and its dialog is found among the window's children, so the tests wait for the dialog to
// appear there, read its labels and press its buttons. The local server's route decides what the
// check hears.
class UpdateCheckTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        // A fatal failure inside a called function ends only that function. This wrapper ends
        // SetUp too, so the program is not started without its packs.
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
        start(false);
        host = std::make_unique<QWidget>();
        // The banner tests add their banner to this layout, which gives it its width when the
        // window is resized.
        new QVBoxLayout(host.get());
        messenger = new Messenger(host.get());
        host->resize(800, 600);
        host->show();
        // Done last, so requests made while the program started are not counted as those of a
        // check.
        RequestList::instance().resetForTests();
    }
    void TearDown() override
    {
        // The window goes first, because the dialog and the banner in it work on m_state, which
        // the base class takes down. The messenger pointer is not to be used after this.
        host.reset();
        AppStateWiring::TearDown();
    }

    // Runs the check and gives its dialog once shown.
    UpdateDialog* check(int withinMs = 8000)
    {
        // The wait of 12000 ms is longer than the default limit of 8000 ms, so a check that runs
        // to its full limit still has time to show its dialog. When none appears the result is
        // null, and the callers assert on it.
        checkForUpdate(host.get(), *m_state, server.baseUrl(), withinMs);
        UpdateDialog* dialog = nullptr;
        EXPECT_TRUE(waitFor([&] { return (dialog = host->findChild<UpdateDialog*>(u"update-dialog"_s)); }, 12000));
        return dialog;
    }
    QString message(UpdateDialog* dialog) { return dialog->findChild<QLabel*>(u"update-message"_s)->text(); }

    std::unique_ptr<QWidget> host;
    Messenger* messenger = nullptr;
};

// Only a build later than this one offers a download. A file without a build and a missing file
// both give the same words as a failed connection.
TEST_F(UpdateCheckTest, TheVersionFileDecidesTheAnswer)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        QString message;
        bool getIt;
    };
    const Case cases[] = {
        {"the same build", 200, "{\"build\":\"" + versionLine().toUtf8() + "\"}", u"You have the latest version."_s,
         false},
        {"a newer build", 200, "{\"build\":\"" + laterBuild().toUtf8() + "\"}",
         u"A newer version is available, built "_s + stampDay(laterBuild()) + u'.', true},
        {"no build", 200, "{\"other\":1}", u"Could not check. Try again when there is a connection."_s, false},
        {"not found", 404, "", u"Could not check. Try again when there is a connection."_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the answer at the same address before the check asks for it.
        server.route(u"/app/version.json"_s, c.status, c.body);
        UpdateDialog* dialog = check();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(message(dialog), c.message);
        // The button and the address belong to the offer alone, so they must be absent in the
        // other cases and not merely hidden.
        EXPECT_EQ(dialog->findChild<QPushButton*>(u"update-get"_s) != nullptr, c.getIt);
        EXPECT_EQ(dialog->findChild<QLabel*>(u"update-address"_s) != nullptr, c.getIt);
        if (c.getIt) {
            EXPECT_EQ(dialog->findChild<QLabel*>(u"update-address"_s)->text(),
                      server.baseUrl() + u"/app/download.html"_s);
        }
        dialog->findChild<QPushButton*>(u"update-got-it"_s)->click();
        // The old dialog must be gone before the next case, or check() would find it by name at
        // once and read the previous answer.
        ASSERT_TRUE(waitFor([&] { return !host->findChild<UpdateDialog*>(u"update-dialog"_s); }));
    }
}

TEST_F(UpdateCheckTest, ALateAnswerAndOfflineSayWhyAndOfflineSendsNothing)
{
    test::LocalHttpServer::Reply slow;
    slow.body = "{\"build\":\"" + laterBuild().toUtf8() + "\"}";
    // The answer takes 1500 ms and the check waits for only 300 ms. The body names a newer build,
    // so the failure message can come only from the answer being late.
    slow.delayMs = 1500;
    server.route(u"/app/version.json"_s, slow);
    UpdateDialog* late = check(300);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(message(late), u"Could not check. Try again when there is a connection."_s);
    late->reject();
    ASSERT_TRUE(waitFor([&] { return !host->findChild<UpdateDialog*>(u"update-dialog"_s); }));

    NetGate::instance().setOffline(true);
    // The late check above left its own lines in the list. They are cleared so that the count
    // below belongs to the offline check.
    RequestList::instance().resetForTests();
    UpdateDialog* offline = check();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(message(offline), u"The Offline setting is on, so nothing is downloaded or sent."_s);
    const QList<RequestLine> lines = RequestList::instance().lines();
    // The refused request is still listed, as one line marked refused, so the reader can see that
    // it was held back.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].refused);
}

TEST_F(UpdateCheckTest, GetItOpensThePageOrCopiesTheAddressAndSaysSo)
{
    server.route(u"/app/version.json"_s, 200, "{\"build\":\"" + laterBuild().toUtf8() + "\"}");
    // This stands in for the system's link opener before the button is pressed, so no browser
    // starts and the address can be read back.
    test::FakeLinkOpener opener;
    UpdateDialog* dialog = check();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(u"update-get"_s)->click();
    EXPECT_EQ(opener.opened(), QStringList{server.baseUrl() + u"/app/download.html"_s});
    EXPECT_TRUE(waitFor([&] { return !host->findChild<UpdateDialog*>(u"update-dialog"_s); }));

    // The opener fails: the address goes to the clipboard and the reader is told.
    opener.answer(test::FakeLinkOpener::Answer::Refused);
    // A known text is put there first, so the check below proves that the click replaced it.
    QApplication::clipboard()->setText(u"before"_s);
    dialog = check();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(u"update-get"_s)->click();
    EXPECT_EQ(QApplication::clipboard()->text(), server.baseUrl() + u"/app/download.html"_s);
    // The clipboard is read right after the click, but the message is waited for, since it may
    // appear on a later turn.
    EXPECT_TRUE(waitFor([&] { return messenger->text() == m_state->t(u"app.update_address_copied"_s); }));
}

TEST_F(UpdateCheckTest, WithoutADataSiteNothingIsAsked)
{
    checkForUpdate(host.get(), *m_state, QString());
    UpdateDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = host->findChild<UpdateDialog*>(u"update-dialog"_s)); }));
    EXPECT_EQ(message(dialog), u"No data site is set"_s);
    // The answer must come without touching the network, so the server may not have seen a single
    // request.
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(UpdateCheckTest, TheBannerShowsForANewerBuildUntilDismissed)
{
    auto* body = new QLabel(u"page"_s);
    auto* banner =
        new NewerAppBanner(m_state->chores(), m_state->settings(), m_state->reading(), *m_state, body, host.get());
    host->layout()->addWidget(banner);
    test::drainEvents(); // a widget added to a shown window shows on the next turn
    // The strip is looked up again at each check, so the test keeps no pointer to one that the
    // banner might replace.
    auto strip = [&] { return banner->findChild<QWidget*>(u"newer-app-banner"_s); };
    EXPECT_FALSE(strip()->isVisibleTo(host.get())) << "no latest build known";

    m_state->chores().noteLatestApp(versionLine(), u"https://x.org/d"_s);
    EXPECT_FALSE(strip()->isVisibleTo(host.get())) << "the latest build is this one";

    // The steps build on each other: an equal build shows nothing, a build one minute later shows
    // the strip, closing it stores that build as hidden, and a build two minutes later shows it
    // again.
    m_state->chores().noteLatestApp(laterBuild(), u"https://x.org/d"_s);
    ASSERT_TRUE(strip()->isVisibleTo(host.get()));
    banner->findChild<QPushButton*>(u"newer-app-close"_s)->click();
    EXPECT_FALSE(strip()->isVisibleTo(host.get()));
    EXPECT_EQ(m_state->settings().setting(u"update_banner_hidden"_s), laterBuild());

    m_state->chores().noteLatestApp(laterBuild(2), u"https://x.org/d"_s);
    ASSERT_TRUE(strip()->isVisibleTo(host.get())) << "a later build shows it again";
    // The setting must be on beforehand, or finding it off after the click would prove nothing.
    ASSERT_TRUE(m_state->checkOnStart());
    banner->findChild<QPushButton*>(u"newer-app-never"_s)->click();
    EXPECT_FALSE(strip()->isVisibleTo(host.get()));
    EXPECT_FALSE(m_state->checkOnStart()) << "never turns the daily check off";
    EXPECT_TRUE(messenger->text().startsWith(u"Turned off."_s));
}

// In a narrow window with large text the three buttons go under the words rather than squeezing
// them into a column of single words; in a wide one they stand beside them.
TEST_F(UpdateCheckTest, TheBannerButtonsGoUnderTheWordsWhenNarrow)
{
    auto* banner = new NewerAppBanner(m_state->chores(), m_state->settings(), m_state->reading(), *m_state,
                                      new QLabel(u"page"_s), host.get());
    host->layout()->addWidget(banner);
    // The newer build is noted before the sizes are measured, so the strip is showing and takes
    // part in the layout.
    m_state->chores().noteLatestApp(laterBuild(), u"https://x.org/d"_s);
    auto* words = banner->findChild<QWidget*>(u"newer-app-words"_s);
    auto* actions = banner->findChild<QWidget*>(u"newer-app-actions"_s);
    ASSERT_TRUE(words && actions);

    QFont large = host->font();
    // The size is taken from the present font, so the test scales with the platform: 10 points
    // become 14.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    host->setFont(large);
    host->resize(480, 600);
    test::drainEvents();
    // Qt's bottom() is the last row inside the widget. Words at top 8 with height 40 end at 47, so
    // buttons starting at 48 pass. The comparison needs both widgets to have the same parent,
    // because geometry is measured from the parent.
    EXPECT_GE(actions->geometry().top(), words->geometry().bottom()) << "under the words";
    EXPECT_LE(actions->geometry().right(), banner->width());

    // The font stays large, so the width alone must bring the buttons back beside the words.
    host->resize(1280, 600);
    test::drainEvents();
    // Two checks are needed: the buttons start above the lower edge of the words, and they lie
    // wholly to the right, so the two share a row without overlapping.
    EXPECT_LT(actions->geometry().top(), words->geometry().bottom()) << "beside the words";
    EXPECT_GE(actions->geometry().left(), words->geometry().right());
}

} // namespace
} // namespace qf
