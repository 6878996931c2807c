#include <QFontMetrics>

#include <gtest/gtest.h>

#include "ui/shell/NavBars.h"
#include "ui/shell/NavButton.h"
#include "ui/shell/ShellTabs.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// With large text the side rail widens so that no label is cut short, and narrows back after.
TEST(NavStrip, TheRailWidensForLabelsThatNeedIt)
{
    NavStrip rail(railDestinations(), true, u"rail-"_s);
    QStringList labels;
    for (qsizetype i = 0; i < railDestinations().size(); ++i)
        labels << (i == 3 ? u"Languages"_s : u"Read"_s);
    rail.setLabels(labels);
    const int usual = rail.width();

    QFont large = rail.font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    rail.setFont(large);
    QFont bold = large;
    bold.setWeight(QFont::DemiBold);
    EXPECT_GE(rail.width(), QFontMetrics(bold).horizontalAdvance(u"Languages"_s));

    large.setPointSizeF(large.pointSizeF() / 1.6);
    rail.setFont(large);
    EXPECT_EQ(rail.width(), usual);
}

} // namespace
} // namespace qf
