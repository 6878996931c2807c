// The bookmark bar on the carried packs: adding puts the new chip first, going to a bookmark keeps
// the chips' order, holding a chip moves the bookmark here with an undo, and the bar only stands
// where it fits.

#include "ui/reader/bookmarks/BookmarkBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/StartedReader.h"
#include "ui/reader/bookmarks/BookmarkActions.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Drives the bar through real mouse events, because a chip tells a click from a hold by how long
// the button stays down.
class BookmarkBarTest : public test::StartedReader
{
protected:
    void SetUp() override
    {
        StartedReader::SetUp();
        // The skip in the base returns only from the base's SetUp, so this one has to stop by
        // itself before it touches a program that was not started.
        if (IsSkipped())
            return;
        state().bookmarks().setBookmarkBar(true);
    }
    // The shown one: widgets that went away may wait for their deletion.
    template <typename T = QWidget> T* find(const QString& key)
    {
        // Searches below the reader screen only and never returns a hidden widget. In these tests
        // a null bar() therefore means that the bar is not shown, whether or not it still exists.
        for (T* found : screen().findChildren<T*>(key))
            if (found->isVisible())
                return found;
        return nullptr;
    }
    BookmarkBar* bar() { return find<BookmarkBar>(u"bm-bar"_s); }
    void click(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }
    // Presses until the chip reports the hold, then lets go.
    void hold(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        int told = 0;
        // The slot holds a reference to the local counter and the connection has no context
        // object, so it has to be cut by hand before this method returns.
        const QMetaObject::Connection heard =
            QObject::connect(&state().bookmarks(), &Bookmarks::bookmarksChanged, [&told] { ++told; });
        QTest::mousePress(button, Qt::LeftButton);
        // The button stays down while the event loop runs, which lets the chip's hold take effect.
        // The first change of the bookmarks is the sign that it did.
        const bool held = waitFor([&] { return told > 0; });
        QObject::disconnect(heard);
        QTest::mouseRelease(button, Qt::LeftButton);
        drain();
        // Checked only after the release, so a hold that never came does not leave the mouse
        // button pressed.
        ASSERT_TRUE(held) << key.toStdString();
    }
    QList<qint64> chipOrder()
    {
        QList<qint64> ids;
        for (const BookmarkRow& row : bar()->ordered())
            ids.append(row.id);
        return ids;
    }
    QString codeOf(qint64 id) { return state().user()->bookmarkRow(id).value().code; }
};

TEST_F(BookmarkBarTest, AddingPutsTheNewChipFirstAndGoingThereKeepsTheOrder)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    auto* messenger = new Messenger(&screen());
    ASSERT_NE(bar(), nullptr);
    // The order is compared with whatever chips were there before, so the test does not need an
    // empty store.
    const QList<qint64> before = chipOrder();

    click(u"bm-bar-add"_s);
    const std::optional<qint64> first = state().bookmarks().activeBookmark();
    ASSERT_TRUE(first);
    EXPECT_EQ(chipOrder(), QList<qint64>{*first} + before);
    // The active chip carries a marker whose name ends in the bookmark's id. After the return to
    // the first bookmark, the second one's marker must be gone.
    EXPECT_NE(screen().findChild<QObject*>(u"bm-chip-on-"_s + QString::number(*first)), nullptr);
    EXPECT_TRUE(find<QLabel>(u"bm-bar-title"_s)->text().contains(u"3:16"_s));
    // The new chip tells it; no message on top.
    EXPECT_TRUE(messenger->text().isEmpty());

    state().reading().open(1, 1, 1);
    drain();
    click(u"bm-bar-add"_s);
    const qint64 second = state().bookmarks().activeBookmark().value();
    // The newest stands first: after Genesis is added the order is second, first, then the older
    // ones.
    EXPECT_EQ(chipOrder(), QList<qint64>({second, *first}) + before);

    // Going to the first bookmark opens John again but leaves its chip in second place. Chips are
    // ordered by when they were added, not by when they were used.
    click(u"bm-chip-"_s + QString::number(*first));
    EXPECT_EQ(state().bookmarks().activeBookmark(), first);
    EXPECT_EQ(state().reading().book(), 43);
    EXPECT_EQ(chipOrder(), QList<qint64>({second, *first}) + before);
    EXPECT_EQ(screen().findChild<QObject*>(u"bm-chip-on-"_s + QString::number(second)), nullptr);
}

TEST_F(BookmarkBarTest, HoldingAChipMovesItHereAndUndoPutsItBack)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    auto* messenger = new Messenger(&screen());
    click(u"bm-bar-add"_s);
    const qint64 id = state().bookmarks().activeBookmark().value();
    // The code names the bookmark's place, so keeping it lets the undo be checked against the
    // exact old position.
    const QString john = codeOf(id);

    state().reading().open(45, 8, 28);
    drain();
    hold(u"bm-chip-"_s + QString::number(id));
    // A hold rewrites the place of the same bookmark and adds no new one: its id stays, and its
    // code now ends in Romans 8:28, where the reader stands.
    EXPECT_NE(codeOf(id), john);
    EXPECT_TRUE(codeOf(id).contains(u"/8/28"_s)) << codeOf(id).toStdString();
    EXPECT_EQ(messenger->objectName(), u"deleted-undo"_s);
    EXPECT_TRUE(messenger->text().contains(u"8:28"_s)) << messenger->text().toStdString();
    // The offer stays for 6000 ms, which is the time the user has to undo the move.
    EXPECT_EQ(messenger->shownMs(), 6000);

    QTest::mouseClick(messenger->findChild<QAbstractButton*>(u"messenger-action"_s), Qt::LeftButton);
    drain();
    EXPECT_EQ(codeOf(id), john);
    // Undo moves the bookmark back to John while the reader stays in Romans, so the two no longer
    // go together.
    EXPECT_FALSE(state().bookmarks().bookmarkEngaged());

    // The bookmark button's hold moves the active bookmark with the same offer.
    screen().anchorSet();
    drain();
    // The bookmark moved is the same id as before, so it was still the active one even though it
    // was not engaged.
    EXPECT_TRUE(codeOf(id).contains(u"/8/28"_s));
    EXPECT_EQ(messenger->objectName(), u"deleted-undo"_s);
}

