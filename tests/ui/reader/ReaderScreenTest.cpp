// The reading screen on the carried King James and Reina-Valera packs: what an opening loads,
// chapters appended as the reader scrolls, the chapter in view told to the state without a history
// line, the footer at the end of the Bible, keys and swipes, and the parallel layouts.

#include "ui/reader/ReaderScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/verse/VersePageOpener.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "state/reading/WordSelection.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/LangFixtures.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/reader/LanguageLine.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderFixture.h"
#include "ui/reader/VerseItemRow.h"
#include "ui/reader/text/VerseText.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VersePageScreen.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using Loaded = QList<std::pair<int, int>>;

// Adds ways to ask what the reader shows, worked out from the positions the list reports. They
// describe the list as last laid out, so a test drains the events after a change before it asks.
class ReaderScreenTest : public test::ReaderFixture
{
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        if (!start())
            GTEST_SKIP() << "the carried packs were not built";
    }

    // The lowest shown item.
    ItemPosition top() { return screen().list()->positions().front(); }
    // The verse key at the top of the view ("en.19.119.5"), empty on a heading or the footer.
    QString topVerseKey()
    {
        // An item with no more than a fiftieth of the view left counts as scrolled past. The first
        // item beyond that decides: if it is not a verse row the key is empty, and the search does
        // not go on to the verse below it.
        for (const ItemPosition& position : screen().list()->positions()) {
            if (position.trailing <= 0.02)
                continue;
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index)))
                return row->keys().value(0);
            return {};
        }
        return {};
    }
    // The footer has an index of its own in the list. It counts as shown as soon as the list
    // reports a position for it, however little of it is visible.
    bool footerShown()
    {
        for (const ItemPosition& position : screen().list()->positions())
            if (position.index == screen().footerIndex())
                return true;
        return false;
    }
};

TEST_F(ReaderScreenTest, OpeningLoadsThePlaceWithItsNeighbours)
{
    state().reading().open(1, 1);
    show(1280, 800);
    // Genesis 1 has no chapter before it, so only the one after is loaded with it; John 3 gets
    // both neighbours.
    EXPECT_EQ(screen().loadedChapters(), (Loaded{{1, 1}, {1, 2}}));
    state().reading().open(43, 3, 16);
    drain();
    EXPECT_EQ(screen().loadedChapters(), (Loaded{{43, 2}, {43, 3}, {43, 4}}));
    // The list starts at the selected verse.
    EXPECT_EQ(topVerseKey(), u"en.43.3.16"_s);
}

TEST_F(ReaderScreenTest, ScrollingToTheEndOfGenesisTwoAppendsGenesisThreeOnce)
{
    state().reading().open(1, 1);
    show(1280, 800);
    // The condition itself turns the wheel: each time it is asked, it scrolls two notches further,
    // until a third chapter has joined the list.
    ASSERT_TRUE(waitFor([&] {
        wheel(2);
        drain();
        return screen().loadedChapters().size() > 2;
    }));
    EXPECT_EQ(screen().loadedChapters(), (Loaded{{1, 1}, {1, 2}, {1, 3}}));
    // One more notch near the same spot must not append the chapter a second time.
    wheel();
    drain();
    EXPECT_EQ(screen().loadedChapters(), (Loaded{{1, 1}, {1, 2}, {1, 3}}));
}

TEST_F(ReaderScreenTest, ScrollingIntoTheNextChapterMovesThePlaceWithoutAHistoryLine)
{
    state().reading().open(43, 3);
    show(1280, 800);
    ASSERT_NE(state().user(), nullptr);
    // Counted after the opening, so a line written by the opening itself is already part of the
    // number compared at the end.
    const auto lines = state().user()->history(1000).size();
    ASSERT_TRUE(waitFor(
        [&] {
            wheel(3);
            drain();
            return state().reading().chapter() == 4;
        },
        5000));
    // Scrolling stores the chapter alone; a place with a verse has a third part, as in "43.3.16".
    EXPECT_EQ(state().settings().setting(u"last_loc"_s), u"43.4"_s);
    // The scrolling has to come to rest before the lines are counted again, or a line written at
    // its end would be missed.
    ASSERT_TRUE(waitFor([&] { return !screen().list()->scrolling(); }, 10000));
    drain();
    EXPECT_EQ(state().user()->history(1000).size(), lines);
    // Still no new place version: the list was not replaced.
    EXPECT_EQ(screen().loadedChapters().front(), (std::pair{43, 2}));
}

