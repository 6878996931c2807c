/*
 * Puts the fitting widgets and their neighbours into real windows and checks geometry, visibility
 * and clicks after the event loop has run. FitLine adjusts itself over several turns, so its tests
 * resize the window, call settle() until the state stops changing, and only then compare. Chips of
 * fixed size give exact pixel positions; where real fonts are involved, widths are computed from
 * size hints or font metrics. The last test compares nothing and saves pictures.
 */
#include <cmath>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "state/settings/SettingValues.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/ReaderFont.h"
#include "ui/widgets/books/BookNameList.h"
#include "ui/widgets/books/BookStrip.h"
#include "ui/widgets/controls/MoreInPlace.h"
#include "ui/widgets/fit/CappedRows.h"
#include "ui/widgets/fit/FitLine.h"
#include "ui/widgets/fit/FitSegments.h"
#include "ui/widgets/fit/ReadingWidth.h"
#include "ui/widgets/fit/TextFit.h"
#include "ui/widgets/lists/SelectBar.h"

namespace qf {
namespace {

// A chip of a fixed natural size.
class Chip : public QLabel
{
public:
    // Natural sizes that do not depend on the font let the tests below state positions as plain
    // numbers.
    Chip(const QString& text, QSize hint) : QLabel(text), m_hint(hint) { setFrameShape(QFrame::Box); }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

struct Widgets : ::testing::Test
{
    // Runs before each test creates its widgets, since many widths below come from text measured
    // in a font.
    void SetUp() override { test::useReaderFont(); }

    // Turns the event loop until `stable` gives the same answer three turns in a row; returns the
    // turns it took (or -1 after `limit`).
    template <typename F> static int settle(F snapshot, int limit = 40)
    {
        // The first answer is taken before any turn. If nothing ever changes, turns 1 to 3 match
        // it and the result is 0; if the last change comes in turn 2, turns 3 to 5 match and the
        // result is 2.
        auto last = snapshot();
        int same = 0;
        for (int turn = 1; turn <= limit; ++turn) {
            QCoreApplication::processEvents();
            auto now = snapshot();
            // One differing answer starts the count again, so a widget that swings between two
            // states never reaches three.
            same = now == last ? same + 1 : 0;
            last = now;
            if (same == 3)
                return turn - 3;
        }
        // Callers check for a result of at least 0, so endless changes fail the test instead of
        // hanging it.
        return -1;
    }
};

QList<QWidget*> sortButtons()
{
    // Makes a new set of buttons without a parent on each call, because every FitLine needs its
    // own.
    QList<QWidget*> out;
    for (const char* label : {"Relevance", "Newest first", "Oldest first", "Book order", "Shortest verses"})
        out.append(new QPushButton(QString::fromLatin1(label)));
    return out;
}

double naturalOf(const FitLine& line)
{
    // Reads the hints of the set in use at this moment, so call it after settle(); while a step is
    // pending, the answer belongs to a state about to change.
    QList<double> widths;
    for (QWidget* w : line.usesCompact() ? line.compactChildren() : line.normalChildren())
        widths.append(w->sizeHint().width());
    return fit::rowNatural(widths, line.gap());
}

TEST_F(Widgets, FitLineInANarrowingParentSettlesAndStays)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* line = new FitLine(sortButtons(), {}, 4, 0.8);
    column->addWidget(line);
    column->addStretch(1);
    window.resize(900, 120);
    window.show();
    // The pending flag is part of the answer, so a step that is announced but has not yet changed
    // the state still counts as movement.
    const auto snapshot = [&] { return std::make_pair(line->state(), line->pending()); };
    ASSERT_GE(settle(snapshot), 0);
    EXPECT_EQ(line->scale(), 1);

