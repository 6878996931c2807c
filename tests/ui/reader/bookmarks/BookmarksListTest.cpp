// The bookmarks list on the carried packs: deletions with their undo in the sheet and in the
// history tab, the active bookmark's deletion, renaming, the order of last use, and the time line
// under each bookmark.

#include "ui/reader/bookmarks/BookmarksList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "main/pages/reader/BookmarksSheetOpener.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/reading/Reading.h"
#include "ui/history/rows/BookmarkLine.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/StartedReader.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Tests drive real widgets: they click what they find by object name, let pending work run with
// drain(), and then check both the widgets and the rows in the user store. Most go through the
// open sheet. The history tab test builds its own list instead, and the time line test needs no
// widget at all.
class BookmarksListTest : public test::StartedReader
{
protected:
    void SetUp() override
    {
        StartedReader::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop too
        // before it touches the state.
        if (IsSkipped())
            return;
        // Only the bookmarks a test makes.
        for (const BookmarkRow& row : user().bookmarkRows())
            user().deleteBookmark(row.id);
        // The loop changes the store directly, so the bookmarks state is told afterwards, once for
        // all the deletions.
        state().bookmarks().bookmarkChanged(0);
    }
    UserStore& user() { return *state().user(); }
    // Writes to the store and then tells the state, as a direct write would otherwise go
    // unannounced. The returned id is also the tail of the widget names, such as bm-row-<id>.
    qint64 add(const QString& code, const QString& label = {})
    {
        const qint64 id = user().addBookmark(code, label);
        state().bookmarks().bookmarkChanged(id);
        return id;
    }
    // The shown one: rows and dialogs that went away may wait for their deletion.
    template <typename T = QWidget> static T* in(QWidget* where, const QString& key)
    {
        // The search covers all descendants, and a hidden match counts as absent. A null result is
        // therefore also how the tests check that a row has gone.
        for (T* found : where->findChildren<T*>(key))
            if (found->isVisible())
                return found;
        return nullptr;
    }
    // A failed ASSERT here leaves only this helper, not the calling test, which goes on with its
    // next line. ASSERT also needs a function that returns void.
    static void press(QWidget* where, const QString& key)
    {
        auto* button = in<QAbstractButton>(where, key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isVisible()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The list of the open bookmarks sheet.
    QWidget* sheet()
    {
        // The sheet is not looked for under the screen but in every top-level widget. One that has
        // closed may still exist, so only a visible one counts, and null means that no sheet is
        // open.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* list = top->findChild<BookmarksList*>(u"bm-sheet"_s); list && top->isVisible())
                return list;
        return nullptr;
    }
    QWidget* openSheet()
    {
        // The button that opens the sheet sits in the bookmark bar, so the bar is turned on before
        // the window is shown.
        state().bookmarks().setBookmarkBar(true);
        show(1280, 800);
        drain();
        auto* list = screen().findChild<QAbstractButton*>(u"bm-bar-list"_s);
        // ASSERT cannot be used in a function that returns a value, so a missing button is
        // recorded here and null is returned for the caller to assert on.
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        QTest::mouseClick(list, Qt::LeftButton);
        drain();
        return sheet();
    }
    static QString id(qint64 n) { return QString::number(n); }
};

TEST_F(BookmarksListTest, DeletingTwoInTheSheetOnlyTheSecondCanBeUndoneUnderItsOldId)
{
    const qint64 john = add(u"qf:en/john/3/16"_s, u"Love"_s);
    const qint64 psalm = add(u"qf:en/psalms/23/1"_s);
    const qint64 genesis = add(u"qf:en/genesis/1/1"_s);
    // Copied before anything is deleted, so that the whole row, id included, can be compared after
    // the undo.
    const BookmarkRow kept = user().bookmarkRow(psalm).value();
    QWidget* list = openSheet();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(in<QLabel>(list, u"bm-list-hint"_s)->text(), state().t(u"app.bm_list_hint"_s));
    ASSERT_NE(in(list, u"bm-row-"_s + id(john)), nullptr);

    // Genesis goes first and the psalm second. The single undo then brings back the psalm alone,
    // and Genesis stays deleted.
    press(list, u"bm-delete-"_s + id(genesis));
    drain();
    press(list, u"bm-delete-"_s + id(psalm));
    drain();
    EXPECT_EQ(in(list, u"bm-row-"_s + id(psalm)), nullptr);
    auto* strip = in(list, u"deleted-undo"_s);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(in<QLabel>(strip, u"deleted-undo-text"_s)->text(), u"Bookmark deleted"_s);

    press(list, u"deleted-undo-action"_s);
    drain();
    // The pointer dates from before the undo, so this asks whether that same strip is now hidden.
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(user().bookmarkRow(psalm), kept);
    EXPECT_FALSE(user().bookmarkRow(genesis));
    EXPECT_NE(in(list, u"bm-row-"_s + id(psalm)), nullptr);
}

TEST_F(BookmarksListTest, DeletingTheActiveOneEmptiesTheBarAndUndoDoesNotMakeItActive)
{
    const qint64 john = add(u"qf:en/john/3/16"_s);
    // Makes the bookmark the active one before the sheet is built, so its row starts out checked.
    ASSERT_TRUE(state().bookmarks().goToBookmark(john));
    QWidget* list = openSheet();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(in<QAbstractButton>(list, u"bm-row-"_s + id(john))->isChecked());

    press(list, u"bm-delete-"_s + id(john));
    drain();
    EXPECT_FALSE(state().bookmarks().activeBookmark());
    EXPECT_NE(in(&screen(), u"bm-bar-none"_s), nullptr);
    // The label that held the hint in the test above now says that there are no bookmarks, since
    // the only one was deleted.
    EXPECT_EQ(in<QLabel>(list, u"bm-list-hint"_s)->text(), state().t(u"app.bm_none"_s));

    press(list, u"deleted-undo-action"_s);
    drain();
    EXPECT_TRUE(user().bookmarkRow(john));
    EXPECT_FALSE(state().bookmarks().activeBookmark());
    // With a bookmark back but none in use, the bar does not claim there are none.
    EXPECT_EQ(in<QLabel>(&screen(), u"bm-bar-none"_s)->text(), state().t(u"app.bm_list_hint"_s));
}

TEST_F(BookmarksListTest, InTheHistoryTabTheUndoIsThePagesMessage)
{
    const qint64 john = add(u"qf:en/john/3/16"_s);
    show(1280, 800);
    // The list is never handed this messenger, yet the deletion must report through it. Both
    // widgets belong to the screen, which deletes them.
    auto* messenger = new Messenger(&screen());
    auto* list = new BookmarksList(bookmarksListSources(state()), false, &screen());
    list->resize(600, 400);
    list->rebuild();
    list->show();
    EXPECT_EQ(in<QLabel>(list, u"bm-list-title"_s), nullptr);

    press(list, u"bm-delete-"_s + id(john));
    drain();
    EXPECT_FALSE(user().bookmarkRow(john));
    // The message takes the object name that the strip has in the sheet.
    EXPECT_EQ(messenger->objectName(), u"deleted-undo"_s);
    EXPECT_EQ(messenger->shownMs(), 6000);
    QTest::mouseClick(messenger->findChild<QAbstractButton*>(u"messenger-action"_s), Qt::LeftButton);
    drain();
    EXPECT_TRUE(user().bookmarkRow(john));
}

// The cases share one bookmark and run in order, each starting from the label the last one left.
// The real rename comes last, because the first two expect "Love" to survive. Typed text is
// trimmed before it is compared, so " Love " equals the present name.
TEST_F(BookmarksListTest, RenameTakesOnlyANewNonEmptyName)
{
    const qint64 john = add(u"qf:en/john/3/16"_s, u"Love"_s);
    QWidget* list = openSheet();
    ASSERT_NE(list, nullptr);
    struct Case
    {
        const char* name;
        QString typed;
        QString label;
    } cases[] = {
        {"spaces only", u"   "_s, u"Love"_s},
        {"the same name", u" Love "_s, u"Love"_s},
        {"a new name", u"  God so loved "_s, u"God so loved"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(list, u"bm-rename-"_s + id(john));
        drain();
        QLineEdit* field = nullptr;
        // The field is not searched for under the list but among all widgets. A field from an
        // earlier round may still exist, hence the check for visibility.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == u"bm-rename-field"_s && widget->isVisible())
                field = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), user().bookmarkRow(john)->label);
        field->setText(c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        drain();
        EXPECT_EQ(user().bookmarkRow(john)->label, c.label);
    }
    EXPECT_EQ(in<QLabel>(list, u"bm-row-title-"_s + id(john))->text(), u"God so loved"_s);
}

TEST_F(BookmarksListTest, ATapGoesThereClosesTheSheetAndPutsItFirstNextTime)
{
    const qint64 john = add(u"qf:en/john/3/16"_s);
    add(u"qf:en/psalms/23/1"_s);
    add(u"qf:en/genesis/1/1"_s);
    QWidget* list = openSheet();
    ASSERT_NE(list, nullptr);
    press(list, u"bm-row-"_s + id(john));
    drain();
    // The sheet may need longer than one drain() to close, so its absence is waited for.
    EXPECT_TRUE(waitFor([this] { return sheet() == nullptr; }));
    EXPECT_EQ(state().reading().book(), 43);
    EXPECT_EQ(state().bookmarks().activeBookmark(), john);
    EXPECT_TRUE(state().bookmarks().bookmarkEngaged());
    // On an empty list value(0) gives a default row, so the check fails instead of reading out of
    // range.
    EXPECT_EQ(user().bookmarkRows().value(0).id, john);
}

TEST_F(BookmarksListTest, TimeLineNamesTheDayAndTheBiblesOfTheCode)
{
    // One moment serves as the time of use, the present and the expected text, so the passing of a
    // minute or of midnight during the test cannot change the result.
    const QDateTime now = QDateTime::currentDateTime();
    const auto clock = [](const QDateTime& time) { return time.toString(u"HH:mm"_s); };
    const qint64 used = now.toMSecsSinceEpoch();
    const QString day = state().t(u"app.today"_s) + u' ' + clock(now);
    struct Case
    {
        const char* name;
        QString code;
        QString line;
    } cases[] = {
        {"no language", u"nonsense"_s, day},
        {"one open, one not", u"qf:en/john/3/16?with=xx"_s, day + u"  ·  KJV · XX"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bookmarkLine(state(), state().timesInUtc(), state().databases(), used, c.code, clock, now), c.line);
    }
    EXPECT_TRUE(bookmarkLine(state(), state().timesInUtc(), state().databases(), now.addDays(-1).toMSecsSinceEpoch(),
                             u"x"_s, clock, now)
                    .startsWith(state().t(u"app.yesterday"_s)));
}

} // namespace
} // namespace qf