TEST_F(ReaderScreenTest, TheLastChapterOfTheBibleOffersNoNextChapter)
{
    state().reading().open(66, 22);
    show(1280, 800);
    // Revelation 22 has only the chapter before it to load.
    EXPECT_EQ(screen().loadedChapters(), (Loaded{{66, 21}, {66, 22}}));
    ASSERT_TRUE(waitFor([&] {
        wheel(3);
        drain();
        return footerShown();
    }));
    auto* next = screen().findChild<QPushButton*>(u"reader-next-chapter"_s);
    auto* previous = screen().findChild<QPushButton*>(u"reader-prev-chapter"_s);
    ASSERT_TRUE(next && previous);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton);
    // The button steps back from 22, which also shows that the footer works on the chapter being
    // read.
    ASSERT_TRUE(waitFor([&] { return state().reading().chapter() == 21; }));
}

TEST_F(ReaderScreenTest, PsalmOneHundredNineteenScrollsTopToBottomWithTheWheel)
{
    state().reading().open(19, 119);
    show(1280, 800);
    int lastVerse = 0;
    bool reachedEnd = false;
    // The limit of 400 notches ends the test if the view gets stuck.
    for (int i = 0; i < 400 && !reachedEnd; ++i) {
        wheel();
        drain();
        const QString key = topVerseKey();
        // A heading gives an empty key and the neighbouring psalms have other numbers; such steps
        // say nothing about the order of the verses here.
        if (!key.startsWith(u"en.19.119."_s))
            continue;
        // The parts are language, book, chapter and verse, counted from 0, so "en.19.119.5" gives
        // 5.
        const int verse = key.section(u'.', 3).toInt();
        // Verses may repeat from one step to the next but must not go back, even while chapters
        // are being appended below.
        ASSERT_GE(verse, lastVerse) << "the view jumped back at step " << i;
        lastVerse = verse;
        // The psalm has 176 verses; 170 is near enough to count as its end.
        reachedEnd = verse >= 170;
    }
    EXPECT_TRUE(reachedEnd) << lastVerse;
    EXPECT_GT(screen().loadedChapters().size(), 3);
    // Still second, after Psalm 118: the new chapters were added behind it and nothing was put in
    // front.
    EXPECT_EQ(screen().loadedChapters().at(1), (std::pair{19, 119}));
    // The psalm alone has more than twice as many verses as this, so the list cannot be keeping a
    // live row for each verse it passes.
    EXPECT_LE(screen().list()->peakLiveRows(), 80);
}

TEST_F(ReaderScreenTest, PageAndArrowKeysScrollAndControlArrowsStepChapters)
{
    state().reading().open(43, 3);
    show(1280, 800);
    // Focus goes to the list first, and the keys are sent to it directly.
    screen().list()->setFocus();
    const int start = top().index;
    QTest::keyClick(screen().list(), Qt::Key_PageDown);
    drain();
    EXPECT_GT(top().index, start + 3);
    QTest::keyClick(screen().list(), Qt::Key_PageUp);
    drain();
    EXPECT_EQ(top().index, start);
    QTest::keyClick(screen().list(), Qt::Key_Down);
    drain();
    // A negative leading edge means that the top item now begins above the view: an arrow moves by
    // less than an item may measure, not from item to item.
    EXPECT_LT(top().leading, 0.0);

    QTest::keyClick(screen().list(), Qt::Key_Right, Qt::ControlModifier);
    drain();
    EXPECT_EQ(state().reading().chapter(), 4);
    QTest::keyClick(screen().list(), Qt::Key_Left, Qt::ControlModifier);
    drain();
    EXPECT_EQ(state().reading().chapter(), 3);
    // Right to left, the arrows change sides.
    screen().setLayoutDirection(Qt::RightToLeft);
    // The same key that stepped forward from chapter 3 to 4 now steps back from 3 to 2.
    QTest::keyClick(screen().list(), Qt::Key_Right, Qt::ControlModifier);
    drain();
    EXPECT_EQ(state().reading().chapter(), 2);
}

