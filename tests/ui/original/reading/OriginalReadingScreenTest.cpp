// The original-language reading screen and the reverse interlinear over the carried packs: John 3
// in Greek from the verse page, the word study of a tapped word, Psalm 23 in Hebrew, Psalm 3's own
// numbering, Spanish meanings, the ends of the Bible, swapping with the reverse interlinear in
// place, and the history line that moves along within a book.

#include "ui/original/reading/OriginalReadingScreen.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/original/OlOpeners.h"
#include "main/pages/verse/VersePageOpener.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/settings/Settings.h"
#include "support/TempDir.h"
#include "support/audio/FakeSlicePlayer.h"
#include "ui/CarriedScreenTest.h"
#include "ui/original/interlinear/ReverseInterlinearScreen.h"
#include "ui/original/interlinear/RilColumnCell.h"
#include "ui/original/reading/OlWordCell.h"
#include "ui/reader/PositionedList.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/shell/start/CoreGate.h"
#include "ui/shell/text/TextScale.h"
#include "ui/verse/VersePageScreen.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Drives the original-language page and the reverse interlinear on real packs, through the same
// buttons, keys and menus a reader uses. A test pushes a page on the stack, drains the event loop
// so rows are laid out, and then finds widgets on the top page by object name. Word cells are
// named by block and word, both from 0, so ol-word-15-2 is the third word of verse 16 in John 3.
// The word study opens in a lower sheet hosted by the window rather than the page, which is why it
// is looked for from the scope, and why the fixture sets that host and clears it again.
class OriginalReadingScreenTest : public test::CarriedScreenTest
{
protected:
    void SetUp() override
    {
        CarriedScreenTest::SetUp();
        if (stopped())
            return;
        makeAudio();
        ASSERT_TRUE(showWindow());
        setLowerSheetHost(scope.get());
    }

    // GoogleTest calls this even after a skipped or failed SetUp. The sheet is closed and its host
    // forgotten before the base takes its turn, so that no pointer to the window is left behind.
    void TearDown() override
    {
        closeLowerSheet();
        setLowerSheetHost(nullptr);
        CarriedScreenTest::TearDown();
    }

    OriginalReadingScreen* open(int book, int chapter, int verse, const QString& lang = u"en"_s, bool record = false)
    {
        auto* page = new OriginalReadingScreen(olPageSources(*state), StateOpeners::of(*state), *audio,
                                               OlPage{book, chapter, verse, lang, record});
        stack->push(page);
        drain();
        return page;
    }

    // Hides the base's drain, so a bare drain() in these tests passes 8.
    void drain() { CarriedScreenTest::drain(8); }

    template <typename T = QWidget> T* find(const QString& key) const
    {
        // The visibility test is relative to the page, so it holds even if the window itself is
        // not showing. It passes over hidden widgets that bear the same name, which a plain
        // findChild could return. Null means there is no such widget in view.
        for (T* widget : stack->currentWidget()->findChildren<T*>(key))
            if (widget->isVisibleTo(stack->currentWidget()))
                return widget;
        return nullptr;
    }

    // The screen on top, behind its core gate or not.
    template <typename T> T* top() const
    {
        QWidget* shown = stack->currentWidget();
        // A page may come wrapped in a gate that waits for the core data. Both casts give null for
        // a null or another type, so callers can poll this until the wanted screen is there.
        if (auto* gate = qobject_cast<CoreGate*>(shown))
            shown = gate->page();
        return qobject_cast<T*>(shown);
    }

    QList<HistoryEntry> originals()
    {
        QList<HistoryEntry> found;
        // The store gives the newest line first, which the history test relies on when it reads
        // first().
        for (const HistoryEntry& line : state->user()->history(50))
            if (line.kind == HistoryKind::Original)
                found.append(line);
        return found;
    }
};