TEST_F(BookmarkBarTest, BarStandsOnlyWhereItFits)
{
    // A height of 500 is just enough and 499 is not, at either width. An open keyboard rules the
    // bar out by itself: 800 less an inset of 200 leaves 600, more than enough, and the bar still
    // does not fit.
    struct Case
    {
        const char* name;
        QSizeF window;
        double inset;
        bool fits;
    } cases[] = {
        {"tall window", {1280, 800}, 0, true},
        {"just tall enough", {480, 500}, 0, true},
        {"one short", {1280, 499}, 0, false},
        {"keyboard open", {1280, 800}, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bookmarkBarFits(c.window, c.inset), c.fits);
    }

    show(1280, 800);
    EXPECT_NE(bar(), nullptr);
    // The same limit in the live window: the bar goes at 499 and returns at 500, without its
    // setting being touched.
    show(1280, 499);
    drain();
    EXPECT_EQ(bar(), nullptr);
    show(1280, 500);
    EXPECT_NE(bar(), nullptr);

    // Immersive reading hides the bar only for as long as it lasts.
    state().view().setImmersive(true);
    drain();
    EXPECT_EQ(bar(), nullptr);
    state().view().setImmersive(false);
    drain();
    ASSERT_NE(bar(), nullptr);

    click(u"bm-bar-close"_s);
    // Closing, unlike a short window or immersive reading, switches the setting itself off.
    EXPECT_FALSE(state().bookmarks().bookmarkBarOpen());
    EXPECT_EQ(bar(), nullptr);
}

TEST_F(BookmarkBarTest, BarAndSheetFitWideAndNarrowWindowsInBothThemes)
{
    UserStore& user = *state().user();
    const QStringList codes = {u"qf:en/john/3/16"_s,   u"qf:en/psalms/23/1"_s,      u"qf:en/genesis/1/1"_s,
                               u"qf:en/romans/8/28"_s, u"qf:en/revelation/22/21"_s, u"qf:en/isaiah/40/31"_s};
    qint64 last = 0;
    // The psalm gets a long name of its own so that the narrow width is tested with a label that
    // has to be cut or wrapped. The loop leaves the id of the last bookmark in last.
    for (const QString& code : codes)
        last =
            user.addBookmark(code, code.contains(u"psalms"_s) ? u"The shepherd's psalm, read on Sundays"_s : QString());
    // The rows were written straight to the store, so the facet has to be told before the bar can
    // show them.
    state().bookmarks().bookmarkChanged(last);
    state().reading().open(19, 23, 1);
    show(1280, 800);
    // Rows come newest first. The psalm was added second of six, so four newer ones stand before
    // it and its index is 4.
    const qint64 psalm = user.bookmarkRows().at(4).id;
    ASSERT_TRUE(state().bookmarks().goToBookmark(psalm));
    drain();
    setLowerSheetHost(screen().window());
    for (const int width : {1280, 480}) {
        for (const bool dark : {false, true}) {
            const QString name = u"bm-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s);
            SCOPED_TRACE(name.toStdString());
            screen().window()->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            show(width, 800);
            state().bookmarks().bookmarkChanged(psalm);
            drain();
            ASSERT_NE(bar(), nullptr);
            // The button's place is carried over from its parent to the screen, so its right edge
            // can be held against the screen's width.
            const QRect add = find(u"bm-bar-add"_s)
                                  ->geometry()
                                  .translated(find(u"bm-bar-add"_s)->parentWidget()->mapTo(&screen(), QPoint()));
            EXPECT_LE(add.right(), screen().width());
            EXPECT_LE(bar()->geometry().bottom(), screen().height());
            shoot(name + u"-bar"_s);

            click(u"bm-bar-list"_s);
            // The sheet hangs on the window set as host, outside the reader screen, so find()
            // would not see it.
            auto* sheet = screen().window()->findChild<QWidget*>(u"lower-sheet"_s);
            ASSERT_NE(sheet, nullptr);
            // The sheet may take up to 70 per cent of the window's height, with one pixel for
            // rounding: 561 in a window 800 high.
            EXPECT_LE(sheet->height(), int(screen().window()->height() * 0.7) + 1);
            EXPECT_NE(sheet->findChild<QWidget*>(u"bm-row-"_s + QString::number(psalm)), nullptr);
            shoot(name + u"-sheet"_s);
            closeLowerSheet();
            drain();
        }
    }
    // The host outlives the test, so it is taken back before the window goes away.
    setLowerSheetHost(nullptr);
}

} // namespace
} // namespace qf