TEST_F(ReaderScreenTest, AParallelStandsBesideWhenThereIsRoomElseBelow)
{
    state().reading().open(43, 3);
    show(1280, 800);
    // Taken before the parallel is added, since the reload has to find its way back to this item.
    const int before = top().index;
    state().reading().toggleParallel(u"es"_s);
    drain();
    // Reloaded in place: the same item stays at the top.
    EXPECT_EQ(top().index, before);
    EXPECT_TRUE(screen().look().sideBySide);
    auto* line = screen().findChild<LanguageLine*>(u"reader-lang-line"_s);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // One label for each column, the main text first and the parallel after it.
    ASSERT_EQ(line->labels().size(), 2);
    EXPECT_TRUE(line->labels().at(0).contains(u"King James"_s)) << line->labels().at(0).toStdString();
    shoot(u"reader-john3-es-1280"_s);
    // The dark theme recolours the rows in place.
    screen().setPalette(paletteFor(ThemeMode::Dark));
    drain();
    EXPECT_EQ(screen().look().text, darkColors().onSurface);
    shoot(u"reader-john3-es-1280-dark"_s);

    show(480, 800);
    EXPECT_FALSE(screen().look().sideBySide);
    EXPECT_FALSE(line->isVisible());
    // The item below the top one is used, since the top of a chapter opened without a verse can be
    // its heading, which has no verse row.
    auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(top().index + 1));
    ASSERT_NE(row, nullptr);
    // In the narrow layout both texts share one row, one under the other, and the parallel's key
    // comes second.
    EXPECT_EQ(row->partTexts().size(), 2);
    EXPECT_EQ(row->keys().value(1).left(3), u"es."_s);
    shoot(u"reader-john3-es-480"_s);
}

// Starts on the carried packs plus a Hebrew edition, which is written into the datasets folder
// before the state starts. The parallel is switched on and Genesis 1:1 opened before the window
// exists, so the first layout already has both texts.
class RightToLeftTest : public test::ReaderFixture
{
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        if (!start([](const QString& datasets) { test::buildHebrewEdition(datasets); }))
            GTEST_SKIP() << "the carried packs were not built";
        state().reading().toggleParallel(u"he"_s);
        state().reading().open(1, 1, 1);
    }
    // Searches the rows now laid out and gives null when the verse is not among them. The row is
    // handed out on request, because the box of a block has to be asked from the row that holds
    // it.
    const VerseText* hebrewVerse(const VerseItemRow** found = nullptr)
    {
        for (const ItemPosition& position : screen().list()->positions())
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index)))
                if (const VerseText* text = row->block(u"he.1.1.1"_s)) {
                    if (found)
                        *found = row;
                    return text;
                }
        return nullptr;
    }
};

TEST_F(RightToLeftTest, AHebrewEditionRunsFromTheRightBesideEnglishAndBelowItWhenNarrow)
{
    // The second value says whether the two texts stand side by side at that width.
    for (const auto& [width, side] : {std::pair{1280, true}, std::pair{480, false}}) {
        SCOPED_TRACE(width);
        show(width, 800);
        EXPECT_EQ(screen().look().sideBySide, side);
        const VerseItemRow* row = nullptr;
        const VerseText* verse = hebrewVerse(&row);
        ASSERT_NE(verse, nullptr);
        QRect box;
        // Asked a second time for its box alone, whose width is what the end of the line is
        // measured against.
        row->block(u"he.1.1.1"_s, &box);
        const QTextLayout* layout = verse->spans().textLayout();
        ASSERT_TRUE(layout && layout->lineCount() > 0);
        // The first line starts at the right edge of its column.
        EXPECT_NEAR(layout->lineAt(0).naturalTextRect().right(), box.width(), 2.0);
        const QString tag = QString::number(width);
        shoot(u"reader-genesis1-he-"_s + tag);
        screen().setPalette(paletteFor(ThemeMode::Dark));
        drain();
        shoot(u"reader-genesis1-he-"_s + tag + u"-dark"_s);
        // The next width uses the same screen, so the light colours are put back before its first
        // picture.
        screen().setPalette(paletteFor(ThemeMode::Light));
        drain();
    }
}