TEST_F(OriginalReadingScreenTest, TheVersePageOpensJohnThreeInGreekWithTransliterationAndEnglishMeanings)
{
    const Unit unit = *state->databases().lang(u"en"_s)->unitAt(Ref{43, 3, 16});
    auto* verse =
        new VersePageScreen(versePageSources(*state), StateOpeners::of(*state), u"en"_s, unit, nullptr, audio.get());
    stack->push(verse);
    verse->rebuild();
    drain();
    auto* button = find<QAbstractButton>(u"verse-ol-open"_s);
    ASSERT_NE(button, nullptr);
    button->click();
    // The click does not promise the page at once, so the test polls for it before touching the
    // screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<OriginalReadingScreen>() != nullptr; }, 3000));
    drain();
    OriginalReadingScreen* screen = top<OriginalReadingScreen>();
    EXPECT_EQ(find<QLabel>(u"ol-title"_s)->text(), u"John 3"_s);
    EXPECT_EQ(screen->listening().chapter().lang, u"el"_s);
    EXPECT_EQ(find(u"ol-gloss-note"_s), nullptr) << "an English edition needs no note";

    // The list opens at 3:16, whose verb is the word study of G25.
    auto* verb = [&]() -> OlWordCell* {
        // The name prefix picks out word cells, and startsWith leaves room for marks after the
        // word. The comparison goes by code units, so the Greek must use the same composed letters
        // as the data.
        for (OlWordCell* cell : screen->findChildren<OlWordCell*>())
            if (cell->objectName().startsWith(u"ol-word-"_s) && cell->look().text.startsWith(u"ἠγάπησεν"_s))
                return cell;
        return nullptr;
    }();
    ASSERT_NE(verb, nullptr);
    EXPECT_FALSE(verb->look().translit.isEmpty());
    EXPECT_FALSE(verb->meaning().isEmpty());
    EXPECT_FALSE(verb->look().meaning.fallback) << "English glosses are not stand-ins";
    shoot(u"ol-john3-1280"_s);
    QTest::mouseClick(verb, Qt::LeftButton);
    drain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope->findChild<QWidget*>(u"ws-entry-G25"_s) != nullptr; }, 3000));
    EXPECT_EQ(originals().size(), 1) << "opened with recording on";
}

TEST_F(OriginalReadingScreenTest, PsalmTwentyThreeRunsRightToLeftWithPoints)
{
    OriginalReadingScreen* screen = open(19, 23, 1);
    EXPECT_EQ(screen->listening().chapter().lang, u"he"_s);
    auto* block = find(u"ol-block-0"_s);
    ASSERT_NE(block, nullptr);
    auto* label = find(u"ol-verse-1"_s);
    auto* first = find<OlWordCell>(u"ol-word-0-0"_s);
    ASSERT_TRUE(label && first);
    // In a line that runs from right to left the verse label comes first and so has the larger x.
    EXPECT_GT(label->x(), first->x()) << "the label stands at the right";
    bool pointed = false;
    for (QChar c : first->look().text)
        pointed = pointed || (c.unicode() >= 0x05B0 && c.unicode() <= 0x05C7);
    EXPECT_TRUE(pointed) << first->look().text.toStdString();
    EXPECT_TRUE(first->look().hebrew);
    shoot(u"ol-psalm23-1280"_s);
}

TEST_F(OriginalReadingScreenTest, PsalmThreeNamesTheKingJamesVerseWhereHebrewCountsOneHigher)
{
    // Hebrew counts the psalm's title as verse 1, so its verse 2 is 3:1 in the King James
    // numbering. The line's name goes by the Hebrew number.
    open(19, 3, 2);
    auto* own = find<QLabel>(u"ol-own-2"_s);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->text().endsWith(u" 3:1"_s)) << own->text().toStdString();
}