    // Measured at scale 1, so the widths below stand in proportion to the full-size row. The
    // column's margins take some of the window, so the line itself gets less than the window's
    // width.
    const double wide = naturalOf(*line);
    int previousWidth = line->width();
    for (int width : {static_cast<int>(wide * 0.95) + 20, static_cast<int>(wide * 0.85) + 20, 300}) {
        SCOPED_TRACE(width);
        window.resize(width, 120);
        const int turns = settle(snapshot);
        ASSERT_GE(turns, 0) << "never settled";
        // Settling has to be quick as well as certain: more than eight turns would mean the line
        // creeps towards its scale in small steps.
        EXPECT_LE(turns, 8);
        EXPECT_LT(line->width(), previousWidth);
        previousWidth = line->width();
        EXPECT_GE(line->scale(), 0.8);
        // settle() asks only for the same answer three times, which a flag stuck at pending would
        // also give.
        EXPECT_FALSE(line->pending());
        // After giving up, the line sits at its smallest scale and its natural width may still be
        // too large. Otherwise the row must fit, with the half pixel that measureFit() tolerates.
        if (!line->gaveUp()) {
            EXPECT_LE(naturalOf(*line), line->width() + 0.5);
        }
        // Stays: many more turns change nothing.
        const auto settled = snapshot();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(snapshot(), settled);
    }
    EXPECT_LT(line->scale(), 1);
    // Holds even at width 300, whether or not the line gave up. QRect::right() is left + width -
    // 1, so a child that ends exactly at the edge gives width - 1.
    for (QWidget* child : line->normalChildren())
        EXPECT_LE(child->geometry().right(), line->width() + 1);

    // Widening returns to full size.
    window.resize(900, 120);
    // The larger width must undo the scale and the giving up together; a line that kept either
    // would stay small or stop fitting.
    ASSERT_GE(settle(snapshot), 0);
    EXPECT_EQ(line->scale(), 1);
    EXPECT_FALSE(line->gaveUp());
}

TEST_F(Widgets, FitLineBesideOtherWidgetsKeepsItsWidthWhileShrinking)
{
    // A parent that sizes the row by its hint must not see the shrinking, or the two would chase.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->addWidget(new QLabel(QStringLiteral("Sort:")));
    auto* line = new FitLine(sortButtons(), {}, 4, 0.8);
    row->addWidget(line);
    window.resize(900, 80);
    window.show();
    // The width belongs to the answer here, because the layout could go on changing it while the
    // line's own state stands still.
    const auto snapshot = [&] { return std::make_tuple(line->state(), line->pending(), line->width()); };
    ASSERT_GE(settle(snapshot), 0);
    // Taken at full size, as the value the hint must still have once the line has shrunk.
    const QSize restHint = line->sizeHint();
    // The window is now narrower than the line's hint alone, and the label beside it takes a share
    // too, so the line has to shrink.
    window.resize(restHint.width() - 20, 80);
    ASSERT_GE(settle(snapshot), 0);
    EXPECT_LT(line->scale(), 1);
    EXPECT_EQ(line->sizeHint().width(), restHint.width());
    const int width = line->width();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(line->width(), width);
}

TEST_F(Widgets, FitLineSwapsToCompactChildrenBeforeShrinking)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // The list keeps its pointers after the line is built, so the test can measure these buttons
    // and check which of them are visible.
    QList<QWidget*> compact;
    for (const char* label : {"Rel", "New", "Old", "Book", "Short"})
        compact.append(new QPushButton(QString::fromLatin1(label)));
    auto* line = new FitLine(sortButtons(), compact, 4, 0.8);
    column->addWidget(line);
    window.resize(900, 100);
    window.show();
    const auto snapshot = [&] { return std::make_pair(line->state(), line->pending()); };
    ASSERT_GE(settle(snapshot), 0);
    // Adds up the compact buttons' own hints with the same gap of 4 that the line was given. It is
    // worked out before the resize, because the new window width depends on it.
    const double compactNatural = fit::rowNatural(
        [&] {
            QList<double> w;
            for (QWidget* c : compact)
                w.append(c->sizeHint().width());
            return w;
        }(),
        4);
    // The extra 40 gives the compact row room beyond its natural width, margins included, so the
    // swap alone is enough and the scale must stay at 1.
    window.resize(static_cast<int>(compactNatural) + 40, 100);
    ASSERT_GE(settle(snapshot), 0);
    EXPECT_TRUE(line->usesCompact());
    EXPECT_EQ(line->scale(), 1);
    EXPECT_TRUE(compact.first()->isVisible());
    // Only one of the two sets may be on screen, so both are checked after each change.
    EXPECT_FALSE(line->normalChildren().first()->isVisible());