TEST_F(ReaderScreenTest, APsalmTitleStandsAboveItsFirstVerseInBothWidths)
{
    state().reading().open(19, 23, 1);
    for (int width : {1280, 480}) {
        SCOPED_TRACE(width);
        show(width, 800);
        const VerseText* first = nullptr;
        // Keeps the first block found under that key; the rows after it leave the result alone.
        for (const ItemPosition& position : screen().list()->positions())
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index)))
                first = first ? first : row->block(u"en.19.23.1"_s);
        ASSERT_NE(first, nullptr);
        // The title belongs to the block of verse 1, but its words are numbered from
        // kSuperscriptionOffset, apart from the words of the verse, so this asks for its first
        // word.
        ASSERT_NE(first->word(0, kSuperscriptionOffset), nullptr);
        // The title's words come before the verse number in the text.
        const QString text = first->spans().text();
        EXPECT_LT(text.indexOf(first->word(0, kSuperscriptionOffset)->text), text.indexOf(u"The LORD"_s));
        shoot(u"reader-psalm23-"_s + QString::number(width));
    }
}

TEST_F(ReaderScreenTest, ProseStartsANewListAtTheSelectedVerse)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    // Switching the layout while the reader is open regroups the verses, so the old item indexes
    // no longer apply and the list has to aim at verse 16 again.
    state().settings().setSwitch(Setting::ParagraphMode, true);
    drain();
    // The first verse row among the items, with headings passed over. A prose key starts with "p."
    // and names the first verse of its paragraph, so only the chapter is compared here, not verse
    // 16.
    const QString key = [&] {
        for (const ItemPosition& position : screen().list()->positions())
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index)))
                return row->keys().value(0);
        return QString();
    }();
    EXPECT_TRUE(key.startsWith(u"p.en.43.3."_s)) << key.toStdString();
    const ReaderItem& item = screen().items().at(size_t(top().index));
    bool holds = false;
    // The paragraph at the top may begin before the selected verse, so each of its verses is
    // looked at.
    for (const Unit& unit : item.primaryUnits())
        holds = holds || unit.ref == Ref{43, 3, 16};
    EXPECT_TRUE(holds);
    shoot(u"reader-john3-prose-1280"_s);
}

} // namespace
} // namespace qf

namespace qf {
namespace {

// Finds verses and words by key and clicks them at their real place in the viewport. A Found
// points into rows that the list may remake or move, so it is used at once and looked up again
// after a resize or a change of selection.
class VerseTapTest : public ReaderScreenTest
{
protected:
    // The item index, row and box (viewport coordinates) of the verse with that key.
    struct Found
    {
        const VerseText* verse = nullptr;
        QRect box;
    };
    // Only items now laid out can be found; otherwise the verse is null and the box empty. The row
    // gives the box in its own coordinates, and the item's corner moves it into those of the
    // viewport.
    Found find(const QString& key)
    {
        for (const ItemPosition& position : screen().list()->positions()) {
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index))) {
                QRect box;
                if (const VerseText* verse = row->block(key, &box))
                    return {verse, box.translated(screen().list()->itemRect(position.index).topLeft())};
            }
        }
        return {};
    }
    // The word's rectangle is relative to its block, so the corner of the block is added. The
    // index counts words from 0.
    QPoint wordPoint(const Found& found, int index)
    {
        return found.box.topLeft() + found.verse->wordRect(index).center().toPoint();
    }
    void click(const QPoint& at)
    {
        QTest::mouseClick(screen().list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        drain();
    }
    // The word studies open in sheets over the window.
    QList<StrongsView*> studies()
    {
        QList<StrongsView*> found;
        // Only windows without a parent are searched. A sheet that is a child of one of them is
        // reached from there, and searching it again as a window would count its study twice.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->parentWidget()) // a sheet's dialog lies under its window
                found += top->findChildren<StrongsView*>(u"strongs-view"_s);
        }
        return found;
    }
};

