// The reader's selection on the carried King James pack: choosing verses with clicks, Shift and
// Ctrl+A, the selection bar's status and buttons, copying as plain text and HTML, running the range
// on, starring and tagging the spans, History, and the copy-format sheet with its live preview.

#include "ui/reader/selection/ReaderSelect.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "data/quote/CopyFormat.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/VerseItemRow.h"
#include "ui/reader/quote/QuoteFormatSheet.h"
#include "ui/reader/selection/ReadSelectBar.h"
#include "ui/reader/selection/SpanTagSheet.h"
#include "ui/reader/text/VerseText.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/verse/VerseSheetMarks.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Book 43 is John here: the status texts in the tests read its verses as "John 3:16".
Ref john(int chapter, int verse)
{
    return Ref{43, chapter, verse};
}

// Every test gets a started reader over the carried packs. The helpers reach widgets by object
// name and drain after each action, so the checks that follow see the finished result.
class ReaderSelectTest : public test::ReaderFixture
{
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        // The skip macro leaves SetUp at once and gtest then passes over the test body. It still
        // calls TearDown, so the steps there must also work when no reader was started.
        if (!start())
            GTEST_SKIP() << "the carried packs were not built";
    }
    void TearDown() override
    {
        // A test may end with its sheet still open, as the tagging test does, so the sheet goes
        // before the base's own teardown.
        closeLowerSheet();
        ReaderFixture::TearDown();
    }

    // The centre of the verse with that key, in the list's viewport.
    std::optional<QPoint> verseAt(const QString& key)
    {
        // Only rows the list has positions for are searched. A verse in none of them gives
        // nullopt, which click() turns into a fatal failure instead of clicking somewhere else.
        for (const ItemPosition& position : screen().list()->positions()) {
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index))) {
                QRect box;
                if (row->block(key, &box)) {
                    // The block's box is relative to its row, and the item's corner places the row
                    // in the viewport. A block 40 down in a row that starts at 120 is clicked at y
                    // = 120 + 40 + 10 = 170.
                    const QRect at = box.translated(screen().list()->itemRect(position.index).topLeft());
                    // Right of the number, on the first line.
                    return QPoint(at.left() + 60, at.top() + 10);
                }
            }
        }
        return std::nullopt;
    }
    // Sends a real mouse click to the list's viewport, since verses are painted blocks within a
    // row and not buttons. A failed ASSERT here leaves only this helper, and the test itself runs
    // on.
    void click(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const auto at = verseAt(key);
        ASSERT_TRUE(at) << key.toStdString();
        QTest::mouseClick(screen().list()->viewport(), Qt::LeftButton, modifiers, *at);
        drain();
    }
    ReadSelection& selection() { return screen().selection().selection(); }
    ReadSelectBar* bar() { return screen().findChild<ReadSelectBar*>(u"reader-select-bar"_s); }
    // The widget with that key anywhere, a shown one first (redrawn sheets leave old ones behind
    // until the loop deletes them).
    template <typename T = QWidget> T* find(const QString& key)
    {
        // Remembers the first hidden match while the search goes on through the other windows. A
        // caller may therefore get a hidden widget and must ask isVisible() itself; null means
        // that no widget of that type and name exists at all.
        T* hidden = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<T*> found = top->findChildren<T*>(key);
            // findChildren looks only below a widget, so a window that carries the name itself has
            // to be added by hand.
            if (auto* self = qobject_cast<T*>(top); self && top->objectName() == key)
                found.prepend(self);
            for (T* widget : found) {
                if (widget->isVisible())
                    return widget;
                hidden = hidden ? hidden : widget;
            }
        }
        return hidden;
    }
    // Triggers the button directly, so it need not lie under a reachable point. Qt ignores click()
    // on a disabled button without a word, which is why the enabled state is asserted first.
    void press(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isEnabled()) << key.toStdString();
        button->click();
        drain();
    }
};

