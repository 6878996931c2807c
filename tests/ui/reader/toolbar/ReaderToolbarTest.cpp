// The reader's toolbar on the carried packs: the keys of the wide and narrow bars, the overflow
// menu, reading mode, the first-use tip, the trail's verse, the reading-mark tool and the bookmark
// button's tap, double tap and press and hold.

#include "ui/reader/toolbar/ReaderToolbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/pickers/BookPicker.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/StartedReader.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Finds the reader's widgets by object name below screen() and clicks them with mouse events.
// Every test calls show() with its own window size, because the width decides which tools stand in
// the bar and which go to the menu.
class ReaderToolbarTest : public test::StartedReader
{
protected:
    // The search goes through all descendants and needs both the name and the type to match;
    // otherwise the result is null. The default type fits tests that only ask whether a widget
    // exists or where it is.
    template <typename T = QWidget> T* find(const QString& key) { return screen().findChild<T*>(key); }
    // A hidden or disabled button fails here instead of being clicked. A failed ASSERT leaves only
    // this helper, so the calling test still runs its own checks afterwards. drain() comes last so
    // that the caller sees the state after the click has taken effect.
    void click(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }
};

TEST_F(ReaderToolbarTest, WideBarHasSearchAndEndsWithLanguagesWithoutAMenu)
{
    show(1280, 800);
    ASSERT_NE(find(u"reader-search"_s), nullptr);
    ASSERT_NE(find(u"reader-trail"_s), nullptr);
    ASSERT_NE(find(u"reader-anchor"_s), nullptr);
    ASSERT_NE(find(u"history-button"_s), nullptr);
    EXPECT_EQ(find(u"reader-more"_s), nullptr);
    // The plan and the placed widgets are checked separately: the last id in the fit must be
    // "langs", and the button on screen must really stand to the right of the link tool.
    EXPECT_EQ(screen().toolbar()->fit().bar.last(), u"langs"_s);
    auto* languages = find(u"reader-languages"_s);
    auto* link = find(u"reader-tool-link"_s);
    ASSERT_TRUE(languages && link);
    EXPECT_GT(languages->x(), link->x());
    shoot(u"toolbar-wide"_s);
}

TEST_F(ReaderToolbarTest, NarrowBarListsTheRestInTheMenu)
{
    show(480, 800);
    auto* more = find<QToolButton>(u"reader-more"_s);
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->menu(), nullptr);
    EXPECT_EQ(find(u"reader-search"_s), nullptr);
    QStringList listed;
    // A separator would be an action too, so the size check below also holds the menu to exactly
    // one entry per planned id.
    for (QAction* entry : more->menu()->actions())
        listed.append(entry->objectName());
    const ToolbarFit& fit = screen().toolbar()->fit();
    EXPECT_EQ(listed.size(), fit.menu.size());
    // Reading may stand in either place, since that depends on how many buttons fit at this width.
    EXPECT_TRUE(fit.menu.contains(u"reading"_s) || fit.bar.contains(u"reading"_s));
    // Every tool is somewhere, once.
    for (const QString& id : screen().toolbar()->tools())
        EXPECT_EQ(fit.bar.count(id) + fit.menu.count(id), 1) << id.toStdString();
    // The bar and its buttons stay inside the window.
    for (auto* button : screen().toolbar()->findChildren<QToolButton*>()) {
        // Hidden buttons are skipped, because their geometry says nothing about what the user
        // sees.
        if (button->isVisible()) {
            EXPECT_LE(button->geometry().right(), screen().toolbar()->width()) << button->objectName().toStdString();
        }
    }
    shoot(u"toolbar-narrow"_s);
}

TEST_F(ReaderToolbarTest, TheTrailGetsAtLeastItsOwnMinimumOnNarrowBars)
{
    show(480, 800);
    // Each width is tried with three books because the book's name changes how much room the trail
    // asks for.
    for (const int width : {480, 520, 599}) {
        for (const int book : {43, 22, 52}) {
            SCOPED_TRACE(std::to_string(width) + " wide, book " + std::to_string(book));
            // The place and the width both change before drain(), so the measurements below belong
            // to the new pair. The trail is looked up again in each round, so the test does not
            // rely on the widget surviving the change.
            state().reading().open(book, 1, 1);
            screen().window()->resize(width, 800);
            drain();
            auto* trail = find(u"reader-trail"_s);
            ASSERT_NE(trail, nullptr);
            // The minimum size hint is the floor: the trail may be squeezed down to it, but the
            // other buttons must not take more.
            EXPECT_GE(trail->width(), trail->minimumSizeHint().width());
            EXPECT_LE(trail->geometry().right(), screen().toolbar()->width());
        }
    }
}

TEST_F(ReaderToolbarTest, ReadingModeHidesTheBarsAndTheToggleBringsThemBack)
{
    show(1280, 800);
    ASSERT_TRUE(screen().toolbar()->isVisible());
    // The same toggle leads in and out. click() insists on a visible button, so the second click
    // below also proves that the toggle stays on screen while the toolbar is hidden.
    click(u"reading-toggle"_s);
    EXPECT_TRUE(state().view().immersive());
    EXPECT_FALSE(screen().toolbar()->isVisible());
    EXPECT_FALSE(find(u"reader-tip"_s)->isVisible());
    // The way back is drawn as firmly as the toolbar's icons, not faded.
    auto* toggle = find<QToolButton>(u"reading-toggle"_s);
    // ARGB32 gives each pixel its own alpha. Edge pixels may be partly clear through smoothing, so
    // only the highest alpha counts: an icon painted at half opacity would peak near 128 and miss
    // 255.
    const QImage icon = toggle->icon().pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
    int strongest = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            strongest = std::max(strongest, qAlpha(icon.pixel(x, y)));
    EXPECT_EQ(strongest, 255);
    EXPECT_TRUE(screen().isAncestorOf(QApplication::focusWidget())) << "the text keeps the keys for Esc";
    click(u"reading-toggle"_s);
    EXPECT_FALSE(state().view().immersive());
    EXPECT_TRUE(screen().toolbar()->isVisible());
}