TEST_F(OriginalReadingScreenTest, WithSpanishTheGlossNoteShowsAndUnrenderedWordsTakeTheEnglishGloss)
{
    // The carried Spanish edition tags its verses but names no word per number, so every meaning is
    // the English gloss standing in, in italics.
    ASSERT_TRUE(state->packs().ensureOpen(u"es"_s));
    OriginalReadingScreen* screen = open(43, 3, 1, u"es"_s);
    EXPECT_NE(find(u"ol-gloss-note"_s), nullptr);
    int shown = 0;
    for (OlWordCell* cell : screen->findChildren<OlWordCell*>()) {
        // Words with no meaning shown say nothing about the fallback. The count after the loop
        // keeps the test from passing with too few cells checked.
        if (cell->meaning().isEmpty())
            continue;
        ++shown;
        EXPECT_TRUE(cell->look().meaning.fallback) << cell->meaning().toStdString();
    }
    EXPECT_GT(shown, 10);
}

TEST_F(OriginalReadingScreenTest, TheEndsOfTheBibleHaveNoFurtherChapter)
{
    const struct
    {
        int book;
        int chapter;
        bool prev;
        // Genesis 1 has nothing before it and Revelation 22 nothing after. Malachi's last chapter
        // is 3 in the Hebrew count, and it still has a next one because the step crosses into
        // Matthew.
        bool next;
    } cases[] = {{1, 1, false, true}, {66, 22, true, false}, {39, 3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        open(c.book, c.chapter, 1);
        EXPECT_EQ(find<QToolButton>(u"ol-prev"_s)->isEnabled(), c.prev);
        EXPECT_EQ(find<QToolButton>(u"ol-next"_s)->isEnabled(), c.next);
        stack->pop();
        drain();
    }
    // Malachi runs on into Matthew.
    OriginalReadingScreen* screen = open(39, 3, 1);
    QTest::keyClick(screen, Qt::Key_Right, Qt::ControlModifier);
    drain();
    EXPECT_EQ(screen->listening().book(), 40);
    EXPECT_EQ(screen->listening().chapterNumber(), 1);
    EXPECT_EQ(find<QLabel>(u"ol-title"_s)->text(), u"Matthew 1"_s);
}

TEST_F(OriginalReadingScreenTest, YourBibleOnTopSwapsInPlaceAndBack)
{
    ASSERT_TRUE(state->packs().ensureOpen(u"es"_s));
    open(43, 3, 1);
    // The depth is noted so that the swap can be told from a push: the page must be replaced, with
    // Back still leading to the same place.
    const int depth = stack->count();
    auto* reverse = find<QToolButton>(u"ol-options"_s)->menu()->findChild<QAction*>(u"ol-opt-reverse"_s);
    ASSERT_NE(reverse, nullptr);
    // Triggering the action directly avoids opening the menu, which would need a popup to be
    // handled.
    reverse->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<ReverseInterlinearScreen>() != nullptr; }, 3000));
    drain();
    EXPECT_EQ(stack->count(), depth);
    ReverseInterlinearScreen* ril = top<ReverseInterlinearScreen>();
    EXPECT_EQ(ril->chapter(), 3);
    EXPECT_NE(find(u"ril-lang-en"_s), nullptr);
    EXPECT_NE(find(u"ril-lang-es"_s), nullptr);
    EXPECT_NE(find(u"ril-verse-1"_s), nullptr);
    bool tagged = false;
    // Column names hold the verse and then the word, so this prefix finds any column of verse 1.
    for (QWidget* column : stack->currentWidget()->findChildren<QWidget*>())
        tagged = tagged || column->objectName().startsWith(u"ril-word-1-"_s);
    EXPECT_TRUE(tagged);
    shoot(u"ril-john3-1280"_s);

    ril->chooseLanguage(u"es"_s);
    drain();
    EXPECT_EQ(ril->lang(), u"es"_s);

    find<QToolButton>(u"ril-original"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<OriginalReadingScreen>() != nullptr; }, 3000));
    EXPECT_EQ(stack->count(), depth);
    // The page was opened in English, so Spanish here can only have come from the choice made in
    // the reverse interlinear.
    EXPECT_EQ(top<OriginalReadingScreen>()->page().lang, u"es"_s);
}