TEST_F(ReaderSelectTest, ClickThenShiftClickChoosesARangeAndCtrlCCopiesIt)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    // Ctrl+click enters select mode with this verse as one end of a range, and the status asks for
    // the other end. The Shift+click on 18 then fills in 17, giving three verses.
    click(u"en.43.3.16"_s, Qt::ControlModifier);
    EXPECT_TRUE(selection().active());
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->status(), u"Now tap the other end of the range."_s);
    click(u"en.43.3.18"_s, Qt::ShiftModifier);
    EXPECT_EQ(selection().chosenRefs(), (QList<Ref>{john(3, 16), john(3, 17), john(3, 18)}));
    EXPECT_EQ(bar()->status(), u"John 3:16-18  ·  3 selected"_s);

    QuoteOptions options;
    options.rich = true;
    // The copy takes its format from the stored settings, so writing them here is enough to make
    // the next Ctrl+C put HTML beside the plain text.
    setCopyOptions(state().settings(), options);
    QTest::keyClick(&screen(), Qt::Key_C, Qt::ControlModifier);
    drain();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().contains(u"For God so loved the world"_s)) << data->text().toStdString();
    EXPECT_TRUE(data->text().contains(u"John 3:16-18"_s));
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains(u"<p dir='ltr'>"_s));
    EXPECT_EQ(bar()->status(), u"Copied: John 3:16-18"_s);

    // With default options the same range is copied again without HTML, and the status says so.
    // The clipboard is asked afresh below because the earlier mime data does not outlive the new
    // copy.
    setCopyOptions(state().settings(), QuoteOptions{});
    press(u"reader-select-copy"_s);
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
    EXPECT_EQ(bar()->status(), u"Copied as plain text: John 3:16-18"_s);

    // A plain click while selecting takes one verse out again.
    click(u"en.43.3.17"_s);
    EXPECT_EQ(selection().chosenRefs(), (QList<Ref>{john(3, 16), john(3, 18)}));
    // Done leaves select mode though verses 16 and 18 are still chosen, and the bar goes with it.
    press(u"reader-select-done"_s);
    EXPECT_FALSE(selection().active());
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(ReaderSelectTest, CtrlAChoosesTheChapterAndRunOnReachesTheBookEnd)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    QTest::keyClick(&screen(), Qt::Key_A, Qt::ControlModifier);
    drain();
    // John 3 has 36 verses, and all of them are chosen whether or not they are scrolled into view.
    // Choosing them all leaves no anchor, so no range is waiting for its other end.
    EXPECT_EQ(selection().chosenRefs().size(), 36);
    EXPECT_FALSE(selection().anchor());
    EXPECT_EQ(bar()->status(), u"John 3:1-36  ·  36 selected"_s);
    QTest::keyClick(&screen(), Qt::Key_Escape);
    drain();
    EXPECT_FALSE(selection().active()) << "Esc leaves select mode";
    EXPECT_FALSE(bar()->isVisible());
    QTest::keyClick(&screen(), Qt::Key_A, Qt::ControlModifier);
    drain();

    // Clear empties the choice but stays in select mode, unlike Esc above. The bar falls back to
    // its opening hint.
    press(u"reader-select-clear"_s);
    EXPECT_TRUE(selection().active());
    EXPECT_EQ(bar()->status(),
              u"Tap verses to choose them. Long-press one, then tap another, to choose all between."_s);
    // Copying, starring and running on need at least one verse, so they are off while nothing is
    // chosen. The format sheet only sets options and stays open to use.
    for (const QString& key : {u"reader-select-copy"_s, u"reader-select-favorite"_s, u"reader-select-extend"_s})
        EXPECT_FALSE(find(key)->isEnabled()) << key.toStdString();
    EXPECT_TRUE(find(u"reader-select-format"_s)->isEnabled());

    // With nothing chosen, Shift+click has no range to close and simply starts at verse 16, which
    // gives the run-on its beginning.
    click(u"en.43.3.16"_s, Qt::ShiftModifier);
    auto* extend = find<QToolButton>(u"reader-select-extend"_s);
    ASSERT_NE(extend, nullptr);
    // The menu's actions are looked up by name and triggered directly, so the menu never has to
    // pop up and block the test.
    QAction* toChapter = extend->menu()->findChild<QAction*>(u"extend-chapter"_s);
    QAction* toBook = extend->menu()->findChild<QAction*>(u"extend-book"_s);
    ASSERT_TRUE(toChapter && toBook);
    toChapter->trigger();
    drain();
    // The run starts at the chosen verse 16 and ends with the chapter at 36. The status then shows
    // the range without a count of chosen verses.
    EXPECT_EQ(selection().extendTo(), john(3, 36));
    EXPECT_EQ(bar()->status(), u"John 3:16-36"_s);
    toBook->trigger();
    drain();
    // The second run-on replaces the first end: from John 3:36 it moves to John 21:25, the last
    // verse of the book.
    EXPECT_EQ(selection().extendTo(), john(21, 25));
}

