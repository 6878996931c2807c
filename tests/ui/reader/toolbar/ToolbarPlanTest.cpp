// The reader toolbar's fitting without widgets: the narrow planner, the bookmark button's width,
// and which tools stand in the narrow and wide bars or go to the overflow menu.

#include "ui/reader/toolbar/ToolbarPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Text widths are given to the planners as plain numbers, so the results do not hang on a font or
// a screen.
constexpr double kNumbers = 100;
constexpr double kBookBox = 150;

TEST(ToolbarPlan, NarrowBarKeepsOneButtonForTheMenuWhenToolsDoNotFit)
{
    // In an expected plan the flag says whether the menu is needed and the number says how many
    // tools stay in the bar. At 506 five buttons fit exactly; at 500 only four do, and one of them
    // is the menu, so three tools remain. Too little room asks for the menu even with no tools at
    // all.
    struct Case
    {
        const char* name;
        int fixed, tools;
        double width;
        NarrowBarPlan expected;
    } cases[] = {
        {"all fit", 3, 5, 600, {false, 5}},
        {"fits exactly", 3, 5, 506, {false, 5}},
        {"three beside the menu", 3, 5, 500, {true, 3}},
        {"none beside the menu", 3, 5, 400, {true, 0}},
        {"no tools and no room", 3, 0, 100, {true, 0}},
        {"wide button", 5, 7, 656, {true, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five fixed buttons go with the wide button size, three with the narrow one; only the
        // last case uses the wide size.
        const double button = c.fixed == 5 ? kWideToolButton : kNarrowToolButton;
        EXPECT_EQ(planNarrowBar(c.fixed, c.tools, c.width, button, kNumbers, kBookBox), c.expected);
    }
}

TEST(ToolbarPlan, BookmarkButtonNarrowsOnlyWhenNothingFitsBesideALongBookName)
{
    // The button stays at 32 as long as it can and drops to 28 only in the last case. From 400 to
    // 350 the bar loses 50, but the button gives back 4, so the second figure falls from 172 to
    // 126, not to 122.
    struct Case
    {
        const char* name;
        double width;
        AnchorPlan expected;
    } cases[] = {
        {"tools fit", 600, {32, 244}},
        {"menu only, room left", 400, {32, 172}},
        {"menu only, no room", 350, {28, 126}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planNarrowAnchor(5, c.width, kNumbers, kBookBox), c.expected);
    }
}

TEST(ToolbarPlan, ToolsFollowTheWindowAndTheSwitches)
{
    EXPECT_EQ(readerToolIds({true, false, false, false, false}),
              (QStringList{u"langs"_s, u"original"_s, u"spot"_s, u"link"_s, u"notes"_s, u"reading"_s}));
    // The side rail beside a narrow reader brings search and history into the bar.
    EXPECT_EQ(readerToolIds({true, true, false, true, true}),
              (QStringList{u"search"_s, u"langs"_s, u"original"_s, u"spot"_s, u"link"_s, u"notes"_s, u"note"_s,
                           u"help"_s, u"reading"_s, u"history"_s}));
    // The wide window leaves search out of the tool list even with every other switch on.
    EXPECT_FALSE(readerToolIds({false, true, true, true, true}).contains(u"search"_s));
    EXPECT_TRUE(readerToolIds({false, true, true, false, false}).contains(u"kjv-listen"_s));
}

TEST(ToolbarPlan, NarrowBarPutsCoreToolsFirstAndOptionalOnesInTheMenu)
{
    const QStringList tools = readerToolIds({true, false, false, false, true}); // help on
    // Seven tools are shared out in each case, so bar and menu together must hold seven. At 590
    // six fit, and help goes to the menu although it stands before reading in the list: the
    // overflow is not simply the list's tail.
    struct Case
    {
        const char* name;
        double width;
        QStringList bar, menu;
        double anchor;
    } cases[] = {
        {"one tool beside the menu",
         420,
         {u"langs"_s},
         {u"original"_s, u"spot"_s, u"link"_s, u"notes"_s, u"help"_s, u"reading"_s},
         32},
        {"core fits, one gives way to the menu",
         540,
         {u"langs"_s, u"original"_s, u"spot"_s, u"link"_s},
         {u"notes"_s, u"help"_s, u"reading"_s},
         32},
        {"roomy: reading joins the bar",
         590,
         {u"langs"_s, u"original"_s, u"spot"_s, u"link"_s, u"notes"_s, u"reading"_s},
         {u"help"_s},
         32},
        {"nothing fits beside a long name",
         360,
         {},
         {u"langs"_s, u"original"_s, u"spot"_s, u"link"_s, u"notes"_s, u"help"_s, u"reading"_s},
         28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolbarFit fit = fitNarrowToolbar(tools, {c.width, 0, kNumbers, kBookBox});
        EXPECT_EQ(fit.bar, c.bar);
        EXPECT_EQ(fit.menu, c.menu);
        EXPECT_EQ(fit.anchorWidth, c.anchor);
    }
}

TEST(ToolbarPlan, WideBarEndsWithLanguagesAndOffersHelpOnlyWhenItOverflows)
{
    const QStringList tools = readerToolIds({false, true, false, true, true});
    const ToolbarFit roomy = fitWideToolbar(tools, {1280, 0, kNumbers, kBookBox});
    EXPECT_EQ(roomy.bar,
              (QStringList{u"original"_s, u"spot"_s, u"link"_s, u"notes"_s, u"note"_s, u"reading"_s, u"langs"_s}));
    EXPECT_TRUE(roomy.menu.isEmpty());

    // The seven tools of the roomy bar become eight entries here, because help joins the menu once
    // there is one. Languages keeps its place at the end of the bar while notes, note and reading
    // give way.
    const ToolbarFit tight = fitWideToolbar(tools, {700, 0, kNumbers, kBookBox});
    EXPECT_EQ(tight.bar, (QStringList{u"original"_s, u"spot"_s, u"link"_s, u"langs"_s}));
    EXPECT_EQ(tight.menu, (QStringList{u"notes"_s, u"note"_s, u"reading"_s, u"help"_s}));
    for (const QString& id : tight.menu)
        EXPECT_EQ(tight.menu.count(id) + tight.bar.count(id), 1) << id.toStdString();
}

} // namespace
} // namespace qf