    window.resize(900, 100);
    ASSERT_GE(settle(snapshot), 0);
    EXPECT_FALSE(line->usesCompact());
    EXPECT_TRUE(line->normalChildren().first()->isVisible());
}

TEST_F(Widgets, FitLinePutsTheFirstChildAtTheRightInRightToLeft)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(&window);
    // Without margins the line covers the window's full 300 pixels, numbered 0 to 299, so the
    // first child must end at 299.
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> kids = {new Chip(QStringLiteral("a"), {100, 20}), new Chip(QStringLiteral("b"), {60, 20})};
    auto* line = new FitLine(kids, {}, 4, 0.8);
    column->addWidget(line);
    window.resize(300, 40);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(kids[0]->geometry().right(), 299);
    EXPECT_LT(kids[1]->geometry().right(), kids[0]->geometry().left());
}

QWidget* moreChip(int hidden, QWidget* parent)
{
    // CappedRows calls this with the number of chips left out. The width of 60 is the one the
    // capped row arithmetic reckons with in the positions below.
    auto* chip = new Chip(QStringLiteral("+%1").arg(hidden), {60, 24});
    chip->setParent(parent);
    chip->setObjectName(QStringLiteral("more"));
    return chip;
}

TEST_F(Widgets, CappedRowsShowsTheMoreChipWithTheCountAfterOneTurn)
{
    QList<QWidget*> chips;
    for (int i = 0; i < 10; ++i)
        chips.append(new Chip(QString::number(i), {100, 24}));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* rows = new CappedRows(chips, moreChip);
    column->addWidget(rows);
    column->addStretch(1);
    window.resize(330, 200);
    window.show();
    // A single turn has to be enough: nothing here waits for a second pass to bring the right
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->hidden(), 5);
    auto* more = qobject_cast<QLabel*>(rows->moreChip());
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("+5"));
    EXPECT_TRUE(rows->isShown(more));
    EXPECT_TRUE(more->isVisible());
    // Two chips of 100, each followed by a gap of 4, stand before it: 100 + 4 + 100 + 4 = 208.
    EXPECT_EQ(more->geometry().left(), 208);
    // Three chips fill the first row and two more share the second with the more chip, so chips 0
    // to 4 are visible and 5 to 9 are not.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(chips[i]->isVisible(), i < 5) << i;
    // Two rows of 24 with 2 between them.
    EXPECT_EQ(rows->height(), 24 + 2 + 24);

    // Wide enough for everything in two rows: the count goes back to 0 and the chip away.
    window.resize(1200, 200);
    // Ten chips with nine gaps take 1036, which fits in one row of 1200. Both conditions are
    // polled together, since the count and the chips need not change in the same turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->hidden() == 0 && chips[9]->isVisible(); }, 2000));
    EXPECT_FALSE(rows->moreChip()->isVisible());
}

TEST_F(Widgets, CappedRowsStackRowsAndMirrorInRightToLeft)
{
    // Different heights show that each row is as tall as its own chip: 32 + 2 + 30 = 64, with the
    // second row starting at 34.
    QList<QWidget*> chips = {new Chip(QStringLiteral("a"), {100, 32}), new Chip(QStringLiteral("b"), {100, 30})};
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* rows = new CappedRows(chips, moreChip);
    column->addWidget(rows);
    column->addStretch(1);
    window.resize(150, 200);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->height(), 64);
    EXPECT_EQ(rows->hidden(), 0);
    EXPECT_FALSE(rows->isShown(rows->moreChip()));
    // Two chips need 204 and the room is 150, so each has its own row. Mirrored, a chip of 100
    // starts at 150 - 100 = 50.
    EXPECT_EQ(chips[0]->geometry(), QRect(50, 0, 100, 32));
    EXPECT_EQ(chips[1]->geometry(), QRect(50, 34, 100, 30));
}

TEST_F(Widgets, ReadingWidthHoldsContentTo760Centred)
{
    // One width on each side of the limit: at 1200 the content starts at (1200 - 760) / 2 = 220,
    // at 500 it fills the window from 0.
    for (const auto& [window, expected] : {std::pair{1200, 760}, std::pair{500, 500}}) {
        SCOPED_TRACE(window);
        QWidget top;
        auto* column = new QVBoxLayout(&top);
        column->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget();
        // Content that wants to grow takes all the width it is offered, so the measured width
        // shows the limit and not the content's own size.
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(new ReadingWidth(content));
        top.resize(window, 400);
        top.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(content->width(), expected);
        EXPECT_EQ(content->x(), (window - expected) / 2);
        EXPECT_EQ(content->y(), 0);
    }
}