TEST_F(ReaderSelectTest, StarAndTagsGoOnEverySpanAtOnce)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    click(u"en.43.3.16"_s, Qt::ControlModifier);
    // The first plain click closes the range that Ctrl+click began, so 16 and 18 take 17 along.
    // The next click finds no open range and adds 20 alone, which makes the two spans 16-18 and
    // 20.
    click(u"en.43.3.18"_s);
    click(u"en.43.3.20"_s);
    UserStore& user = *state().user();
    const QList<Span> spans{{john(3, 16), john(3, 18)}, {john(3, 20), john(3, 20)}};
    press(u"reader-select-favorite"_s);
    EXPECT_TRUE(user.tagsOfSpans(spans).contains(user.starId()));
    EXPECT_EQ(bar()->status(), u"Starred: John 3:16-18, 20"_s);
    // The same button works as a switch: once the spans carry the star, pressing it again takes
    // the star off them all.
    press(u"reader-select-favorite"_s);
    EXPECT_FALSE(user.tagsOfSpans(spans).contains(user.starId()));
    EXPECT_EQ(bar()->status(), u"Star taken off: John 3:16-18, 20"_s);

    const qint64 love = user.createTag(u"Love"_s, 0xFF2E7D32);
    press(u"reader-select-tag"_s);
    // The sheet is waited for, since it need not be there as soon as the press returns.
    ASSERT_TRUE(waitFor([&] { return find(u"span-tag-sheet"_s) != nullptr; }));
    press(u"tag-chip-"_s + QString::number(love));
    // tagsOfSpans gives just the new tag, as the star was taken off above. The store holds one
    // entry per span, so the four verses 16, 17, 18 and 20 make two entries.
    EXPECT_EQ(user.tagsOfSpans(spans), QSet<qint64>{love});
    EXPECT_EQ(user.taggedVerses(love).size(), 2);
    // The sheet read the chips again: the tag is now on, and switching it takes it off.
    press(u"tag-chip-"_s + QString::number(love));
    EXPECT_TRUE(user.taggedVerses(love).isEmpty());
}

TEST_F(ReaderSelectTest, UntaggingOneVerseOfARangeCanBeUndone)
{
    show(800, 800);
    UserStore& user = *state().user();
    const qint64 star = user.starId();
    // Verse 17 lies in both spans, the wide 1-30 and the narrow 17-17. Taking the mark off verse
    // 17 must therefore remove both, or the verse would still count as starred.
    user.setTaggedSpans(star, {{john(3, 1), john(3, 30)}, {john(3, 17), john(3, 17)}}, true);
    // Kept for the comparison at the end: undo has to bring back both spans exactly, not one span
    // that happens to cover the same verses.
    const QList<TaggedVerse> before = user.taggedVerses(star);
    LangDb& db = *state().databases().lang(u"en"_s);
    const Unit unit = *db.holder(john(3, 17));
    QWidget page;
    // The page owns the messenger, and the mark switch finds it through the page it is given. No
    // reader screen takes part in this step.
    new Messenger(&page);
    page.resize(600, 400);
    page.show();
    // The closing false asks for the mark to be off. The message names the wide span, so the user
    // learns that more than verse 17 lost its star.
    toggleVerseMark(&page, state().tags(), state(), db, unit, star, false);
    EXPECT_TRUE(user.taggedVerses(star).isEmpty());
    EXPECT_EQ(Messenger::of(&page)->text(), u"Removed from verses 3:1-30"_s);
    // The messenger goes by this object name while it offers an undo, so finding it shows that the
    // offer was made.
    auto* offer = page.findChild<Messenger*>(u"deleted-undo"_s);
    ASSERT_NE(offer, nullptr);
    offer->findChild<QAbstractButton*>(u"messenger-action"_s)->click();
    EXPECT_EQ(user.taggedVerses(star), before);
}

