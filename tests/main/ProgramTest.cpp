// The built program as a user starts it: one window titled "Quillfold" with the plug-ins in their
// order, the start run to its end, and closing the window ending the process with status 0.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "data/user/UserStore.h"
#include "engine/Engine.h"
#include "platform/Json.h"
#include "platform/sql/SqlDatabase.h"
#include "support/TempDataRoot.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

struct ProgramRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output;
};

// `support` is the folder the session log is kept in; a fresh one when empty.
ProgramRun runProgram(const QString& home, const QStringList& arguments = {}, QString support = {})
{
    test::TempDir fresh;
    if (support.isEmpty())
        support = fresh.path();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QF_QUIT_AFTER_FIRST_FRAME"_s, u"1"_s);
    env.insert(u"QF_HOME"_s, home);
    env.insert(u"XDG_DATA_HOME"_s, support); // the session log's folder
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QF_PROGRAM), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

TEST(Program, StartsOnAFreshDataRootAndEndsWithStatusZeroWhenItsWindowCloses)
{
    test::TempDir home;
    const ProgramRun run = runProgram(home.path());
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(u"first frame"_s)) << run.output.toStdString();
    // The start ran to its end: the user database holds the first open of the day.
    UserStore user(SqlDatabase::openReadWrite(home.path(u"quillfold/user.sqlite"_s)), [] {});
    EXPECT_TRUE(user.setting(u"last_open"_s));
}

// The run record the program left in the session log's folder.
Json sessionRecord(const QString& support)
{
    QDirIterator files(support, {u"session_log.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    if (!files.hasNext())
        return Json();
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(file.readAll()).value_or(Json());
}

TEST(Program, AClosedWindowIsACleanStopThatTheNextStartDoesNotTakeForAStopOnTheScreen)
{
    test::TempDir home;
    test::TempDir support;
    ASSERT_EQ(runProgram(home.path(), {}, support.path()).exitCode, 0);
    const Json first = sessionRecord(support.path());
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first.value("state", ""), "away");
    EXPECT_EQ(first.value("platform", ""), "linux");

    ASSERT_EQ(runProgram(home.path(), {}, support.path()).exitCode, 0);
    const Json second = sessionRecord(support.path());
    ASSERT_TRUE(second.is_object());
    EXPECT_FALSE(second.contains("last_stop"));
    for (const Json& event : second["events"])
        EXPECT_NE(event.at(1).get<std::string>(), "the run before stopped on the screen");
}

TEST(Program, ALinkStartRunsToItsFirstFrame)
{
    test::TempDir home;
    const ProgramRun run = runProgram(home.path(), {u"qf:en/john/3"_s});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(Program, OneWindowTitledQuillfoldHoldsTheApplication)
{
    test::TempDataRoot dataRoot;
    {
        host::MainWindow window;
        window.show();
        window.startApp(QStringLiteral(QF_APP_LIBRARY));
        EXPECT_EQ(window.windowTitle(), u"Quillfold"_s);
        EXPECT_EQ(window.engine().registeredPlugins(), (QStringList{u"AudioPlayerPlugin"_s, u"FilePickerPlugin"_s,
                                                                    u"SharePlugin"_s, u"LinkOpenerPlugin"_s}));
        EXPECT_NE(window.findChild<QWidget*>(u"home"_s), nullptr);
        int windows = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            windows += top->isWindow() && top->isVisible() ? 1 : 0;
        EXPECT_EQ(windows, 1);
        // A fresh device is asked for its languages first.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto* pages = window.findChild<QWidget*>(u"first-run-1"_s);
                return pages && pages->isVisible();
            },
            5000));
        for (const QString& key : {u"first-run-continue"_s, u"first-run-start"_s})
            if (auto* button = window.findChild<QAbstractButton*>(key))
                button->click();
        // Then the start ends on its own and, with no Bible yet, the Library is the whole window.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto* library = window.findChild<QWidget*>(u"library-only"_s);
                return library && library->isVisible();
            },
            5000));
        // Kept with the run's own files, for a look at the first window; gone with them.
        EXPECT_TRUE(window.grab().save(dataRoot.home() + u"/home-empty.png"_s));
    }
}

} // namespace
} // namespace qf
