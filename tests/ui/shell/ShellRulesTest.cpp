// The frame's pure rules: bar or rail by window size, the rail's destinations, text direction,
// shown times and the bar's label sizes.

#include <QFont>

#include <gtest/gtest.h>

#include "ui/shell/BarLabels.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/ShellTabs.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/text/TextDirection.h"
#include "ui/shell/text/ZhLabels.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Checks the frame's rules as plain functions, with no window: values go in, mostly from tables of
// named cases, and the answers are compared on both sides of each limit. The label tests use a
// made-up measure of text width, so their numbers do not depend on the fonts of the machine.
TEST(WindowRules, RailOrBarAndWideByWindowSize)
{
    struct Case
    {
        const char* name;
        QSizeF window;
        bool rail;
        bool wide;
    };
    // The rail needs 600 of width and a window wider than high, or 840 whatever the height; wide
    // begins at 1000. Sizes are fractions, and 999.9 must not be rounded up to 1000.
    const Case cases[] = {
        {"599 wide, wider than high", {599, 100}, false, false},
        {"600 wide and wider than high", {600, 599}, true, false},
        {"600 wide, higher than wide", {600, 700}, false, false},
        {"700 wide, higher than wide", {700, 900}, false, false},
        {"839 wide, higher than wide", {839, 900}, false, false},
        {"840 wide whatever the height", {840, 2000}, true, false},
        {"999.9 wide", {999.9, 800}, true, false},
        {"1000 wide", {1000, 800}, true, true},
        {"narrow window", {480, 800}, false, false},
        {"4K", {3840, 2160}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(railShown(c.window), c.rail);
        EXPECT_EQ(isWide(c.window), c.wide);
    }
    // The width is 900 both times, so the height alone decides, with 520 as the first that shows
    // labels.
    EXPECT_FALSE(railLabelsShown({900, 519}));
    EXPECT_TRUE(railLabelsShown({900, 520}));
}

TEST(ShellTabs, RailSelectsItsOwnTabsAndTheMorePages)
{
    // Tab, More page -> the chosen rail destination (none for Search and History).
    EXPECT_EQ(railIndexFor(Tab::Reader, MorePage::Library), 0);
    EXPECT_EQ(railIndexFor(Tab::Search, MorePage::Library), std::nullopt);
    // Outside More the page does not count: Topics gives 1 although the page is Comments.
    EXPECT_EQ(railIndexFor(Tab::Topics, MorePage::Comments), 1);
    EXPECT_EQ(railIndexFor(Tab::History, MorePage::Settings), std::nullopt);
    EXPECT_EQ(railIndexFor(Tab::Tags, MorePage::Library), 2);
    EXPECT_EQ(railIndexFor(Tab::More, MorePage::Library), 3);
    EXPECT_EQ(railIndexFor(Tab::More, MorePage::Comments), 4);
    EXPECT_EQ(railIndexFor(Tab::More, MorePage::Settings), 5);

    // The first value is true just for the three destinations inside More. For the others the page
    // is Library, which has no bearing on the index found on the way back.
    EXPECT_EQ(railActionFor(0), (RailAction{false, Tab::Reader, MorePage::Library}));
    EXPECT_EQ(railActionFor(1), (RailAction{false, Tab::Topics, MorePage::Library}));
    EXPECT_EQ(railActionFor(2), (RailAction{false, Tab::Tags, MorePage::Library}));
    EXPECT_EQ(railActionFor(3), (RailAction{true, Tab::More, MorePage::Library}));
    EXPECT_EQ(railActionFor(4), (RailAction{true, Tab::More, MorePage::Comments}));
    EXPECT_EQ(railActionFor(5), (RailAction{true, Tab::More, MorePage::Settings}));
    // Every destination leads back to itself.
    for (int i = 0; i < 6; ++i) {
        const RailAction action = railActionFor(i);
        EXPECT_EQ(railIndexFor(action.tab, action.page), i);
    }
}

TEST(TextDirection, FirstStrongCharacterDecides)
{
    struct Case
    {
        const char* name;
        QString text;
        Qt::LayoutDirection dir;
    };
    // Digits, spaces and brackets are passed over until a letter decides, so "123" leaves the
    // choice to the Hebrew, while "(see)" settles it before the Hebrew is reached. The
    // Arabic-Indic digit and U+FEFF count as right-to-left here although Unicode does not class
    // them as strong, so a test by Unicode class alone would fail these cases. With nothing to
    // decide by, the answer is left-to-right.
    const Case cases[] = {
        {"digits, space, Hebrew", u"123 שלום"_s, Qt::RightToLeft},
        {"parenthesis and Latin before Hebrew", u"(see) שלום"_s, Qt::LeftToRight},
        {"Arabic-Indic three", QString(QChar(0x0663)), Qt::RightToLeft},
        {"Greek", u"λόγος"_s, Qt::LeftToRight},
        {"Chinese only", u"太初有道"_s, Qt::LeftToRight},
        {"empty", QString(), Qt::LeftToRight},
        {"U+FEFF alone", QString(QChar(0xFEFF)), Qt::RightToLeft},
        {"Syriac past the BMP start", u"ܫܠܡܐ"_s, Qt::RightToLeft},
        {"Latin extended additional", QString(QChar(0x1E00)), Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dirOf(c.text), c.dir);
    }
}

TEST(LocalTime, DayAndClockTextsAndParsing)
{
    EXPECT_EQ(two(0), u"00"_s);
    EXPECT_EQ(two(7), u"07"_s);
    // Two is the least number of digits, not the greatest: longer numbers are not cut.
    EXPECT_EQ(two(100), u"100"_s);
    const QDateTime morning(QDate(2026, 12, 2), QTime(9, 5), Qt::UTC);
    EXPECT_EQ(localDay(morning), u"2026-12-02"_s);
    EXPECT_EQ(localHm(morning), u"09:05"_s);

    // In UTC the instant keeps its own day and hour.
    const std::optional<QDateTime> utc = localOf(u"2026-01-01T23:30:00Z"_s, true);
    ASSERT_TRUE(utc);
    EXPECT_EQ(localDay(*utc) + u' ' + localHm(*utc), u"2026-01-01 23:30"_s);
    // In device time it is the same instant, shown as local time.
    const std::optional<QDateTime> local = localOf(u"2026-01-01T23:30:00Z"_s, false);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    // The day and hour shown depend on the time zone of the machine, so only the instant is
    // compared.
    EXPECT_EQ(local->toMSecsSinceEpoch(), utc->toMSecsSinceEpoch());

    struct Case
    {
        const char* text;
        bool parses;
    };
    // Spaces around the text, a space in place of the T, fractions of a second and offsets with or
    // without a colon are accepted. Month 13 and hour 25 are refused and not carried over into the
    // next year or day.
    const Case cases[] = {
        {"  2026-03-04  ", true},
        {"2026-03-04 10:20", true},
        {"2026-03-04T10:20:30.5Z", true},
        {"2026-03-04T10:20:30+02:00", true},
        {"2026-03-04T10:20-0130", true},
        {"word", false},
        {"2026-13-01", false},
        {"2026-03-04T25:00", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(localOf(QString::fromUtf8(c.text), true).has_value(), c.parses);
    }
    const std::optional<QDateTime> offset = localOf(u"2026-03-04T10:20:30+02:00"_s, true);
    ASSERT_TRUE(offset);
    // 10:20 at two hours ahead of UTC is 08:20 in UTC.
    EXPECT_EQ(localHm(*offset), u"08:20"_s);
}

// Ten pixels a character at a 12 px font, proportionally at other sizes.
double tenPerChar(const QString& text, const QFont& font)
{
    // pixelSize() is -1 for a font sized in points, and 12 is used then.
    const double px = font.pixelSize() > 0 ? font.pixelSize() : 12;
    return text.size() * 10.0 * px / 12.0;
}

TEST(BarLabels, LabelsShrinkToTheirSlotAndVanishWhenTooSmall)
{
    QFont font;
    font.setPixelSize(12);
    // Empty label or no room: the font's own size.
    EXPECT_DOUBLE_EQ(barLabelSize(QString(), font, 1.0, 100, tenPerChar), 12);
    EXPECT_DOUBLE_EQ(barLabelSize(u"Read"_s, font, 1.0, 0, tenPerChar), 12);
    // A label needing 200 pixels at 12 into 100: 12 × 0.5 × 0.99.
    EXPECT_DOUBLE_EQ(barLabelSize(QString(20, u'x'), font, 1.0, 100, tenPerChar), 5.94);
    // Four characters need 40 of the 100 pixels. A label that fits keeps its size and is not
    // enlarged to fill the slot.
    EXPECT_DOUBLE_EQ(barLabelSize(u"Read"_s, font, 1.0, 100, tenPerChar), 12);

    EXPECT_FALSE(barLabelShown(1.0, 9.99));
    EXPECT_TRUE(barLabelShown(1.0, 10));
    // The size is multiplied by the scale before it is compared with 10: 1.25 × 8 is exactly 10
    // and still shown, 1.0 × 9.99 is not.
    EXPECT_TRUE(barLabelShown(1.25, 8));

    // 6 slots of 70 (66 for the text): "History" (70 px) shrinks, the rest fit.
    const QStringList labels = {u"Read"_s, u"Search"_s, u"Topics"_s, u"History"_s, u"Tags"_s, u"More"_s};
    const BarLabelPlan plan = barLabelPlan(labels, 0, 70, font, 1.0, tenPerChar);
    EXPECT_TRUE(plan.shown);
    EXPECT_DOUBLE_EQ(plan.selectedSize, 12);
    // The labels not chosen share one size, set by the longest of them: History brings all five
    // down to about 11.2, even those that would fit at 12.
    EXPECT_DOUBLE_EQ(plan.otherSize, 12 * (66.0 / 70.0) * 0.99);
    // Chosen History in slots of 40: 12 × 36/70 × 0.99 ≈ 6.1 < 10, so no labels.
    const BarLabelPlan tight = barLabelPlan(labels, 3, 40, font, 1.0, tenPerChar);
    EXPECT_FALSE(tight.shown);
    // The scale is held at 1.3.
    EXPECT_EQ(barLabelPlan(labels, 0, 70, font, 2.0, tenPerChar), barLabelPlan(labels, 0, 70, font, 1.3, tenPerChar));
}

TEST(ZhLabels, AnswerOnlyTraditionalChineseWithoutARegion)
{
    struct Case
    {
        const char* name;
        bool supported;
    };
    // The script must be Hant and no region may follow; letter case and the kind of separator make
    // no difference.
    const Case cases[] = {
        {"zh_Hant", true}, {"zh-hant", true},     {"zh_Hans", false},    {"zh", false},
        {"zh_TW", false},  {"zh_Hant_TW", false}, {"zh_Hant_HK", false}, {"en", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZhLabels::isSupported(QString::fromLatin1(c.name)), c.supported);
    }
    // Canonical form replaces the old language code iw by he, joins with an underscore and writes
    // the region in capitals.
    EXPECT_EQ(ZhLabels::canonical(u"iw-il"_s), u"he_IL"_s);
    const ZhLabels::Labels& first = ZhLabels::load(u"zh_Hant"_s);
    // Compares addresses, not contents: both spellings must lead to the same loaded object, so
    // load has to look it up by the canonical name.
    EXPECT_EQ(&first, &ZhLabels::load(u"zh-hant"_s));
    EXPECT_EQ(first.localeName, u"zh_Hant"_s);
    EXPECT_EQ(first.longDate, u"yMMMMEEEEd"_s);
    EXPECT_EQ(first.dateLocale.script(), QLocale::TraditionalHanScript);
    EXPECT_NE(first.translator, nullptr);
}

} // namespace
} // namespace qf
