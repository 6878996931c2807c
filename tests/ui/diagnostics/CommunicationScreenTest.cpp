// The communication page's request log: each request's sentence and technical line, newest first
// on the page and oldest first when copied, a new request on top, a picked row copied, Clear.

#include "ui/diagnostics/CommunicationScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "main/pages/StateOpeners.h"
#include "platform/net/RequestList.h"
#include "state/AppStateFixture.h"
#include "support/EventDrain.h"
#include "ui/diagnostics/RequestLogList.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Runs the page over a started state. The request list is one object for the whole process, so it
// is emptied before and after each test to keep lines from leaking between tests.
class CommunicationTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
        start(false);
        // Comes after start(), so that anything logged while starting is gone and the row counts
        // below are exact.
        RequestList::instance().resetForTests();
    }
    void TearDown() override
    {
        // The page goes first, while the list and the state it was built over are still in place.
        page.reset();
        RequestList::instance().resetForTests();
        AppStateWiring::TearDown();
    }

    std::unique_ptr<CommunicationScreen> page;
};

TEST_F(CommunicationTest, TheLogSaysEachRequestNewestFirstAndCopiesOldestFirst)
{
    RequestList& list = RequestList::instance();
    const QString data = u"https://data.example.org"_s;
    // The requests are logged oldest first. sent() returns what answered() needs to find its line
    // again; the refused request below never left the device, so it has no such pair.
    list.answered(list.sent(u"GET"_s, data + u"/app/version.json"_s), 200, 120);
    list.refused(u"GET"_s, data + u"/appdata/v1/manifest.json"_s);
    list.answered(list.sent(u"GET"_s, data + u"/appdata/v1/lang_de.sqlite.gz"_s), 404, std::nullopt);
    list.answered(list.sent(u"POST"_s, data + u"/_fb"_s), 400, std::nullopt);

    page = std::make_unique<CommunicationScreen>(m_state->notes(), m_state->settings(), m_state->fields(), *m_state,
                                                 StateOpeners::of(*m_state));
    page->resize(480, 800);
    page->show();
    auto* log = page->findChild<RequestLogList*>(u"req-lines"_s);
    ASSERT_TRUE(log);
    // Taken before the fifth request, as a copy, so its indexes hold to the end of the test. It
    // runs oldest first while the rows run newest first: row 0 is lines[3], row 3 is lines[0].
    const QList<RequestLine> lines = list.lines();
    const QStringList sentences{u"Sent a message or a report to us."_s, u"Downloaded lang_de.sqlite."_s,
                                u"Not sent: Offline is on, or the device has no connection."_s,
                                u"Asked whether a newer app is ready."_s};
    ASSERT_EQ(log->rows().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log->rows()[i].sentence, sentences[i]);
        EXPECT_EQ(log->rows()[i].tech, requestTechLine(lines[3 - i]));
    }
    EXPECT_FALSE(page->findChild<QLabel*>(u"req-empty"_s)->isVisibleTo(page.get()));

    QTest::mouseClick(page->findChild<QToolButton*>(u"req-copy"_s), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    // Entries in the copied text are parted by a blank line, and the last one has nothing after
    // it.
    EXPECT_TRUE(copied.startsWith(u"Asked whether a newer app is ready.\n"_s + requestTechLine(lines[0]) + u"\n\n"_s))
        << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(u"Sent a message or a report to us.\n"_s + requestTechLine(lines[3])));

    // A picked row copies alone and stays picked when a new request comes on top.
    test::drainEvents();
    // Walks down pixel by pixel to the top edge of row 1, since row heights depend on the font.
    // The bound on the height ends the loop if that row is missing. The click then lands two
    // pixels inside.
    int second = 0;
    while (second < log->height() && log->rowAt(QPoint(4, second)) != 1)
        ++second;
    QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(4, second + 2));
    ASSERT_EQ(log->picked(), 1);
    // Sending is enough to make a row; no answer is needed.
    list.sent(u"GET"_s, data + u"/app/whats_new.json"_s);
    ASSERT_EQ(log->rows().size(), 5);
    EXPECT_EQ(log->rows()[0].sentence, u"Fetched a file of the app: whats_new.json."_s);
    // The new row pushed the picked one from 1 to 2. The pick follows the request and not the
    // position, so Ctrl+C still copies lines[2].
    EXPECT_EQ(log->picked(), 2);
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Downloaded lang_de.sqlite.\n"_s + requestTechLine(lines[2]));

    QTest::mouseClick(page->findChild<QToolButton*>(u"req-clear"_s), Qt::LeftButton);
    EXPECT_TRUE(log->rows().isEmpty());
    EXPECT_TRUE(page->findChild<QLabel*>(u"req-empty"_s)->isVisibleTo(page.get()));
    EXPECT_FALSE(page->findChild<QToolButton*>(u"req-copy"_s)->isEnabled());
    EXPECT_FALSE(page->findChild<QToolButton*>(u"req-clear"_s)->isEnabled());
}

} // namespace
} // namespace qf