TEST_F(Widgets, FitSegmentsFallsBackToTheUprightListWhenLabelsDoNotFit)
{
    QVariant picked;
    const QList<Choice> choices = {
        {1, QStringLiteral("Light")}, {2, QStringLiteral("Dark")}, {3, QStringLiteral("Follow the system")}};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // The 2 is the value of the chosen entry, not its position, so the second entry, Dark, must be
    // the one checked in either form.
    auto* segments = new FitSegments(choices, 2, [&](const QVariant& v) { picked = v; });
    column->addWidget(segments);
    column->addStretch(1);
    window.resize(600, 300);
    window.show();
    ASSERT_GE(settle([&] { return segments->showsSegments(); }), 0);
    EXPECT_TRUE(segments->showsSegments());
    // Room without end leaves only the labels themselves to decide, and each of them can be laid
    // out.
    EXPECT_TRUE(segments->segmentsFitAt(std::numeric_limits<double>::infinity()));

    // A third of 200 is under 67, and after 54 and 2 are taken off, fewer than 11 pixels remain
    // for a label, so no word fits.
    window.resize(200, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !segments->showsSegments(); }, 2000));
    auto radios = segments->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[1]->isChecked());
    radios[0]->click();
    // The handler receives the value stored in the choice: entry 0 carries 1.
    EXPECT_EQ(picked, QVariant(1));

    // A word longer than its room switches even when the other labels are short.
    FitSegments longWord({{1, QStringLiteral("A")}, {2, QStringLiteral("Incomprehensibilities")}}, 1, {});
    // Builds the total from the wanted room: two segments of 54 + 2 + 60 leave each label exactly
    // 60. The same pattern is used for the widths that follow.
    EXPECT_FALSE(longWord.segmentsFitAt(2 * (54 + 2 + 60)));
    EXPECT_TRUE(longWord.segmentsFitAt(2 * (54 + 2 + 220)));
    // An empty handler means the control cannot be used; the check accepts either the whole widget
    // or its first radio button being disabled.
    EXPECT_FALSE(longWord.isEnabled() && longWord.findChildren<QRadioButton*>().first()->isEnabled());
    // Chinese without spaces goes character by character.
    // (Three characters take two lines in their room; a Latin word as long does not fit at all.)
    FitSegments chinese({{1, QStringLiteral("简体字")}, {2, QStringLiteral("繁體")}}, 1, {});
    // Room for two characters and one pixel to spare: the first label then breaks into two
    // characters and one.
    const double room = QFontMetricsF(chinese.font()).horizontalAdvance(QStringLiteral("简体")) + 1;
    EXPECT_TRUE(chinese.segmentsFitAt(2 * (54 + 2 + room)));
    FitSegments latin({{1, QStringLiteral("abcdef")}, {2, QStringLiteral("ab")}}, 1, {});
    EXPECT_FALSE(
        latin.segmentsFitAt(2 * (54 + 2 + QFontMetricsF(latin.font()).horizontalAdvance(QStringLiteral("abcd")))));
}

// The mean lightness (0 to 255) of a widget as drawn.
double lightness(QWidget* widget)
{
    // The image can have more pixels than the widget has units on a scaled screen, so the loops
    // follow the image's size.
    const QImage image = widget->grab().toImage();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    // An empty image gives 0 instead of a division by zero.
    return sum / std::max(1, image.width() * image.height());
}

TEST_F(Widgets, TheChosenSegmentStandsOutInBothThemes)
{
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(mode == ThemeMode::Dark ? "dark" : "light");
        QWidget window;
        // Set before the segments are created, so that they take the theme's colours from their
        // parent.
        window.setPalette(paletteFor(mode));
        auto* column = new QVBoxLayout(&window);
        auto* segments = new FitSegments(
            {{1, QStringLiteral("Automatic")}, {2, QStringLiteral("Side by side")}, {3, QStringLiteral("Stacked")}}, 1,
            [](const QVariant&) {});
        column->addWidget(segments);
        window.resize(600, 120);
        window.show();
        ASSERT_GE(settle([&] { return segments->showsSegments(); }), 0);
        const QList<QToolButton*> buttons = segments->findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), 3);
        ASSERT_TRUE(buttons[0]->isChecked());
        // The chosen segment may be the darker or the lighter one depending on the theme, so only
        // the distance counts: more than 25 of 255 on average.
        EXPECT_GT(std::abs(lightness(buttons[0]) - lightness(buttons[1])), 25.0);
    }
}

