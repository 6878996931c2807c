// The place trail's planning with a measurer of a fixed advance per character, so that every
// number of the plan is exact, and the trail's boxes as they are built and as they show the focus.

#include "ui/pickers/PlaceTrail.h"

#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "FixedAdvance.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::fixedAdvance;
using test::font14;

TEST(PlaceTrail, MeasuresFollowTheSampleTexts)
{
    const TrailMeasure m = fixedAdvance();
    EXPECT_DOUBLE_EQ(PlaceTrail::numberWidthFor(m, font14()), 42);    // "888" 30 + 12
    EXPECT_DOUBLE_EQ(PlaceTrail::colonWidthFor(m, font14()), 14);     // ":" 10 + 4
    EXPECT_DOUBLE_EQ(PlaceTrail::bookBoxFor(m, font14()), 154);       // "1 Thessalonians" 150 + 4
    EXPECT_DOUBLE_EQ(PlaceTrail::numbersExtentFor(m, font14()), 112); // 14 + 84 + 14
}

TEST(PlaceTrail, PlansTheFullTrailDropsTheVerseOrShrinksEverything)
{
    const TrailMeasure m = fixedAdvance();
    // Full: 300 − 28 − 84 = 188 for the book; a given box of 120 caps it.
    EXPECT_EQ(PlaceTrail::planFor(m, font14(), std::nullopt, false, 300), (TrailPlan{188, 14, 42, 1.0, 6, true}));
    EXPECT_EQ(PlaceTrail::planFor(m, font14(), 120.0, false, 300), (TrailPlan{120, 14, 42, 1.0, 6, true}));
    // 140: full leaves 28 < 36; without the verse 140 − 14 − 42 = 84.
    EXPECT_EQ(PlaceTrail::planFor(m, font14(), std::nullopt, false, 140), (TrailPlan{84, 14, 42, 1.0, 6, false}));
    // Compact keeps the verse and shrinks: s = 140 / (2 × 56 + 36).
    const double s = 140.0 / 148.0;
    const TrailPlan compact = PlaceTrail::planFor(m, font14(), std::nullopt, true, 140);
    EXPECT_TRUE(compact.verse);
    EXPECT_DOUBLE_EQ(compact.book, 36 * s);
    EXPECT_DOUBLE_EQ(compact.gap, 14 * s);
    EXPECT_DOUBLE_EQ(compact.number, 42 * s);
    EXPECT_DOUBLE_EQ(compact.numberSide, 6 * s);
    // "888" (30) into 42s − 12s − 1.5 ≈ 26.9: the largest hundredth that fits, 0.89.
    EXPECT_DOUBLE_EQ(compact.numberScale, 0.89);
    // Not compact and too narrow even without the verse: s = 60 / 92.
    const TrailPlan tiny = PlaceTrail::planFor(m, font14(), std::nullopt, false, 60);
    EXPECT_FALSE(tiny.verse);
    EXPECT_DOUBLE_EQ(tiny.book, 36 * 60.0 / 92.0);
    // No width at all: the full trail with the book box.
    const TrailPlan open =
        PlaceTrail::planFor(m, font14(), std::nullopt, false, std::numeric_limits<double>::infinity());
    EXPECT_EQ(open, (TrailPlan{154, 14, 42, 1.0, 6, true}));
    // Asked again, the cached plan is the same.
    EXPECT_EQ(PlaceTrail::planFor(m, font14(), std::nullopt, true, 140), compact);
}

