// Messages rise at the bottom of their page, clear of the bars that lie along it.

#include "ui/shell/Messenger.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/widgets/lists/SelectBar.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Lays a bar along the bottom of a page, the stretch above it taking up the rest, and compares it
// with a message shown before and after the bar is hidden.
TEST(Messenger, AMessageRisesAboveASelectBarAndReturnsToTheEdgeWithoutIt)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* bar = new SelectBar(
        u"list"_s, u"app.select_hint"_s, [](const QString& key, const TextArgs&) { return key; }, {}, &page);
    layout->addWidget(bar);
    auto* messenger = new Messenger(&page);
    page.resize(600, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    messenger->say(u"Copied"_s);
    ASSERT_TRUE(messenger->isVisible());
    EXPECT_LE(messenger->geometry().bottom(), bar->geometry().top()) << "the bar's buttons stay in reach";

    bar->hide();
    messenger->say(u"Copied again"_s);
    // A hidden widget keeps its last geometry, so the bar's old top still serves as the mark that
    // the message must now pass, without leaving the page.
    EXPECT_GT(messenger->geometry().bottom(), bar->geometry().top());
    EXPECT_LE(messenger->geometry().bottom(), page.height());
}

} // namespace
} // namespace qf