TEST_F(ReaderToolbarTest, GotItStoresThatTheTipWasSeen)
{
    show(800, 800);
    ASSERT_TRUE(find(u"reader-tip"_s)->isVisible());
    click(u"reader-tip-got-it"_s);
    // The setting is kept as the text "1" in the user store, so the test reads it there as well as
    // checking that the tip is gone.
    EXPECT_EQ(state().user()->setting(u"tip_seen"_s), u"1"_s);
    EXPECT_FALSE(find(u"reader-tip"_s)->isVisible());
}

TEST_F(ReaderToolbarTest, TrailShowsVerseOneWhenNoVerseIsKnown)
{
    // Opened without a verse, before the window is shown, so the trail has to fill the gap itself
    // when it is first drawn.
    state().reading().open(43, 3);
    show(1280, 800);
    auto* verse = find<QAbstractButton>(u"reader-trail-verse"_s);
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(verse->text(), u"1"_s);
    state().reading().open(43, 3, 16);
    drain();
    // Looked up again after the move, because the old pointer need not belong to the button now on
    // screen.
    verse = find<QAbstractButton>(u"reader-trail-verse"_s);
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(verse->text(), u"16"_s);
    EXPECT_EQ(find<QAbstractButton>(u"reader-trail-chapter"_s)->text(), u"3"_s);
}

TEST_F(ReaderToolbarTest, TrailAndLanguagesToolOpenThePickers)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    click(u"reader-trail-chapter"_s);
    // The picker may need several turns of the event loop to appear, so the test waits for a
    // visible one among the top-level windows.
    ASSERT_TRUE(waitFor([] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<BookPicker*>(top))
                return true;
        return false;
    }));
    // The picker is closed before the next tool is tried, so that it does not stand over the
    // reader when the languages button is clicked.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* picker = qobject_cast<BookPicker*>(top))
            picker->close();
    drain();
    click(u"reader-languages"_s);
    // The sheet may open in a window of its own or inside the reader's window, and either counts.
    // For a separate window it must also be visible.
    EXPECT_TRUE(waitFor([this] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->findChild<QWidget*>(u"language-sheet"_s))
                return true;
        return screen().window()->findChild<QWidget*>(u"language-sheet"_s) != nullptr;
    }));
}

TEST_F(ReaderToolbarTest, ReadingToolWithoutAMarkSaysSo)
{
    show(1280, 800);
    auto* messenger = new Messenger(&screen());
    // Run by its id and not through a button, so the message does not depend on where the fitting
    // put the tool.
    screen().toolbar()->runTool(u"reading"_s);
    EXPECT_EQ(messenger->text(), state().t(u"app.reading_mark_none"_s));
}

TEST_F(ReaderToolbarTest, TheBookmarkButtonFollowsARenameAndStaysAsItIsWhenTheBarOpens)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    const qint64 id = state().bookmarks().newBookmarkHere(Ref{43, 3, 16});
    ASSERT_NE(id, 0);
    state().bookmarks().renameBookmark(id, u"Evening"_s);
    drain();
    auto* button = find<QToolButton>(u"reader-anchor"_s);
    ASSERT_NE(button, nullptr);
    // The tooltip starts with the bookmark's name and a full stop, so the rename must have reached
    // the button without the reader being opened again.
    EXPECT_TRUE(button->toolTip().startsWith(u"Evening. "_s)) << button->toolTip().toStdString();

    // The bar's state is none of the button's: the button is not made again (keyboard focus stays).
    const QPointer<QToolButton> before(button);
    state().bookmarks().setBookmarkBar(!state().bookmarks().bookmarkBarOpen());
    drain();
    // A QPointer turns null when its object is destroyed, so this shows that the button lived on;
    // the next check shows that it is also the one the screen still uses.
    EXPECT_TRUE(before);
    EXPECT_EQ(find<QToolButton>(u"reader-anchor"_s), before.data());
}

TEST_F(ReaderToolbarTest, BookmarkButtonAddsOnHoldAndHintsOnADoubleTap)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    auto* messenger = new Messenger(&screen());
    // The test moves this clock by hand instead of sleeping. The taps fall at 1000000, 1000300 and
    // 1000900: the second comes soon enough to count as a double tap, while the third, 600 later,
    // does not.
    qint64 now = 1000000;
    screen().setAnchorClock([&now] { return now; });

    // Press and hold with the bar closed: a new bookmark, said aloud.
    state().bookmarks().setBookmarkBar(false);
    screen().anchorSet();
    drain();
    const std::optional<qint64> active = state().bookmarks().activeBookmark();
    ASSERT_TRUE(active);
    EXPECT_TRUE(messenger->text().contains(u"3:16"_s)) << messenger->text().toStdString();
    EXPECT_NE(find<QObject>(u"reader-anchor-here"_s), nullptr);

    screen().anchorTap();
    EXPECT_TRUE(state().bookmarks().bookmarkBarOpen());
    now += 300;
    screen().anchorTap();
    EXPECT_EQ(messenger->text(), state().t(u"app.bm_button_hint"_s));
    now += 600;
    // The hint is cleared first, or its old text would still be there and the last check could not
    // tell whether the third tap brought it up again.
    messenger->dismiss();
    screen().anchorTap();
    EXPECT_NE(messenger->text(), state().t(u"app.bm_button_hint"_s));
}

} // namespace
} // namespace qf