TEST_F(ReaderSelectTest, FormatSheetSwitchesChangeThePreviewAtOnceAndAreSaved)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    click(u"en.43.3.16"_s, Qt::ControlModifier);
    click(u"en.43.3.17"_s);
    press(u"reader-select-format"_s);
    ASSERT_TRUE(waitFor([&] { return find(u"fmt-sheet"_s) != nullptr; }));
    // Looks the preview up each time, because a switch may redraw the sheet and leave an old
    // pointer on a widget that is waiting for deletion.
    const auto preview = [&] { return find<QTextEdit>(u"fmt-preview-plain"_s); };
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->toPlainText().startsWith(u"16 For God"_s)) << preview()->toPlainText().toStdString();
    // Numbers are on by default, so the preview begins "16 For God". Switching them off drops the
    // 16 and stores the choice at once, with no save step.
    press(u"fmt-numbers"_s);
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->toPlainText().startsWith(u"For God"_s));
    EXPECT_FALSE(copyOptions(state().settings()).numbers);
    press(u"fmt-rich"_s);
    auto* rich = find<QTextEdit>(u"fmt-preview-rich"_s);
    ASSERT_NE(rich, nullptr);
    EXPECT_TRUE(copyOptions(state().settings()).rich);
    // The options are kept in the user store as one text under copy_format, so the switch is
    // checked there as well as through copyOptions().
    EXPECT_TRUE(state().user()->setting(u"copy_format"_s)->contains(u"rich=1"_s));
    // The switch exists but is hidden, and find() hands back hidden widgets too. With a single
    // language there is nothing to set together.
    EXPECT_EQ(find(u"fmt-together"_s)->isVisible(), false) << "one language only";
    press(u"fmt-copy"_s);
    // A null result means that no sheet is left, not even a hidden one: copying closes it.
    EXPECT_EQ(find(u"fmt-sheet"_s), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(ReaderSelectTest, PreviewShowsPackMarkupAsCharacters)
{
    show(800, 800);
    // The quote is built by hand so that the verse text can hold markup characters, whatever the
    // packs contain.
    Unit unit;
    unit.ref = john(3, 16);
    unit.seq = 1;
    unit.text = u"For <b>God</b> & so"_s;
    QuoteLang lang;
    lang.lang = u"en"_s;
    lang.version = u"KJV"_s;
    lang.bookName = [](int) { return u"John"_s; };
    lang.units = {unit};
    QuoteOptions options;
    options.rich = true;
    setCopyOptions(state().settings(), options);
    // The sheet asks a function for its quotes instead of holding them. The lambda keeps its own
    // copy of the language data.
    QuoteFormatSheet sheet(
        state().settings(), state(), [lang] { return QList<QuoteLang>{lang}; }, [] {});
    auto* rich = sheet.findChild<QTextEdit*>(u"fmt-preview-rich"_s);
    ASSERT_NE(rich, nullptr);
    // Read as HTML, the text would lose its tags and show as "For God & so". Seeing the tags in
    // the plain text proves that they were escaped on the way into the rich preview.
    EXPECT_TRUE(rich->toPlainText().startsWith(u"For <b>God</b> & so"_s)) << rich->toPlainText().toStdString();

    // With no language to quote, a hint stands in for the preview, and neither copying nor sharing
    // can be started.
    QuoteFormatSheet empty(
        state().settings(), state(), [] { return QList<QuoteLang>{}; }, [] {});
    EXPECT_NE(empty.findChild<QTextEdit*>(u"fmt-preview-hint"_s), nullptr);
    EXPECT_FALSE(empty.findChild<QPushButton*>(u"fmt-copy"_s)->isEnabled());
    EXPECT_FALSE(empty.findChild<QPushButton*>(u"fmt-share"_s)->isEnabled());
}

TEST_F(ReaderSelectTest, WordsModeQuotesThePickedWordsOnly)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    click(u"en.43.3.16"_s, Qt::ControlModifier);
    find<QAbstractButton>(u"reader-select-words-words"_s)->click();
    drain();
    EXPECT_TRUE(selection().words());
    EXPECT_EQ(bar()->status(), u"Tap the first word you want, then the last."_s);
    const Unit unit = *state().databases().lang(u"en"_s)->holder(john(3, 16));
    // Picks by word index straight on the selection, so the test does not depend on where the
    // words are drawn. The first pick sets the start and the second the end, giving words 1 to 3.
    screen().selection().pick(u"en"_s, unit, 1);
    screen().selection().pick(u"en"_s, unit, 3);
    const QList<QuoteLang> langs = screen().selection().quoteLangs();
    ASSERT_EQ(langs.size(), 1);
    EXPECT_EQ(langs[0].firstWord, 1);
    EXPECT_EQ(langs[0].lastWord, 3);
    // In words mode the verse chosen by Ctrl+click no longer counts as a chosen verse. The quote
    // rests on the picked words alone.
    EXPECT_TRUE(selection().chosenRefs().isEmpty());
    press(u"reader-select-history"_s);
    EXPECT_TRUE(bar()->status().startsWith(u"Added to History: John 3:16"_s)) << bar()->status().toStdString();
}

