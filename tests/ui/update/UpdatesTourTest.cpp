// A walk over the carried packs through the update dialog, the newer-build banner, the problem
// reports, the communication page and the credits, wide and narrow. With QF_SCREENSHOTS set to a
// folder, each stop is saved there in the light and the dark theme.

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/diagnostics/ProblemReportSources.h"
#include "main/pages/settings/SettingsNeighbours.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/chores/Chores.h"
#include "state/settings/Settings.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "ui/CarriedStart.h"
#include "ui/credits/CreditsScreen.h"
#include "ui/diagnostics/CommunicationScreen.h"
#include "ui/diagnostics/TesterReportsScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/update/NewerAppBanner.h"
#include "ui/update/UpdateCheck.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The parameter is the window's width. SetUp starts the application's state on the carried packs,
// the test builds its page inside m_scope, and shoot saves what is on show.
class UpdatesTour : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // Both are shared by the whole process, so they are cleared before each width. Otherwise
        // the requests of one run would be listed in the next.
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
#ifdef QF_PACKS_WORK
        test::CarriedStart started =
            test::startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), m_dir.path(u"root"_s), m_dir.path(u"assets"_s));
        m_state = std::move(started.state);
        // This return is the only way past the skip below. A build without QF_PACKS_WORK, an
        // unfinished start or a start error all end in the skip, and the test body does not run.
        if (started.finished && m_state && !m_state->startError())
            return;
#endif
        GTEST_SKIP() << "the carried packs were not built";
    }

    void TearDown() override
    {
        // The widgets go before the state, because they were built on references to its settings,
        // chores and notes.
        m_scope.reset();
        m_state.reset();
        RequestList::instance().resetForTests();
    }

    void drain()
    {
        // Handling one event can post others, so several rounds are run to let layouts and
        // repaints settle.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

    void shoot(const QString& name, QWidget* over = nullptr)
    {
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        // Without the variable nothing is drawn, and the test only checks that the pages open.
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The width goes into the file name, as in credits-1280.png and credits-480-dark.png, so
        // the two runs do not overwrite each other.
        const QString size = QString::number(GetParam());
        for (const auto& [mode, suffix] :
             {std::pair{ThemeMode::Light, u""_s}, std::pair{ThemeMode::Dark, u"-dark"_s}}) {
            m_scope->setPalette(paletteFor(mode));
            if (over)
                over->setPalette(paletteFor(mode));
            // The signal is sent by hand and the stored theme stays as it was. Widgets that listen
            // for a theme change get to restyle themselves for the new palette.
            Q_EMIT m_state->settings().settingChanged(Setting::Theme);
            drain();
            QImage frame = m_scope->grab().toImage();
            if (over) {
                // A dialog is a window of its own: laid over the middle of the page, as it opens.
                const QImage dialog = over->grab().toImage();
                QPainter painter(&frame);
                painter.fillRect(frame.rect(), QColor(0, 0, 0, 80));
                // Centred by half the difference: a dialog 400 wide on a page 1280 wide starts at
                // 440. One wider than the page starts at a negative position and loses both edges.
                painter.drawImage((frame.width() - dialog.width()) / 2, (frame.height() - dialog.height()) / 2, dialog);
            }
            frame.save(folder + u'/' + name + u'-' + size + suffix + u".png"_s);
        }
        // Back to light, so that the next stop does not begin in the dark palette.
        m_scope->setPalette(paletteFor(ThemeMode::Light));
        if (over)
            over->setPalette(paletteFor(ThemeMode::Light));
        Q_EMIT m_state->settings().settingChanged(Setting::Theme);
        drain();
    }

    // Declared first and so destroyed last: the folder outlives the state whose files lie in it.
    test::TempDir m_dir;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<AppScope> m_scope;
};

TEST_P(UpdatesTour, DialogBannerDiagnosticPagesAndCredits)
{
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    // Three days are added to the running build's own stamp, so the served build is newer whatever
    // that stamp is.
    const QString later =
        QDateTime::fromString(versionLine(), u"yyyyMMddHHmm"_s).addDays(3).toString(u"yyyyMMddHHmm"_s);
    server.route(u"/app/version.json"_s, 200, "{\"build\":\"" + later.toUtf8() + "\"}");

    m_scope = std::make_unique<AppScope>();
    m_scope->resize(GetParam(), 800);
    auto* frame = new QWidget(m_scope.get());
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new QLabel(u"Settings"_s);
    auto* stack = new PageStack(first);
    column->addWidget(
        new NewerAppBanner(m_state->chores(), m_state->settings(), m_state->reading(), *m_state, stack, frame), 1);
    new Messenger(frame);
    m_scope->setChild(frame);
    m_scope->show();
    drain();

    checkForUpdate(first, *m_state, server.baseUrl());
    QWidget* dialog = nullptr;
    // The dialog appears only after the local server has answered. The condition stores the
    // pointer while it polls, and the assertion stops the test before a null dialog is used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = m_scope->findChild<QWidget*>(u"update-dialog"_s)); }, 10000));
    drain();
    shoot(u"update-dialog"_s, dialog);
    dialog->close();
    drain();

    // The banner is fed through the chores directly and does not depend on the check above.
    m_state->chores().noteLatestApp(later, server.baseUrl() + u"/app/download.html"_s);
    drain();
    ASSERT_TRUE(m_scope->findChild<QWidget*>(u"newer-app-banner"_s)->isVisible());

    auto* reports = new TesterReportsScreen(reportSources(*m_state), m_state->settings(), *m_state);
    stack->push(reports);
    drain();
    shoot(u"problem-reports"_s);
    stack->pop();

    // Requests 0, 5 and 10 answer 404 and the other nine 200, with sizes from 0 to 11 MiB, so the
    // page has both outcomes and a range of sizes to show.
    for (int i = 0; i < 12; ++i) {
        auto line = RequestList::instance().sent(u"GET"_s, server.baseUrl() + u"/appdata/v1/lang_de.sqlite.gz"_s);
        RequestList::instance().answered(line, i % 5 == 0 ? 404 : 200, 1024 * 1024 * i);
    }
    // A refused request adds a third outcome, one that never got an answer.
    RequestList::instance().refused(u"GET"_s, server.baseUrl() + u"/app/version.json"_s);
    stack->push(new CommunicationScreen(m_state->notes(), m_state->settings(), m_state->fields(), *m_state,
                                        StateOpeners::of(*m_state)));
    drain();
    shoot(u"communication"_s);
    stack->pop();

    auto* credits = new CreditsScreen(creditsScreenSources(*m_state, VerseAudio::instance()),
                                      {{{u"SQLite"_s}, u"public domain"_s}});
    stack->push(credits);
    // The credits are gathered after the page is shown, so the language section is looked up only
    // once that has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return credits->gathered(); }, 5000));
    drain();
    EXPECT_TRUE(credits->findChild<QWidget*>(u"credits-lang-es"_s));
    shoot(u"credits"_s);
}

// Each width is a test of its own, with a fresh start on the packs.
INSTANTIATE_TEST_SUITE_P(Widths, UpdatesTour, ::testing::Values(1280, 480));

} // namespace
} // namespace qf
