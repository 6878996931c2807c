/*
 * Tests the host's main window from outside: which plugins and channels it sets up, its size, and
 * what it shows when the app library does or does not load. Each test builds its own window and
 * looks at it through its engine or by the object names of its child widgets.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "engine/Engine.h"
#include "support/TempDataRoot.h"

using namespace qf;

TEST(Host, RegistersThePluginsOnceInTheirOrder)
{
    host::MainWindow window;
    // Lists compare by position, so a plugin registered twice or in another order fails here as
    // well as a missing one.
    EXPECT_EQ(window.engine().registeredPlugins(),
              (QStringList{QStringLiteral("AudioPlayerPlugin"), QStringLiteral("FilePickerPlugin"),
                           QStringLiteral("SharePlugin"), QStringLiteral("LinkOpenerPlugin")}));
    for (const char* channel : {"quillfold/audio", "quillfold/file_picker", "quillfold/share", "quillfold/link"})
        EXPECT_TRUE(window.engine().channels().hasHandler(QLatin1String(channel))) << channel;
    EXPECT_FALSE(window.engine().channels().hasHandler(QStringLiteral("quillfold/screen_awake")));
    // Its own size (bounded by the screen's free area), not its content's.
    const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
    // boundedTo takes the smaller of each side: a free area of 1024 by 740 would give 1024 by 740,
    // and a larger one leaves 1100 by 760.
    EXPECT_EQ(window.size(), QSize(1100, 760).boundedTo(free)) << "the window keeps its own size, not its content's";
}

TEST(Host, LinkOpenerRefusesAddressesThatAreNotWebOrMail)
{
    host::MainWindow window;
    std::optional<engine::ChannelResult> answer;
    QObject context;
    window.engine().channels().invoke(QStringLiteral("quillfold/link"), QStringLiteral("open"),
                                      QVariantMap{{QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}},
                                      &context, [&](const engine::ChannelResult& r) { answer = r; });
    // The answer comes through the event loop, so answer is still empty until this wait lets
    // events run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    EXPECT_FALSE(answer->ok);
}

TEST(Host, AMissingAppLibraryIsShownNotFatal)
{
    host::MainWindow window;
    window.startApp(QStringLiteral("/nonexistent/libquillfold-app.so"));
    auto* failure = window.findChild<QLabel*>(QStringLiteral("start-failure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->text().contains(QStringLiteral("could not be loaded")));
}

TEST(Host, StartsTheAppLibraryInTheWindow)
{
    // Declared before the window so that it is in place when the library starts, and is destroyed
    // only after the window.
    test::TempDataRoot dataRoot; // the library opens its data under QF_HOME
    host::MainWindow window;
    window.startApp(QStringLiteral(QF_APP_LIBRARY));
    // Both checks are needed: no failure label is shown, and the library's own widget sits inside
    // the window.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("start-failure")), nullptr);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("quillfold-app")), nullptr);
}