TEST_F(OriginalReadingScreenTest, OneHistoryLineMovesAlongWithinABookAndANewOneStartsInTheNext)
{
    OriginalReadingScreen* screen = open(43, 20, 1, u"en"_s, true);
    // The first line is not there as soon as the page opens, so the test waits for it and keeps
    // its id for comparison.
    ASSERT_TRUE(QTest::qWaitFor([&] { return originals().size() == 1; }, 2000));
    const qint64 id = originals().first().id;
    OlListenController& listen = screen->listening();
    const std::optional<OlChapter> next = listen.nextChapter();
    ASSERT_TRUE(next);
    listen.moveTo(*next);
    // Moving and recording are two steps: moveTo changes the chapter, and recordReached brings the
    // history up to it.
    listen.recordReached();
    ASSERT_EQ(originals().size(), 1);
    // The same id with a new place, 43.21.1, shows that the line was changed rather than a second
    // one added.
    EXPECT_EQ(originals().first().id, id);
    EXPECT_EQ(originals().first().extra, u"43.21.1"_s);

    // John ends at chapter 21, so the next chapter is Acts 1. The new book gets a line of its own,
    // and the count rises to 2.
    listen.moveTo(*listen.nextChapter());
    listen.recordReached();
    ASSERT_EQ(originals().size(), 2);
    EXPECT_EQ(originals().first().extra, u"44.1.1"_s);
}

TEST_F(OriginalReadingScreenTest, EscEndsPickingFirstThenLeavesAndEnterOpensTheStudy)
{
    OriginalReadingScreen* screen = open(43, 3, 16);
    const int depth = stack->count();
    OlWordCell* word = find<OlWordCell>(u"ol-word-15-2"_s);
    ASSERT_NE(word, nullptr);
    // An event with the Keyboard reason is what Qt sends for the menu key. It goes straight to the
    // cell, as there is no pointer to aim it.
    QContextMenuEvent press(QContextMenuEvent::Keyboard, QPoint(2, 2), word->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(word, &press);
    drain();
    EXPECT_TRUE(screen->listening().stretch().picking) << "the menu key is the long press";
    EXPECT_NE(find(u"ol-stretch-15-2-end"_s), nullptr);
    // The first Escape is used up by picking, so the stack must keep its depth; the second one,
    // further down, is what leaves the page.
    QTest::keyClick(screen->list(), Qt::Key_Escape);
    drain();
    EXPECT_FALSE(screen->listening().stretch().picking);
    EXPECT_EQ(stack->count(), depth);
    // The cell is looked up again because its name and row may have changed while picking was on.
    word = find<OlWordCell>(u"ol-word-15-2"_s);
    ASSERT_NE(word, nullptr);
    word->setFocus();
    QTest::keyClick(word, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope->findChild<QWidget*>(u"ws-entry-G25"_s) != nullptr; }, 3000));
    // The sheet has to go first, so that the next Escape is tried on the page alone.
    closeLowerSheet();
    drain();
    QTest::keyClick(screen->list(), Qt::Key_Escape);
    drain();
    EXPECT_EQ(stack->count(), depth - 1);
}

TEST_F(OriginalReadingScreenTest, AViewOptionIsStoredAsAFlagAndTheListFollowsOnlyItsOwnSettings)
{
    open(43, 3, 16);
    QMenu* menu = find<QToolButton>(u"ol-options"_s)->menu();
    QAction* translit = menu->findChild<QAction*>(u"ol-opt-translit"_s);
    ASSERT_NE(translit, nullptr);
    EXPECT_TRUE(translit->isChecked());
    // Being a QPointer, this turns null if the row is remade, and the comparison after the
    // unrelated setting then fails.
    QPointer<OlWordCell> word = find<OlWordCell>(u"ol-word-15-2"_s);
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(word->look().translit.isEmpty());

    state->settings().setSwitch(Setting::HeatMap, false);
    drain();
    EXPECT_EQ(word, find<OlWordCell>(u"ol-word-15-2"_s)) << "a setting the page does not show remakes no row";

    struct Step
    {
        const char16_t* stored;
        bool shown;
    };
    // The option starts checked, so the first trigger stores "0" and hides the line, and the
    // second stores "1" and brings it back.
    for (const Step& step : {Step{u"0", false}, Step{u"1", true}}) {
        SCOPED_TRACE(QString::fromUtf16(step.stored).toStdString());
        translit->trigger();
        drain();
        EXPECT_EQ(state->settings().setting(Setting::OlTranslit), QString::fromUtf16(step.stored));
        EXPECT_EQ(translit->isChecked(), step.shown);
        // A change the page does show may remake the row, so the cell is fetched anew in each
        // round.
        OlWordCell* now = find<OlWordCell>(u"ol-word-15-2"_s);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(!now->look().translit.isEmpty(), step.shown);
    }
}