TEST_F(Widgets, FitSegmentsAllowTwoLinesPerLabelButNotThree)
{
    FitSegments segments({{1, QStringLiteral("wide wide wide")}, {2, QStringLiteral("x")}}, 1, {});
    const QFontMetricsF fm(segments.font());
    // Every word fits in both rooms, so only the number of lines decides. The wider room holds two
    // words and needs two lines; the narrower one holds a single word and needs three.
    const double two = fm.horizontalAdvance(QStringLiteral("wide wide")) + 1;
    const double one = fm.horizontalAdvance(QStringLiteral("wide")) + 1;
    EXPECT_TRUE(segments.segmentsFitAt(2 * (54 + 2 + two)));
    EXPECT_FALSE(segments.segmentsFitAt(2 * (54 + 2 + one)));
}

TEST_F(Widgets, FitSegmentsWithoutAHandlerIgnoreTaps)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* segments = new FitSegments({{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}}, 2, {});
    column->addWidget(segments);
    window.resize(400, 200);
    window.show();
    QCoreApplication::processEvents();
    // Tool buttons and radio buttons exist side by side whichever form is on screen, so both sets
    // are checked without resizing.
    auto buttons = segments->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_FALSE(buttons[0]->isEnabled());
    // Qt ignores click() on a disabled button, so the second entry stays checked.
    buttons[0]->click();
    EXPECT_TRUE(buttons[1]->isChecked());
    auto radios = segments->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_FALSE(radios[0]->isEnabled());
    radios[0]->click();
    EXPECT_TRUE(radios[1]->isChecked());
}

