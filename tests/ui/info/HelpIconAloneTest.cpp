// The help button built from its parts, without the program: it follows the help icons switch of
// the settings it is given and opens its topic through its openers.

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/user/SettingsTable.h"
#include "ui/info/HelpIcon.h"
#include "ui/notes/NoteSourcesAlone.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

TEST(HelpIconAlone, FollowsTheSwitchAndOpensItsTopicThroughItsOpeners)
{
    test::NoteSourcesAlone parts;
    QWidget bar;
    QToolButton* words = helpIcon(&bar, parts.texts, parts.fields, *parts.settings, parts.openers, u"words"_s);
    bar.show();
    EXPECT_EQ(words->toolTip(), u"Help"_s);
    parts.settings->setSwitch(Setting::HelpIcons, false);
    EXPECT_FALSE(words->isVisibleTo(&bar));
    parts.settings->setSwitch(Setting::HelpIcons, true);
    ASSERT_TRUE(words->isVisibleTo(&bar));

    QTest::mouseClick(words, Qt::LeftButton);
    EXPECT_EQ(parts.openers.calls(), QStringList{u"help words"_s});
}

} // namespace
} // namespace qf
