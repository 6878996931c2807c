// The place picker over the small English edition: its levels, the find row and the list, the
// keyboard, the header's buttons and the grid's sizes as the window changes.

#include "ui/pickers/BookPicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "main/pages/pickers/BookPickerOpener.h"
#include "state/search/SearchHandOver.h"
#include "ui/pickers/PickerCell.h"
#include "ui/pickers/PickerTiles.h"
#include "ui/shell/ShellFixture.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Opens the picker over a plain caller widget inside the shell's window. The helpers that open,
// click or press a key end with settle(), and picker() and find() search anew on each call, so
// tests see the widgets as they stand after a rebuild.
class BookPickerTest : public ShellFixture
{
protected:
    // The edition is installed before started() runs. The window has to be on screen because
    // picker() and click() go by visibility and the keyboard tests by focus.
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
        m_caller = mount<QWidget>([](QWidget* parent) { return new QWidget(parent); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Overwrites any `closed` callback in `options` with the counter. Returns null when no picker
    // is visible afterwards.
    BookPicker* open(PickerLevel level = PickerLevel::Book, BookPickerOptions options = {})
    {
        options.closed = [this] { ++m_closed; };
        showBookPicker(m_caller, *m_state, level, std::move(options));
        settle();
        return picker();
    }

    // A closed dialog can remain a child of the window until it is deleted, so hidden ones are
    // passed over and null means that no picker is open.
    BookPicker* picker() const
    {
        for (auto* dialog : m_window->findChildren<BookPicker*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Runs queued work and removes what rebuilds replaced.
    static void settle()
    {
        // processEvents() alone does not promise to run deferred deletes, so they are sent
        // explicitly; otherwise find() could return a widget that a rebuild has replaced. Several
        // rounds are made because handling one event can queue another.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Null means either that the widget is missing or that no picker is open.
    template <typename T = QWidget> T* find(const QString& key) const
    {
        BookPicker* dialog = picker();
        return dialog ? dialog->findChild<T*>(key) : nullptr;
    }

    // A failed ASSERT leaves only this helper, and the test carries on after the call.
    void click(const QString& key)
    {
        auto* widget = find<QWidget>(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        ASSERT_TRUE(widget->isVisible() && widget->isEnabled()) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    // The key goes to whatever holds the focus, so a test that uses it also depends on the picker
    // having placed the focus rightly.
    void key(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
        settle();
    }

    // Names the tiles in slot order. Empty slots that fill up a row are not PickerCells and are
    // left out, so the size counts real tiles only.
    QStringList tileKeys() const
    {
        QStringList keys;
        if (PickerTiles* tiles = picker() ? picker()->tiles() : nullptr)
            for (QWidget* slot : tiles->slotWidgets())
                if (qobject_cast<PickerCell*>(slot))
                    keys.append(slot->objectName());
        return keys;
    }

    QWidget* m_caller = nullptr;
    // Counts over every picker opened in one test.
    int m_closed = 0;
};

TEST_F(BookPickerTest, WalksFromBooksToAVerseAndOpensTheReaderThere)
{
    m_state->reading().open(43, 3, 16);
    BookPicker* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->geometry().size(), m_window->size());
    EXPECT_EQ(dialog->level(), PickerLevel::Book);
    EXPECT_EQ(tileKeys().size(), 66);
    EXPECT_TRUE(find<PickerCell>(u"book-43"_s)->look().current);
    EXPECT_FALSE(find<PickerCell>(u"book-1"_s)->look().current);
    EXPECT_EQ(find<PickerCell>(u"book-19"_s)->toolTip(), u"Psalms"_s);

    click(u"book-19"_s);
    EXPECT_EQ(dialog->level(), PickerLevel::Chapter);
    // All 66 books have a tile, but the levels below follow what the small edition holds: one
    // chapter of Psalms with two verses.
    EXPECT_EQ(tileKeys(), QStringList{u"n-23"_s});
    EXPECT_EQ(find(u"picker-scroll"_s) != nullptr, true);
    click(u"n-23"_s);
    EXPECT_EQ(dialog->level(), PickerLevel::Verse);
    EXPECT_EQ(tileKeys(), (QStringList{u"n-1"_s, u"n-2"_s}));
    click(u"n-2"_s);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(m_closed, 1);
    // No onVerse callback was given, so the picked verse becomes the reading place.
    EXPECT_EQ(m_state->reading().book(), 19);
    EXPECT_EQ(m_state->reading().chapter(), 23);
    EXPECT_EQ(m_state->reading().verse(), 2);
}

TEST_F(BookPickerTest, OpensAtTheLevelAskedAndMarksOnlyTheStartingPlace)
{
    m_state->reading().open(43, 3, 16);
    BookPicker* dialog = open(PickerLevel::Verse);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->level(), PickerLevel::Verse);
    EXPECT_TRUE(find<PickerCell>(u"n-16"_s)->look().current);
    EXPECT_TRUE(find<PickerCell>(u"n-16"_s)->look().dots);
    // Back to the chapters: chapter 3 is current; chapter 4 holds no current verse.
    click(u"picker-back"_s);
    EXPECT_EQ(dialog->level(), PickerLevel::Chapter);
    EXPECT_TRUE(find<PickerCell>(u"n-3"_s)->look().current);
    // The place being read is still 3:16, so the mark has to depend on the chapter and not on the
    // verse number alone.
    click(u"n-4"_s);
    for (const QString& key : tileKeys())
        EXPECT_FALSE(find<PickerCell>(key)->look().current) << key.toStdString();
    // The book piece of the trail leads back to the books.
    click(u"trail-book"_s);
    EXPECT_EQ(dialog->level(), PickerLevel::Book);
    click(u"picker-close"_s);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(m_closed, 1);
    // Moving through the levels and closing without a pick leaves the reading place as it was.
    EXPECT_EQ(m_state->reading().verse(), 16);
}

TEST_F(BookPickerTest, ACallbackTakesTheVerseAndTheWholeChapterStaysAway)
{
    std::optional<Ref> picked;
    BookPickerOptions options;
    // `picked` is captured by reference, so it has to outlive the picker.
    options.onVerse = [&picked](int book, int chapter, int verse) { picked = Ref{book, chapter, verse}; };
    // The given place decides where the picker starts and what it marks, instead of the reading
    // place.
    options.place = Ref{1, 1, 2};
    open(PickerLevel::Verse, std::move(options));
    EXPECT_TRUE(find<PickerCell>(u"n-2"_s)->look().current);
    EXPECT_EQ(find(u"whole-chapter"_s), nullptr);
    click(u"n-3"_s);
    EXPECT_EQ(picked, (Ref{1, 1, 3}));
    // With a callback the verse goes there only: the reading place stays in the book the state
    // began with, though Genesis was picked.
    EXPECT_EQ(m_state->reading().book(), 43);
}

TEST_F(BookPickerTest, ClosingTheDialogClosesItAtAnyLevelWithoutAPick)
{
    m_state->reading().open(43, 3, 16);
    BookPicker* dialog = open(PickerLevel::Verse);
    ASSERT_NE(dialog, nullptr);
    // close() ends the picker at once even from the verses, where Escape would only step back to
    // the chapters.
    dialog->close();
    settle();
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_state->reading().verse(), 16);
}

TEST_F(BookPickerTest, WholeChapterOpensWithoutAVerse)
{
    m_state->reading().open(43, 3, 16);
    open(PickerLevel::Verse);
    click(u"whole-chapter"_s);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(m_state->reading().chapter(), 3);
    // The verse has to be emptied; keeping 16 would mean a verse was still chosen.
    EXPECT_EQ(m_state->reading().verse(), std::nullopt);
}

TEST_F(BookPickerTest, SearchButtonsHandTheBookOrChapterToTheSearchScreen)
{
    m_state->reading().open(43, 3, 16);
    open(PickerLevel::Verse);
    click(u"picker-search-chapter"_s);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(m_state->view().tab(), Tab::Search);
    EXPECT_EQ(m_state->search().searchFrom, (SearchFrom{u"en"_s, 43, 3}));
    EXPECT_EQ(m_state->search().searchScope, Width::Chapter);

    // Opened from the search tab this time; the reading place is still John 3, so the book handed
    // over is 43 again.
    open(PickerLevel::Chapter);
    click(u"picker-search-book"_s);
    // Searching a whole book leaves the chapter empty, where the chapter button filled in 3.
    EXPECT_EQ(m_state->search().searchFrom, (SearchFrom{u"en"_s, 43, std::nullopt}));
    EXPECT_EQ(m_state->search().searchScope, Width::Book);
}

TEST_F(BookPickerTest, FindRowNarrowsTheBooksAndTheNewTestamentStillStartsARow)
{
    BookPicker* dialog = open();
    click(u"picker-find-open"_s);
    EXPECT_TRUE(dialog->findOpen());
    auto* field = find<QLineEdit>(u"picker-find"_s);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
    // Typed key by key, so the field has to keep its focus while the tiles are rebuilt under it; a
    // lost focus is caught below.
    QTest::keyClicks(field, u"1 co"_s);
    settle();
    EXPECT_EQ(tileKeys(), QStringList{u"book-46"_s});
    EXPECT_TRUE(field->hasFocus());

    field->setText(u"j"_s);
    settle();
    const QStringList narrowed = tileKeys();
    EXPECT_TRUE(narrowed.contains(u"book-6"_s) && narrowed.contains(u"book-43"_s)) << narrowed.join(u' ').toStdString();
    // The Old Testament books end in empty slots up to the row's end.
    const QList<QWidget*> slotsShown = dialog->tiles()->slotWidgets();
    // `book-` is five characters long, so mid(5) gives the number: `book-43` gives 43. Matthew is
    // 40, the first book of the New Testament.
    const auto firstNew = std::find_if(slotsShown.begin(), slotsShown.end(), [](QWidget* w) {
        return w->objectName().startsWith(u"book-"_s) && w->objectName().mid(5).toInt() >= 40;
    });
    ASSERT_NE(firstNew, slotsShown.end());
    // An index that divides evenly by the column count starts a row: with ten columns 10 or 20
    // would pass and 13 would not. This holds however many Old Testament books match.
    EXPECT_EQ((firstNew - slotsShown.begin()) % dialog->grid().columnCount, 0);

    field->setText(u"zzz"_s);
    settle();
    EXPECT_NE(find(u"picker-find-none"_s), nullptr);
    // Clearing also closes the find row, which brings all the books back.
    click(u"picker-find-clear"_s);
    EXPECT_FALSE(dialog->findOpen());
    EXPECT_EQ(tileKeys().size(), 66);
}

TEST_F(BookPickerTest, ListModePicksABookAndLeavesWithAnEmptyFindText)
{
    BookPicker* dialog = open();
    click(u"picker-list-toggle"_s);
    EXPECT_TRUE(dialog->listMode());
    EXPECT_NE(find(u"book-list"_s), nullptr);
    EXPECT_NE(find(u"picker-close"_s), nullptr);
    // The list shows the find field without a press on the find button.
    auto* field = find<QLineEdit>(u"picker-find"_s);
    field->setText(u"gen"_s);
    settle();
    // Leaving the list empties the text; `gen` would otherwise go on narrowing the grid.
    click(u"picker-list-toggle"_s);
    EXPECT_FALSE(dialog->listMode());
    EXPECT_TRUE(find<QLineEdit>(u"picker-find"_s)->text().isEmpty());

    click(u"picker-list-toggle"_s);
    // Picking a name leaves list mode as well, since the chapters are shown as tiles.
    click(u"book-name-43"_s);
    EXPECT_FALSE(dialog->listMode());
    EXPECT_EQ(dialog->level(), PickerLevel::Chapter);
    EXPECT_EQ(dialog->book(), 43);
}

TEST_F(BookPickerTest, KeysMoveBetweenTilesOpenThemAndGoBackThenClose)
{
    m_state->reading().open(43, 3, 16);
    BookPicker* dialog = open();
    // The focus starts on the book being read, so the arrow keys move from there.
    EXPECT_EQ(QApplication::focusWidget(), find(u"book-43"_s));
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), find(u"book-44"_s));
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), find(u"book-43"_s));
    key(Qt::Key_Up);
    // Up keeps the column: with 10 columns Ezekiel (slot 33) stands above Mark (slot 43).
    const QList<QWidget*>& grid = dialog->tiles()->slotWidgets();
    // With ten columns the 39 Old Testament books and one empty slot put John at index 43, so Up
    // has to reach index 33.
    EXPECT_EQ(QApplication::focusWidget(), grid.value(grid.indexOf(find(u"book-43"_s)) - dialog->grid().columnCount));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->level(), PickerLevel::Chapter);
    EXPECT_EQ(dialog->book(), 43);
    // The chapters open on the one being read; each step back stands on the tile it came through.
    EXPECT_EQ(QApplication::focusWidget(), find(u"n-3"_s));
    // Right moves from chapter 3 to 4 before Return, so the step back below has to land on `n-4`,
    // the tile gone through, and not on the chapter being read.
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->level(), PickerLevel::Verse);
    key(Qt::Key_Escape);
    EXPECT_EQ(dialog->level(), PickerLevel::Chapter);
    EXPECT_EQ(QApplication::focusWidget(), find(u"n-4"_s));
    key(Qt::Key_Escape);
    EXPECT_EQ(dialog->level(), PickerLevel::Book);
    EXPECT_EQ(QApplication::focusWidget(), find(u"book-43"_s));
    // At the books there is no level left to go back to, so Escape closes the picker.
    key(Qt::Key_Escape);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(m_closed, 1);
}

TEST_F(BookPickerTest, GridKeepsTheTallestHeightUntilTheWidthChanges)
{
    BookPicker* dialog = open();
    // A copy, so the first sizes are still there to compare after the window has changed.
    const PickerGrid wide = dialog->grid();
    EXPECT_EQ(wide.columnCount, 10);
    // A lower window at the same width (an on-screen keyboard) keeps the tiles.
    resizeTo({1280, 500});
    settle();
    EXPECT_EQ(dialog->grid().columnCount, wide.columnCount);
    EXPECT_EQ(dialog->grid().cellHeight, wide.cellHeight);
    resizeTo({480, 800});
    settle();
    // A new width has the grid worked out afresh, here with fewer columns.
    EXPECT_EQ(dialog->grid().columnCount, 6);
    EXPECT_EQ(tileKeys().size(), 66);
    // The Old Testament's 39 books end in three empty slots: Matthew starts row 8.
    EXPECT_EQ(dialog->tiles()->slotWidgets().indexOf(find(u"book-40"_s)), 42);
}

} // namespace
} // namespace qf::test