TEST_F(Widgets, BookStripBarsKeysAndTaps)
{
    int tapped = 0;
    BookStrip::Options options;
    // Book 3 has no entry, which has to count as 0: it keeps a bar of the least height, 4.
    options.counts = {{1, 10}, {2, 5}};
    options.books = {1, 2, 3};
    options.nameOf = [](int b) {
        // Book numbers start at 1, so an empty string fills position 0. A number past the end
        // gives an empty name.
        return QStringList{QString(), QStringLiteral("Genesis"), QStringLiteral("Exodus"), QStringLiteral("Leviticus")}
            .value(b);
    };
    options.inScope = [](int b) { return b != 3; };
    options.onTap = [&](int b) { tapped = b; };
    options.insets = QMargins(8, 4, 8, 4);
    BookStrip strip(options);
    strip.resize(308, strip.sizeHint().height());
    strip.show();
    // The tallest bar is 34 and the insets add 4 above and 4 below.
    EXPECT_EQ(strip.sizeHint().height(), 34 + 8);
    EXPECT_EQ(strip.barHeight(1), 34);
    EXPECT_EQ(strip.barHeight(2), 19);
    EXPECT_EQ(strip.barHeight(3), 4);
    EXPECT_EQ(strip.barColor(3), strip.palette().color(QPalette::Mid));
    EXPECT_EQ(strip.barColor(1), strip.palette().color(QPalette::Highlight));
    auto* slot = strip.findChild<QWidget*>(QStringLiteral("book-strip-2"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->toolTip(), QStringLiteral("Exodus  5"));
    // The insets leave 308 - 16 = 292, or 97.33 for each of three slots. The second runs from
    // 105.33 to 202.67, and whole pixels around that are 105 to 203, a width of 98.
    EXPECT_EQ(slot->geometry(), QRect(105, 4, 98, 34));
    // The click lands 2 pixels below the slot's top edge; the slot is 34 high although its bar
    // measures only 19.
    QTest::mouseClick(slot, Qt::LeftButton, {}, QPoint(slot->width() / 2, 2));
    EXPECT_EQ(tapped, 2);

    options.inScope = {};
    // With no count above 0 there is nothing to draw, so the strip asks for no space and makes no
    // slots, even though three books are still listed.
    options.counts = {{1, 0}};
    BookStrip empty(options);
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
    EXPECT_EQ(empty.findChild<QWidget*>(QStringLiteral("book-strip-1")), nullptr);
}

TEST_F(Widgets, BookNameListSplitsTheTestaments)
{
    int picked = 0;
    BookNameList::Options options;
    // Book 41 is listed below but has no name here; it must still get an entry that can be found
    // and clicked.
    options.names = {{1, QStringLiteral("Genesis")}, {40, QStringLiteral("Matthew")}};
    options.books = {40, 41};
    options.current = 41;
    options.otHeading = QStringLiteral("Old Testament");
    options.ntHeading = QStringLiteral("New Testament");
    options.emptyText = QStringLiteral("Nothing found.");
    options.onPick = [&](int b) { picked = b; };
    BookNameList list(options);
    list.resize(400, 400);
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.objectName(), QStringLiteral("book-list"));
    auto* matthew = list.findChild<QWidget*>(QStringLiteral("book-name-40"));
    auto* mark = list.findChild<QWidget*>(QStringLiteral("book-name-41"));
    ASSERT_NE(matthew, nullptr);
    ASSERT_NE(mark, nullptr);
    // The list is 400 wide, so an x beyond 190 puts book 40 in the right-hand column, although no
    // book stands in the left one.
    EXPECT_GT(matthew->mapTo(&list, QPoint(0, 0)).x(), 190);
    EXPECT_GE(matthew->height(), 48);
    // Clicking the current book still reports it, so the handler must be ready to receive the book
    // that is already open.
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_EQ(picked, 41);
    EXPECT_EQ(list.findChild<QWidget*>(QStringLiteral("book-list-none")), nullptr);

    options.books = {};
    BookNameList none(options);
    auto* text = none.findChild<QLabel*>(QStringLiteral("book-list-none"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Nothing found."));
}

TEST_F(Widgets, ElidedLinesStopAtTheLimitWithAnEllipsis)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(fit::elidedLines(QStringLiteral("Genesis"), font, 400, 2), QStringList{QStringLiteral("Genesis")});
    // The text needs more than two lines of 80, so the second line is cut short and marked; the
    // first call fits and stays a single line without a mark.
    const QStringList lines = fit::elidedLines(QStringLiteral("The Revelation of Saint John the Divine"), font, 80, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    // The ellipsis itself has to fit: its width counts towards the 80.
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(lines[1]), 80);
}

TEST_F(Widgets, MoreInPlaceOpensOnceAndStaysOpen)
{
    auto* shortView = new QLabel(QStringLiteral("short"));
    auto* fullView = new QLabel(QStringLiteral("full"));
    MoreInPlace more(shortView, fullView, QStringLiteral("Show all"));
    more.show();
    EXPECT_FALSE(fullView->isVisible());
    EXPECT_TRUE(more.button()->isVisible());
    more.button()->click();
    EXPECT_TRUE(more.expanded());
    EXPECT_TRUE(fullView->isVisible());
    EXPECT_FALSE(more.button()->isVisible());
    // The short view is removed through a deferred delete, which is delivered here by hand because
    // no event loop is running. After this line shortView must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(more.findChildren<QLabel*>(), QList<QLabel*>{fullView});
}

TEST_F(Widgets, MoreInPlaceMakesALaterFullViewOnlyWhenAsked)
{
    int made = 0;
    QLabel* fullView = nullptr;
    // Both are made inside the element: a view under a style sheet, moved in, is styled again.
    QList<QWidget*> madeIn;
    QPushButton* shortChip = nullptr;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* more = new MoreInPlace(
        [&](QWidget* parent) {
            madeIn.append(parent);
            // The pointer is passed out so that the test can give this button the focus, which
            // must happen before the element is opened.
            return shortChip = new QPushButton(QStringLiteral("short"), parent);
        },
        [&](QWidget* parent) {
            ++made;
            madeIn.append(parent);
            return fullView = new QLabel(QStringLiteral("full"), parent);
        },
        QStringLiteral("Show all"), &window);
    column->addWidget(more);
    // A focusable widget behind the element: if the button had the wrong place in the tab order,
    // Tab could land here instead.
    column->addWidget(new QPushButton(QStringLiteral("after"), &window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(made, 0);
    // Until the element is opened there is no full view to ask for, so callers have to expect
    // null.
    EXPECT_EQ(more->fullView(), nullptr);
    shortChip->setFocus();
    QTest::keyClick(shortChip, Qt::Key_Tab);
    EXPECT_TRUE(more->button()->hasFocus()) << "Tab goes from the short view on to the button";
    more->button()->click();
    // Asks a second time after the click; the full view must not be built again.
    more->expand();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(fullView);
    EXPECT_EQ(more->fullView(), fullView);
    EXPECT_TRUE(fullView->isVisible());
    EXPECT_FALSE(more->button()->isVisible());
    // Two entries, both the element itself: each view was made once and straight inside it.
    EXPECT_EQ(madeIn, (QList<QWidget*>{more, more}));
}

// Not compared: saved for looking at each element at two widths.
TEST_F(Widgets, SavesAScreenshotAtTwoWidths)
{
    // Declared outside the loop, so it outlives each window and the bar bound to it. Because both
    // rounds share it, it is cleared before it is filled again.
    ListSelection<int> selection;
    for (int width : {720, 330}) {
        QWidget window;
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new FitLine(sortButtons(), {}, 4, 0.8));
        QList<QWidget*> chips;
        for (const char* t : {"Genesis", "Exodus", "Psalms", "Proverbs", "Isaiah", "Matthew", "John", "Acts", "Romans",
                              "Hebrews", "James", "Revelation"})
            chips.append(new QPushButton(QString::fromLatin1(t)));
        column->addWidget(new CappedRows(chips, [](int hidden, QWidget* parent) {
            return new QPushButton(QStringLiteral("+%1").arg(hidden), parent);
        }));
        column->addWidget(new FitSegments(
            {{1, QStringLiteral("Light")}, {2, QStringLiteral("Dark")}, {3, QStringLiteral("Follow the system")}}, 3,
            [](const QVariant&) {}));
        BookStrip::Options strip;
        for (int b = 1; b <= 66; ++b) {
            strip.books.append(b);
            // Gives uneven but repeatable counts from 0 to 22: book 1 gets 14, book 2 gets 5 and
            // book 23 gets 0.
            strip.counts.insert(b, (b * 37) % 23);
        }
        strip.inScope = [](int b) { return b >= 40; };
        column->addWidget(new BookStrip(strip));
        auto* content = new QLabel(QStringLiteral("Reading width content"));
        content->setFrameShape(QFrame::Box);
        column->addWidget(new ReadingWidth(content));
        column->addWidget(new MoreInPlace(new QLabel(QStringLiteral("in 4, 3, him 2 (+5 more)")),
                                          new QLabel(QStringLiteral("in 4, 3, him 2, for 2, is 1")),
                                          QStringLiteral("Show all")));
        BookNameList::Options names;
        names.names = {{1, QStringLiteral("Genesis")},
                       {2, QStringLiteral("Exodus")},
                       {40, QStringLiteral("Matthew")},
                       {65, QStringLiteral("Jude")},
                       {66, QStringLiteral("The Revelation of Saint John the Divine")}};
        names.books = {1, 2, 40, 65, 66};
        names.current = 2;
        names.otHeading = QStringLiteral("Old Testament");
        names.ntHeading = QStringLiteral("New Testament");
        auto* bar = new SelectBar(
            QStringLiteral("history"), QStringLiteral("app.select_hint"),
            [](const QString& key, const TextArgs& args) {
                // Stands in for the translations: only the count is made into a sentence, while
                // any other key is shown as it is.
                return key == QStringLiteral("app.selected_count")
                           ? args.value(QStringLiteral("count")) + QStringLiteral(" selected")
                           : key;
            },
            SelectBar::Actions{[] {}, [] {}, [] {}, {}});
        selection.clear();
        selection.addAll({1, 2, 3, 4});
        // Four of the five listed entries are selected, so the picture shows the bar with a
        // partial selection.
        bar->bind<int>(&selection, [] { return QList<int>{1, 2, 3, 4, 5}; }, {});
        column->addWidget(bar);
        auto* list = new BookNameList(names);
        list->setMinimumHeight(240);
        column->addWidget(list);
        window.resize(width, 760);
        window.show();
        // The whole picture is the answer here, so this waits until three turns draw the same
        // image. The result is not checked: a window that keeps changing is saved as it stands.
        settle([&] { return window.grab().toImage(); });
        // The name holds only the width, so the two pictures do not overwrite each other, but the
        // next run replaces them.
        const QString path = QDir::temp().filePath(QStringLiteral("quillfold-fit-%1.png").arg(width));
        EXPECT_TRUE(window.grab().save(path));
    }
}

} // namespace
} // namespace qf