TEST_F(VerseTapTest, JohnThreeSixteenShowsRedLettersAndTaggedWords)
{
    state().reading().open(43, 3, 16);
    show(800, 800);
    const Found found = find(u"en.43.3.16"_s);
    ASSERT_NE(found.verse, nullptr);
    int words = 0;
    for (const SpanLayout::Piece& piece : found.verse->spans().pieces()) {
        // A verse is also made of pieces that are not words, such as its number, and these need
        // not be red.
        if (piece.span.role != SpanRole::Word)
            continue;
        ++words;
        EXPECT_TRUE(piece.span.red) << piece.span.text.toStdString();
        if (piece.span.text == u"loved"_s) {
            EXPECT_TRUE(piece.span.underline);
            EXPECT_EQ(piece.span.tap, SpanTap::Word);
        }
    }
    // Without this, a verse laid out with no words at all would pass, since the checks in the loop
    // would not have run once.
    EXPECT_GT(words, 20);
    // Supplied words of the chapter are in italics: "of" in verse 5.
    state().reading().open(43, 3, 5);
    drain();
    const Found five = find(u"en.43.3.5"_s);
    ASSERT_NE(five.verse, nullptr);
    bool italicOf = false;
    for (const SpanLayout::Piece& piece : five.verse->spans().pieces())
        italicOf = italicOf || (piece.span.text == u"of"_s && piece.span.italic);
    EXPECT_TRUE(italicOf);
}

TEST_F(VerseTapTest, AWordOpensItsStudyInANarrowWindowAndOnlySelectsInAWideOne)
{
    state().reading().open(43, 3, 16);
    show(800, 800);
    Found found = find(u"en.43.3.16"_s);
    ASSERT_NE(found.verse, nullptr);
    // "For God so loved": counted from 0, "loved" is word 3, the index the selection has to report
    // below.
    const QPoint loved = wordPoint(found, 3);
    // A move with no button held; the pointing hand shows that the word can be tapped before
    // anything is clicked.
    QMouseEvent hover(QEvent::MouseMove, loved, screen().list()->viewport()->mapToGlobal(loved), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen().list()->viewport(), &hover);
    EXPECT_EQ(screen().list()->viewport()->cursor().shape(), Qt::PointingHandCursor);

    // Counts the word studies alone, as other kinds of history lines may be written by the same
    // steps. The comparison adds 1 or 0.
    const auto strongsLines = [&] {
        int n = 0;
        for (const HistoryEntry& line : state().user()->history(1000))
            n += line.kind == HistoryKind::Strongs;
        return n;
    };
    // The difference matters, not the total: a click that led to the study along two paths would
    // write two lines.
    const int linesBefore = strongsLines();
    click(loved);
    drain();
    EXPECT_EQ(strongsLines(), linesBefore + 1) << "one word study, one history line";
    ASSERT_TRUE(state().reading().selectedWord());
    EXPECT_EQ(state().reading().selectedWord()->ids, QStringList{u"G25"_s});
    EXPECT_EQ(state().reading().selectedWord()->index, 3);
    ASSERT_EQ(studies().size(), 1);
    EXPECT_TRUE(studies().first()->findChild<QWidget*>(u"ws-lemma-G25"_s));
    qobject_cast<QAbstractButton*>(studies().first()->findChild<QWidget*>(u"strongs-close"_s))->click();
    // The sheet goes away through the event loop, so its study can still be found for a moment
    // after the click.
    ASSERT_TRUE(waitFor([&] { return studies().isEmpty(); }));
    EXPECT_FALSE(state().reading().selectedWord()) << "closing the study clears the selection";

    show(1280, 800);
    // The text wraps differently at the new width, so the old box no longer says where the word
    // is.
    found = find(u"en.43.3.16"_s);
    ASSERT_NE(found.verse, nullptr);
    click(wordPoint(found, 3));
    ASSERT_TRUE(state().reading().selectedWord());
    EXPECT_EQ(state().reading().selectedWord()->ids, QStringList{u"G25"_s});
    EXPECT_TRUE(studies().isEmpty()) << "a wide window shows the study beside the text";
    // The same word again clears the selection.
    found = find(u"en.43.3.16"_s);
    click(wordPoint(found, 3));
    EXPECT_FALSE(state().reading().selectedWord());
    shoot(u"reader-john3-16-1280"_s);
}