TEST(PlaceTrail, FitsTheNameThenAnAlternateThenTheShrunkFallback)
{
    const TrailMeasure m = fixedAdvance();
    struct Case
    {
        const char* name;
        QString book;
        QStringList alternates;
        QString fallback;
        double width;
        TrailFit fit;
    };
    // Room is width − 4, fitting into room − 1.5.
    const Case cases[] = {
        {"fits whole", u"John"_s, {}, u"Jn"_s, 60, {u"John"_s, 1.0}},
        // 100 into 94.5: 0.94.
        {"a tenth too wide", QString(10, u'x'), {}, u"Fb"_s, 100, {QString(10, u'x'), 0.94}},
        // 120 needs 0.78: the alternate (80) fits whole.
        {"an alternate",
         QString(12, u'x'),
         {u"Revel"_s + QString(3, u'x')},
         u"Re"_s,
         100,
         {u"Revel"_s + QString(3, u'x'), 1.0}},
        // Neither fits at 0.85: the fallback shrinks as far as it must.
        {"the fallback", QString(12, u'x'), {QString(12, u'y')}, QString(20, u'z'), 100, {QString(20, u'z'), 0.47}},
        {"no room at all", QString(12, u'x'), {}, u"Jn"_s, 3, {u"Jn"_s, 0.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceTrail::fitBook(m, c.book, c.alternates, c.fallback, font14(), c.width), c.fit);
    }
    EXPECT_EQ(PlaceTrail::sizeFor(m, u"John"_s, font14(), 60, 0.85), 1.0);
    EXPECT_EQ(PlaceTrail::sizeFor(m, QString(12, u'x'), font14(), 100, 0.85), std::nullopt);
}

TEST(PlaceTrail, BuildsItsBoxesWithColonsGapsAndKeys)
{
    int taps = 0;
    PlaceTrail::Look look;
    look.font = font14();
    look.bookWidth = 120;
    look.numberWidth = 42;
    PlaceTrail trail({{u"John"_s, [&taps] { ++taps; }, u"reader-trail-book"_s, u"Choose another book"_s, true},
                      {u"3"_s, {}, u"reader-trail-chapter"_s, {}},
                      {u"1"_s, {}, u"reader-trail-verse"_s, {}, false, true, true}},
                     look);
    auto* book = trail.findChild<QAbstractButton*>(u"reader-trail-book"_s);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->toolTip(), u"Choose another book"_s);
    EXPECT_EQ(book->width(), 120);
    book->click();
    EXPECT_EQ(taps, 1);
    EXPECT_NE(trail.findChild<QWidget*>(u"trail-gap-1"_s), nullptr);
    EXPECT_NE(trail.findChild<QWidget*>(u"trail-colon-2"_s), nullptr);
    EXPECT_GE(book->minimumHeight(), 44);
}

// The first column, from the left, where the box's drawing differs from its fill inside the border.
int firstInkColumn(QWidget* box)
{
    const QImage image = box->grab().toImage();
    const int y0 = image.height() / 4, y1 = image.height() * 3 / 4;
    const QRgb fill = image.pixel(image.width() - 4, image.height() / 2);
    for (int x = 3; x < image.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(fill)) > 60)
                return x;
    return -1;
}

TEST(PlaceTrail, TextKeepsOffTheBoxBorderWhereTheBoxHasRoom)
{
    PlaceTrail::Look look;
    look.font = font14();
    look.bookWidth = 120;
    look.numberWidth = 42;
    PlaceTrail trail(
        {{u"John"_s, [] {}, u"reader-trail-book"_s, {}, true}, {u"3"_s, [] {}, u"reader-trail-chapter"_s, {}}}, look);
    trail.resize(trail.sizeHint());
    trail.show();
    for (const char* key : {"reader-trail-book", "reader-trail-chapter"}) {
        SCOPED_TRACE(key);
        auto* box = trail.findChild<QAbstractButton*>(QString::fromLatin1(key));
        ASSERT_NE(box, nullptr);
        EXPECT_GE(firstInkColumn(box), 7) << "the text starts clear of the border";
    }
}

// A box reached with Tab draws its border as a focus ring; without the focus it draws the plain one.
TEST(PlaceTrail, ABoxReachedWithTabShowsAFocusRing)
{
    PlaceTrail::Look look;
    look.font = font14();
    look.bookWidth = 120;
    PlaceTrail trail({{u"John"_s, [] {}, u"reader-trail-book"_s, {}, true}}, look);
    trail.resize(trail.sizeHint());
    trail.show();
    trail.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&trail] { return QApplication::activeWindow() == &trail; }));
    auto* box = trail.findChild<QAbstractButton*>(u"reader-trail-book"_s);
    ASSERT_NE(box, nullptr);
    // The window's first control takes the focus as the window comes up.
    box->clearFocus();
    const QImage plain = box->grab().toImage();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    const QImage focused = box->grab().toImage();
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (const int x : {1, 2, focused.width() - 3, focused.width() - 2})
            if (focused.pixelColor(x, y) != plain.pixelColor(x, y))
                ++changed;
    EXPECT_GT(changed, focused.height());
}

} // namespace
} // namespace qf
