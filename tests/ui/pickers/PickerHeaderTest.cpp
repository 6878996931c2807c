// The picker header's width plan with a measurer of a fixed advance per character, so that each
// room test can be met exactly, and the row it builds.

#include "ui/pickers/PickerHeader.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "FixedAdvance.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::fixedAdvance;
using test::font14;

// The rows a rebuild replaced go at once.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// John 3 at the verse level from the reader: colon 14; search texts "Jn" 58 and "Jn 3" 78 (wide
// 144, narrow 106); after the book: "3" 36 + 14, and the dimmed "Verse" 62 + 14.
HeaderPlanInput john3(double width)
{
    HeaderPlanInput in;
    in.width = width;
    in.book = true;
    in.name = u"John"_s;
    in.shortName = u"Jn"_s;
    in.chapter = 3;
    in.wholeChapter = true;
    in.chapterWord = u"Chapter"_s;
    in.verseWord = u"Verse"_s;
    return in;
}

TEST(PickerHeader, RoomTestsKeepSeventyTwoForTheBook)
{
    const struct
    {
        const char* name;
        double width;
        bool wide;
        bool here;
        bool back;
    } cases[] = {
        {"roomy: everything", 1000, true, true, true},
        {"exactly 72 keeps the dimmed word", 486, true, true, true},
        {"one less drops it", 485, true, false, true},
        {"exactly 72 keeps the back button", 410, true, false, true},
        {"one less drops it too", 409, true, false, false},
        {"exactly 72 keeps the search texts", 362, true, false, false},
        {"one less gives plain icons", 361, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HeaderPlan plan = planHeader(fixedAdvance(), font14(), john3(c.width));
        EXPECT_EQ(plan.wide, c.wide);
        EXPECT_EQ(plan.here, c.here);
        EXPECT_EQ(plan.backShown, c.back);
        EXPECT_EQ(plan.bookLabel, u"John"_s);
        EXPECT_DOUBLE_EQ(plan.bookScale, 1.0);
    }
}

TEST(PickerHeader, FitsTheBookNameIntoTheRoomLeft)
{
    HeaderPlanInput in = john3(420);
    in.name = u"Song of Solomon"_s;
    in.shortName = u"Song"_s;
    in.alternates = {u"Song of Songs"_s, u"Canticles"_s};
    // Wide (420 − 96 − 184 − 50 = 90); o = 92 leaves no dimmed word nor back, then 140 − 50 = 90
    // for the book: only "Canticles" fits at 85 % or more.
    const HeaderPlan plan = planHeader(fixedAdvance(), font14(), in);
    EXPECT_EQ(plan, (HeaderPlan{true, false, false, u"Canticles"_s, 0.93}));
}

TEST(PickerHeader, BookLevelHasADisabledBackAndOnlyTheDimmedWord)
{
    HeaderPlanInput in;
    in.width = 300;
    EXPECT_EQ(planHeader(fixedAdvance(), font14(), in), HeaderPlan{});

    PickerHeader header(
        new QLineEdit, {}, [](const QString& key, const TextArgs&) { return key; }, 1.0);
    header.resize(1280, 48);
    header.setModel({in, false, false});
    settle();
    auto* back = header.findChild<QWidget*>(u"picker-back"_s);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isEnabled());
    auto* here = header.findChild<QAbstractButton*>(u"trail-here"_s);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->text(), u"sp.book"_s);
    EXPECT_EQ(header.findChild<QWidget*>(u"trail-book"_s), nullptr);
    EXPECT_NE(header.findChild<QWidget*>(u"picker-list-toggle"_s), nullptr);
    EXPECT_NE(header.findChild<QWidget*>(u"picker-find-open"_s), nullptr);
    EXPECT_EQ(header.findChild<QWidget*>(u"picker-search-book"_s), nullptr);
}

TEST(PickerHeader, WideVerseLevelShowsEveryPartInOrder)
{
    PickerHeader header(
        new QLineEdit, {}, [](const QString& key, const TextArgs&) { return key; }, 1.0);
    header.resize(1280, 48);
    header.setModel({john3(0), false, false});
    header.show();
    settle();
    const QStringList keys{
        u"picker-back"_s, u"whole-chapter"_s,      u"trail-book"_s,        u"trail-chapter"_s,
        u"trail-here"_s,  u"picker-search-book"_s, u"picker-search-gap"_s, u"picker-search-chapter"_s,
        u"picker-close"_s};
    int last = -1;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        auto* widget = header.findChild<QWidget*>(key);
        ASSERT_NE(widget, nullptr);
        const int x = widget->mapTo(&header, QPoint(0, 0)).x();
        EXPECT_GT(x, last);
        last = x;
    }
    EXPECT_EQ(header.findChild<QWidget*>(u"picker-search-colon"_s), nullptr);
    EXPECT_EQ(header.findChild<QWidget*>(u"picker-list-toggle"_s), nullptr);

    // Narrow: two plain icons with a colon between them.
    header.resize(300, 48);
    settle();
    EXPECT_FALSE(header.plan().wide);
    EXPECT_NE(header.findChild<QWidget*>(u"picker-search-colon"_s), nullptr);
    EXPECT_EQ(header.findChild<QWidget*>(u"picker-search-book"_s)->width(), 44);

    // With a caller of its own the whole chapter never shows.
    HeaderPlanInput page = john3(0);
    page.wholeChapter = false;
    header.resize(1280, 48);
    header.setModel({page, false, false});
    settle();
    EXPECT_EQ(header.findChild<QWidget*>(u"whole-chapter"_s), nullptr);
}

} // namespace
} // namespace qf