TEST_F(VerseTapTest, APlainTapSelectsTheVerseAndProseKeysNameTheParagraph)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    const Found found = find(u"en.43.3.16"_s);
    ASSERT_NE(found.verse, nullptr);
    // "For" carries a number too; the verse number opens the verse page.
    click(found.box.topLeft() + found.verse->spans().rectOf(found.verse->spans().pieces().first()).center().toPoint());
    EXPECT_EQ(state().reading().verse(), 16);
    // The verse page is pushed on the same stack that holds the reader, so the page on top tells
    // what the tap opened.
    auto* stack = PageStack::of(&screen());
    ASSERT_NE(stack, nullptr);
    auto* page = qobject_cast<VersePageScreen*>(stack->currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shown().ref, (Ref{43, 3, 16}));
    // The reader has to be on top again before its layout is changed and searched.
    stack->pop();
    drain();

    state().settings().setSwitch(Setting::ParagraphMode, true);
    drain();
    // The key of a paragraph names its first verse, so finding this one shows that verse 16 begins
    // a paragraph.
    EXPECT_NE(find(u"p.en.43.3.16"_s).verse, nullptr);
    shoot(u"reader-john3-prose-1280"_s);
    show(480, 800);
    shoot(u"reader-john3-prose-480"_s);
}

} // namespace
} // namespace qf

namespace qf {
namespace {

TEST_F(VerseTapTest, AnotherSelectedVerseIsLitInPlaceInVersesAndInProse)
{
    // The second round reuses the window, so layout and place are set again at the start of each.
    for (const bool prose : {false, true}) {
        SCOPED_TRACE(prose ? "prose" : "verses");
        state().settings().setSwitch(Setting::ParagraphMode, prose);
        state().reading().open(43, 3, 2);
        show(1280, 800);
        // Prose blocks have "p." in front of the same language and place.
        const QString prefix = prose ? u"p.en.43.3."_s : u"en.43.3."_s;
        // The verses lit in the block that holds verse `verse`, and the block.
        const auto lit = [&](int verse, const VerseText** block = nullptr) {
            QList<int> verses;
            // When verse 9 stands inside a paragraph that starts at 7, there is no block for 9 or
            // 8, and the search back ends at 7. A verse found nowhere gives an empty list and a
            // null block.
            const VerseText* text = find(prefix + QString::number(verse)).verse;
            if (!text) {
                // In prose a paragraph is keyed by its first verse.
                for (int first = verse; first > 0 && !text; --first)
                    text = find(prefix + QString::number(first)).verse;
            }
            if (block)
                *block = text;
            for (int i = 0; text && i < text->verseCount(); ++i) {
                if (text->verse(i).current)
                    verses.append(text->verse(i).unit.ref.verse);
            }
            return verses;
        };
        EXPECT_EQ(lit(2), QList<int>{2});
        // A verse of its own (in prose the paragraph may hold the lit verses too).
        const VerseText* far = nullptr;
        // Only the block is wanted here. Its address is kept, to be compared after the selection
        // has moved.
        lit(9, &far);
        ASSERT_NE(far, nullptr);

        state().reading().selectVerse(3);
        drain();
        EXPECT_EQ(lit(3), QList<int>{3});
        // The old light has to go out as well; in prose both verses may stand in one block, which
        // is why the list is searched for verse 2 and not taken to be empty.
        EXPECT_FALSE(lit(2).contains(2));
        const VerseText* after = nullptr;
        const QList<int> nine = lit(9, &after);
        // Checked only with one verse to a block: a paragraph holding verse 9 may hold verse 3
        // too, and would then be changed with good reason.
        if (!prose) {
            EXPECT_TRUE(nine.isEmpty());
            EXPECT_EQ(after, far) << "a verse the light does not touch is kept as it was";
        }
    }
}

TEST_F(VerseTapTest, AnotherWordRemakesOnlyTheVersesItsNumbersOrWordsLight)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    // Returns the address of the text object, and the test compares addresses: an equal one means
    // that the verse was kept and not made again.
    const auto text = [&](int verse) { return find(u"en.43.3."_s + QString::number(verse)).verse; };
    // Made before the addresses are taken, so that the second selection has an old light to remove
    // as well as a new one to set.
    state().reading().selectWord(WordSelection{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s});
    drain();
    // 3:18 has neither number nor word of the two; 3:19 has both ("world", "loved").
    const VerseText* untouched = text(18);
    const VerseText* lit = text(19);
    ASSERT_NE(untouched, nullptr);
    ASSERT_NE(lit, nullptr);

