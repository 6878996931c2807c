/*
 * Drives the copy-format check boxes with real mouse clicks and checks the contract between the
 * widget and its owner. A click reports a whole QuoteOptions through the callback but leaves the
 * boxes as they were; the owner has to hand the accepted value back through setOptions before the
 * display follows.
 */
#include "ui/settings/CopyFormatSwitches.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace qf;

TEST(CopyFormatSwitches, RowsAreKeyedAndReportChangesWithoutKeepingThem)
{
    QList<QuoteOptions> changes;
    // The callback just appends, like an owner that has not accepted the change yet. The
    // translator prefixes its key, so a "T:" label proves the text came through it.
    CopyFormatSwitches switches([](const QString& key) { return QStringLiteral("T:") + key; }, QuoteOptions(),
                                [&](const QuoteOptions& o) { changes.append(o); }, false, QStringLiteral("set-fmt"));
    switches.resize(400, 300);
    switches.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&switches));

    for (const char* id : {"numbers", "skip-first", "ref-first", "brackets", "rich", "quoted", "together"})
        ASSERT_NE(switches.findChild<QCheckBox*>(QStringLiteral("set-fmt-") + QLatin1String(id)), nullptr) << id;
    auto* numbers = switches.findChild<QCheckBox*>(QStringLiteral("set-fmt-numbers"));
    auto* skipFirst = switches.findChild<QCheckBox*>(QStringLiteral("set-fmt-skip-first"));
    auto* rich = switches.findChild<QCheckBox*>(QStringLiteral("set-fmt-rich"));
    auto* together = switches.findChild<QCheckBox*>(QStringLiteral("set-fmt-together"));
    EXPECT_EQ(rich->text(), QStringLiteral("T:app.fmt_rich"));
    EXPECT_TRUE(numbers->isChecked());
    EXPECT_TRUE(skipFirst->isVisible());
    EXPECT_FALSE(together->isVisible()) << "together only when several languages are shown";

    // A check box need not react across its whole width, so the click goes near the left edge,
    // where the indicator is.
    QTest::mouseClick(rich, Qt::LeftButton, {}, QPoint(8, rich->height() / 2));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes.last().rich);
    EXPECT_FALSE(rich->isChecked()) << "the element changes nothing itself";

    QuoteOptions skipOn;
    skipOn.skipFirst = true;
    switches.setOptions(skipOn);
    QTest::mouseClick(numbers, Qt::LeftButton, {}, QPoint(8, numbers->height() / 2));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.last().numbers);
    // Numbers is on by default, so the click reported it off; handing that report back is what
    // hides skip-first.
    switches.setOptions(changes.last());
    EXPECT_FALSE(skipFirst->isVisible()) << "skip-first goes while numbers are off";
    EXPECT_TRUE(switches.options().skipFirst) << "and keeps its value for later";
}
