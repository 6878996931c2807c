/*
 * Checks how a window's place is fitted to the screens, kept in a file and given back to the next
 * window. The first test runs the fitting on plain rectangles and the second the file alone. The
 * last two put both to work in a MainWindow, where keepPlaceIn() names the file and applies what
 * it holds, and closing the window writes it anew.
 */
#include "WindowPlace.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf::host {
namespace {

TEST(WindowPlace, AKeptPlaceComesBackOntoAScreenThatExistsNow)
{
    // Two screens side by side: x runs from 0 to 1279 on the left one and from 1280 to 3199 on the
    // right one.
    const QRect left(0, 0, 1280, 800);
    const QRect right(1280, 0, 1920, 1080);
    struct Case
    {
        const char* name;
        QRect kept;
        QList<QRect> screens;
        QRect expected;
    };
    // The size is cut to the screen and the position moved just far enough to fit. At x 1000 a
    // width of 900 ends at 1900, past 1280, so x becomes 1280 - 900 = 380; likewise y becomes 800
    // - 600 = 200. The window at x 1200 has 80 pixels on the left screen and 820 on the right, so
    // it goes to the right one. With no overlap at all, the first screen in the list is taken.
    const Case cases[] = {
        {"on the screen: as it was", {100, 80, 900, 600}, {left}, {100, 80, 900, 600}},
        {"on the second screen: stays there", {1500, 100, 900, 600}, {left, right}, {1500, 100, 900, 600}},
        {"the second screen is gone: onto the first", {1500, 100, 900, 600}, {left}, {380, 100, 900, 600}},
        {"far off every screen: onto the primary", {-5000, -4000, 900, 600}, {left, right}, {0, 0, 900, 600}},
        {"hanging over the edge: pulled in", {1000, 700, 900, 600}, {left}, {380, 200, 900, 600}},
        {"larger than the screen: made to fit", {50, 50, 3000, 2000}, {left}, {0, 0, 1280, 800}},
        {"mostly on the second screen: moved onto it", {1200, 100, 900, 600}, {left, right}, {1280, 100, 900, 600}},
        {"no screens known: unchanged", {-5000, 0, 900, 600}, {}, {-5000, 0, 900, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeOnScreens(c.kept, c.screens), c.expected);
    }
}

TEST(WindowPlace, TheFileKeepsThePlaceAndADamagedOneReadsAsNothing)
{
    test::TempDir dir;
    const QString path = dir.path(u"window-state.ini"_s);
    EXPECT_FALSE(readWindowPlace(path)) << "no file yet";
    // A negative x is a valid place, and reading must return it unchanged; fitting to the screens
    // is a separate step.
    const WindowPlace place{QRect(-40, 30, 1024, 700), true};
    ASSERT_TRUE(writeWindowPlace(path, place));
    EXPECT_EQ(readWindowPlace(path), place);

    // One bad value discards the whole place: bytes that are no settings, a negative width, a
    // missing height, a word for a number, a width beyond reason.
    const char* damaged[] = {
        "\x01\x02 not [[ a state = file",
        "[window]\nx=10\ny=10\nwidth=-5\nheight=600\n",
        "[window]\nx=10\ny=10\nwidth=900\n",
        "[window]\nx=ten\ny=10\nwidth=900\nheight=600\n",
        "[window]\nx=10\ny=10\nwidth=900000000\nheight=600\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing flushes the text to disk; otherwise the read could find an empty file and pass
        // for the wrong reason.
        file.close();
        EXPECT_FALSE(readWindowPlace(path));
    }
}

TEST(WindowPlace, TheWindowComesBackWhereItWasAndKeepsWhereItIsWhenItCloses)
{
    test::TempDir dir;
    const QString path = dir.path(u"quillfold/window-state.ini"_s);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    {
        MainWindow window;
        window.keepPlaceIn(path); // nothing kept yet: the window keeps its own size
        window.show();
        window.setGeometry(QRect(free.topLeft() + QPoint(30, 20), QSize(620, 500)));
        ASSERT_TRUE(window.close());
    }
    const std::optional<WindowPlace> kept = readWindowPlace(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->geometry, QRect(free.topLeft() + QPoint(30, 20), QSize(620, 500)));
    {
        MainWindow window;
        window.keepPlaceIn(path);
        // The window has not been shown yet: keepPlaceIn() itself sets the geometry.
        EXPECT_EQ(window.geometry(), kept->geometry);
    }
    // Kept off every screen there is: back on the visible one.
    ASSERT_TRUE(writeWindowPlace(path, {QRect(free.right() + 4000, free.bottom() + 3000, 620, 500), false}));
    MainWindow window;
    window.keepPlaceIn(path);
    // Only the position may change here, since the size already fits the screen.
    EXPECT_TRUE(free.contains(window.geometry())) << window.geometry().x() << "," << window.geometry().y();
    EXPECT_EQ(window.size(), QSize(620, 500));
}

TEST(WindowPlace, TheQuitKeyClosesTheWindowLikeItsCloseButton)
{
    test::TempDir dir;
    const QString path = dir.path(u"window-state.ini"_s);
    MainWindow window;
    window.keepPlaceIn(path);
    window.show();
    window.activateWindow();
    // Qt matches shortcuts in the active window, so the key has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    // The window object is still alive here, so the file cannot come from its destructor.
    EXPECT_TRUE(readWindowPlace(path)) << "the close kept the window's place";
}

} // namespace
} // namespace qf::host