    state().reading().selectWord(WordSelection{u"en"_s, Ref{43, 3, 17}, 0, {u"G2889"_s}, u"world"_s, u"world"_s});
    drain();
    EXPECT_EQ(text(18), untouched) << "a verse neither word lights keeps its text";
    // Verse 19 loses the light on one word and gains it on the other, so its text has to be a new
    // one.
    EXPECT_NE(text(19), lit);
}

} // namespace
} // namespace qf

namespace qf {
namespace {

// Whether the item holding the verse of John 3 lies wholly inside the reader's view.
bool johnThreeVerseInView(ReaderScreen& screen, int verse)
{
    for (const ItemPosition& position : screen.list()->positions()) {
        // The footer has a position in the list but no entry among the items, so its index would
        // run past the end of them.
        if (position.index >= screen.footerIndex())
            continue;
        // An item may hold several verses, and the answer is about the item: both its edges must
        // lie within the view. A verse in no laid out item counts as not in view.
        for (const Unit& unit : screen.items().at(size_t(position.index)).primaryUnits())
            if (unit.ref == Ref{43, 3, verse})
                return position.leading >= 0 && position.trailing <= 1;
    }
    return false;
}

TEST_F(VerseTapTest, ClosingAVersePageBringsTheVerseItSteppedToIntoViewAndLeavesAShownOneStill)
{
    state().reading().open(43, 3, 1);
    // A low window, so that stepping a few verses on is enough to leave the view.
    show(1280, 500);
    // The reader scrolls and rests first, so the trail names the verse it rests on.
    wheel(2);
    ASSERT_TRUE(waitFor([&] { return screen().restVerse().has_value(); }));
    PageStack* stack = PageStack::of(&screen());
    ASSERT_NE(stack, nullptr);
    // Opens the page on the unit read from the language database, the way the application does,
    // and gives null if something other than a verse page is on top afterwards.
    const auto openPage = [&](int verse) {
        const std::optional<Unit> unit = state().reading().lang()->unitAt(Ref{43, 3, verse});
        EXPECT_TRUE(unit.has_value());
        openVersePage(&screen(), state(), u"en"_s, *unit);
        drain();
        return qobject_cast<VersePageScreen*>(stack->currentWidget());
    };
    // Looks for the first two neighbouring verses that are both wholly in view, so that a step
    // from one to the other stays inside it. Stopping at 30 leaves room to step on, as John 3 has
    // 36 verses.
    int first = 1;
    while (first < 30 && !(johnThreeVerseInView(screen(), first) && johnThreeVerseInView(screen(), first + 1)))
        ++first;
    ASSERT_LT(first, 30);

    // The exact positions are kept, so that even a small shift after closing the page would show.
    const std::vector<ItemPosition> before = screen().list()->positions();
    VersePageScreen* page = openPage(first);
    ASSERT_NE(page, nullptr);
    page->step(1);
    stack->pop();
    drain();
    EXPECT_EQ(state().reading().verse(), first + 1);
    EXPECT_EQ(screen().list()->positions(), before) << "a verse in view brings no jump";

    page = openPage(first + 1);
    ASSERT_NE(page, nullptr);
    // Each step moves the place in the state while the list under the page stays where it is, so
    // the loop ends at the first verse outside the view. The 40 only bounds it.
    for (int steps = 0; steps < 40 && johnThreeVerseInView(screen(), *state().reading().verse()); ++steps)
        page->step(1);
    const int last = *state().reading().verse();
    // Makes sure that the loop ended by leaving the view and not by running out of steps;
    // otherwise closing the page would have nothing to bring back.
    ASSERT_FALSE(johnThreeVerseInView(screen(), last));
    stack->pop();
    drain();
    EXPECT_EQ(state().reading().verse(), last);
    EXPECT_TRUE(johnThreeVerseInView(screen(), last));
    auto* trailVerse = screen().findChild<QAbstractButton*>(u"reader-trail-verse"_s);
    ASSERT_NE(trailVerse, nullptr);
    // The trail has to name the verse stepped to, not the one the reader rested on before the page
    // was opened.
    EXPECT_EQ(trailVerse->text().toInt(), last);
    shoot(u"reader-after-verse-page-steps"_s);
}

} // namespace
} // namespace qf