TEST_F(OriginalReadingScreenTest, TheReverseInterlinearNamesAnEditionByItsVersionOnceItOpens)
{
    // The test needs Spanish still closed here; with the pack already open, the button would never
    // show the bare code.
    ASSERT_EQ(state->databases().lang(u"es"_s), nullptr);
    auto* ril = new ReverseInterlinearScreen(olPageSources(*state), StateOpeners::of(*state), Ref{43, 3, 1}, u"en"_s);
    stack->push(ril);
    drain();
    EXPECT_NE(find(u"ril-verse-1"_s), nullptr) << "laid out once made";
    auto* closed = find<QToolButton>(u"ril-lang-es"_s);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->text(), u"ES"_s);
    ASSERT_TRUE(state->packs().ensureOpen(u"es"_s));
    drain();
    // The button is found again after the drain, since the row of languages may have been rebuilt.
    auto* opened = find<QToolButton>(u"ril-lang-es"_s);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->text(), state->databases().lang(u"es"_s)->versionOf(43));
}

TEST_F(OriginalReadingScreenTest, TheReverseInterlinearsFirstVersesTakeTheWidthTheListGets)
{
    auto* ril = new ReverseInterlinearScreen(olPageSources(*state), StateOpeners::of(*state), Ref{43, 3, 16}, u"en"_s);
    stack->push(ril);
    drain();
    // The verse opened on was made before the page had its width: its columns were cut to a
    // few letters of their words.
    QFont text = ril->font();
    // The measure must use the size the page draws its Bible text in, with the reader's text scale
    // counted in, or the widths would not be comparable.
    text.setPixelSize(int(std::lround(bibleFontSize(ril, state->textScale()))));
    const QFontMetricsF metrics(text);
    int seen = 0;
    for (RilColumnCell* cell : ril->findChildren<RilColumnCell*>()) {
        if (!cell->objectName().startsWith(u"ril-word-16-"_s))
            continue;
        ++seen;
        // Each column of verse 16 has to be at least as wide as its own word, so none is cut. The
        // check after the loop makes sure that more than five columns were measured.
        EXPECT_GE(cell->width(), metrics.horizontalAdvance(cell->word().text)) << cell->word().text.toStdString();
    }
    EXPECT_GT(seen, 5);
}

// Looks, not checks: the pages at both widths in both themes, saved when QF_SCREENSHOTS is set.
TEST_F(OriginalReadingScreenTest, ScreenshotsWideAndNarrowLightAndDark)
{
    if (qEnvironmentVariable("QF_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "QF_SCREENSHOTS is not set";
    for (const bool dark : {false, true}) {
        scope->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
        for (const int width : {1280, 480}) {
            // The size is set before the pages are made, so they are laid out for that width from
            // the start.
            scope->resize(width, 800);
            const QString tail = u"-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s);
            open(19, 23, 1);
            shoot(u"ol-psalm23"_s + tail);
            // Popping each page before the next is pushed keeps the stack from growing over the
            // four rounds.
            stack->pop();
            ReverseInterlinearScreen* ril =
                new ReverseInterlinearScreen(olPageSources(*state), StateOpeners::of(*state), Ref{43, 3, 16}, u"en"_s);
            stack->push(ril);
            drain();
            shoot(u"ril-john3"_s + tail);
            stack->pop();
            drain();
        }
    }
}

} // namespace
} // namespace qf