// Pictures to look at (QF_SCREENSHOTS): the bar with a range and the format sheet, wide and narrow,
// light and dark.
TEST_F(ReaderSelectTest, BarAndFormatSheetFitWideAndNarrow)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    click(u"en.43.3.16"_s, Qt::ControlModifier);
    click(u"en.43.3.18"_s);
    // The sheet lies over the window as it does over the frame.
    setLowerSheetHost(screen().window());
    // The palette belongs to the whole application, so the present one is kept and put back after
    // the loops.
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
        for (const int width : {1280, 480}) {
            show(width, 800);
            const QString name = u"select-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s);
            ASSERT_TRUE(bar()->isVisible());
            // A button's geometry is relative to its parent, which may be a box inside the bar, so
            // the parent's offset is added. A button at (8, 4) in a box at (100, 0) is tested at
            // (108, 4).
            for (QWidget* button : bar()->findChildren<QAbstractButton*>())
                EXPECT_TRUE(bar()->rect().contains(
                    button->geometry().translated(button->parentWidget()->mapTo(bar(), QPoint()))))
                    << name.toStdString() << " " << button->objectName().toStdString();
            shoot(name);
            press(u"reader-select-format"_s);
            ASSERT_TRUE(waitFor([&] { return find(u"fmt-sheet"_s) != nullptr; }));
            drain();
            // Shows that the sheet went into the host set above and did not open a window of its
            // own.
            EXPECT_EQ(find(u"fmt-sheet"_s)->window(), screen().window());
            shoot(u"format-"_s + name);
            // Each round closes its sheet, so the next one is opened at the new width and colours
            // and is not mistaken for the old one.
            closeLowerSheet();
            drain();
        }
    }
    // Host and palette are shared beyond this fixture and would otherwise carry over into the
    // tests that follow.
    setLowerSheetHost(nullptr);
    QApplication::setPalette(before);
}

} // namespace
} // namespace qf
