/*
 * Checks the page that shows a tester the problem report before it is shared. Each test changes
 * something on the page and then parses the report's text again, so it sees what would be handed
 * over. The problem record is installed before the state starts and removed after it has gone. The
 * page and the messenger live inside a host widget, which is also where dialogs are looked for.
 */
#include "ui/diagnostics/TesterReportsScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "main/pages/diagnostics/ProblemReportSources.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "state/AppStateFixture.h"
#include "state/settings/Settings.h"
#include "support/EventDrain.h"
#include "ui/shell/Messenger.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class TesterReportsTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        // Two fixed answers, "en" and "settings", stand in for what a running app would supply.
        installProblemRecord([]() -> std::optional<QString> { return u"en"_s; },
                             []() -> std::optional<QString> { return u"settings"_s; });
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
        start(false);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        // The host is the parent of both the page and the messenger, so these raw pointers are
        // valid until host.reset().
        page = new TesterReportsScreen(reportSources(*m_state), m_state->settings(), *m_state, host.get());
        layout->addWidget(page);
        messenger = new Messenger(host.get());
        host->resize(800, 800);
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        AppStateWiring::TearDown();
        uninstallProblemRecord();
    }
    // Parses the text afresh on each call, so two calls around a click can differ. Text that is
    // not JSON gives a default value.
    Json report() const { return parseJson(page->reportText().toUtf8()).value_or(Json()); }
    template <class T> T* find(const QString& key) { return host->findChild<T*>(key); }

    std::unique_ptr<QWidget> host;
    TesterReportsScreen* page = nullptr;
    Messenger* messenger = nullptr;
};

TEST_F(TesterReportsTest, TheHistoryBoxAndTheSpanRemakeTheReport)
{
    EXPECT_EQ(report()["covers"]["reading_history"], false);
    EXPECT_FALSE(report().contains("history"));
    EXPECT_EQ(find<QPlainTextEdit>(u"report-json"_s)->toPlainText(), page->reportText());

    find<QCheckBox>(u"report-history"_s)->click();
    EXPECT_EQ(report()["covers"]["reading_history"], true);
    EXPECT_TRUE(report().contains("history"));

    auto* range = find<QComboBox>(u"diag-range"_s);
    const int all = range->findData(u"all"_s);
    // findData() answers -1 when no entry carries the value, and setCurrentIndex(-1) would quietly
    // clear the box.
    ASSERT_GE(all, 0);
    range->setCurrentIndex(all);
    // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so the
    // test has to send it.
    Q_EMIT range->activated(all);
    EXPECT_EQ(report()["covers"]["days"], "all");
    EXPECT_EQ(report()["covers"]["reading_history"], true) << "the span change keeps the box";
    EXPECT_EQ(m_state->settings().setting(u"problem_report_days"_s), u"all"_s);
}

// In a narrow window with large text every line wraps inside the page: nothing pushes it wider
// than the window (a tick box's long text once did, and cut the lines at the right edge).
TEST_F(TesterReportsTest, ThePageFitsANarrowWindowWithLargeText)
{
    QFont large = host->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    host->setFont(large);
    host->resize(480, 800);
    // The new font and size reach the layout through events, so they must run before anything is
    // measured.
    test::drainEvents();
    auto* list = find<QScrollArea>(u"tester-reports-list"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->widget()->width(), list->viewport()->width());
    // A maximum of 0 means there is nothing to scroll to sideways.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TesterReportsTest, DeleteEmptiesTheErrorsAfterAskingAndCopyCopiesTheReport)
{
    // A click toggles the box, so it is clicked only when the record is off; otherwise this would
    // switch it off and the next check would fail.
    if (!m_state->problemRecordOn())
        find<QCheckBox>(u"problem-record"_s)->click();
    ASSERT_TRUE(m_state->problemRecordOn());
    ASSERT_NE(installedProblemRecord(), nullptr);
    installedProblemRecord()->report(u"data"_s, u"boom"_s, std::nullopt, u"search"_s);
    find<QCheckBox>(u"report-history"_s)->click(); // any change on the page remakes the report
    ASSERT_EQ(report()["errors"].size(), 1u);

    find<QPushButton>(u"problem-delete"_s)->click();
    // The dialog may open after the click has returned, so it is waited for. find() gives null
    // until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QMessageBox>(u"problem-delete-dialog"_s) != nullptr; }, 5000));
    find<QPushButton>(u"problem-delete-no"_s)->click();
    test::drainEvents();
    EXPECT_EQ(report()["errors"].size(), 1u) << "Cancel changes nothing";

    find<QPushButton>(u"problem-delete"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QPushButton>(u"problem-delete-yes"_s) != nullptr; }, 5000));
    find<QPushButton>(u"problem-delete-yes"_s)->click();
    // The deletion and the remade report may follow the click later, so the report is parsed again
    // until its errors are empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return report()["errors"].empty(); }, 5000));

    find<QPushButton>(u"diag-share"_s)->click();
    EXPECT_EQ(QApplication::clipboard()->text(), page->reportText()) << "sharing copies on this desktop";
    EXPECT_EQ(messenger->text(), u"Copied"_s);
}

// Nothing here ended badly before the start, so the row is hidden and the report leaves the key
// out altogether instead of giving it an empty value.
TEST_F(TesterReportsTest, NoLastStopRowAfterANormalEnd)
{
    EXPECT_FALSE(find<QWidget>(u"last-stop"_s)->isVisibleTo(host.get()));
    EXPECT_FALSE(report().contains("last_unexpected_stop"));
}

} // namespace
} // namespace qf
