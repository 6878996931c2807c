/*
 * Starts an app state on the carried packs and gives each notes test a window to drive. SetUp()
 * wires that state to the test clock, a memory keyring and the local server; a test then calls
 * mount() to build the scope, page and messenger, since SetUp() makes no window. click(), said()
 * and feedbackPosts() read or drive what was mounted and what the server received. TearDown()
 * takes things apart in the reverse order, windows before the state they were opened on.
 */
#include "NotesFixture.h"

#include <QAbstractButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include "community/Community.h"
#include "platform/net/NetGate.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/NotesAccess.h"
#include "ui/CarriedStart.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf::test {

void NotesFixture::SetUp()
{
    ServedTest::SetUp();
#ifdef QF_PACKS_WORK
    *now = QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC);
    // The lambda holds its own share of the time object, so a test that writes to *now moves the
    // app's clock, and the object lives as long as the app may ask for it.
    auto clock = now;
    CarriedStart started =
        startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), dir.path(u"root"_s), dir.path(u"assets"_s), {},
                            [clock, answers = keyringAnswers()](AppState::Options& options) {
                                options.clock = [clock] { return *clock; };
                                options.credentials = [answers] {
                                    auto keyring = std::make_unique<MemoryCredentialStore>();
                                    keyring->reachable = answers;
                                    return keyring;
                                };
                            });
    state = std::move(started.state);
    // GTEST_SKIP returns from this function only, so a derived SetUp() has to check IsSkipped()
    // before it touches the state.
    if (!started.finished || !state || state->startError() || !state->databases().hasData())
        GTEST_SKIP() << "the carried packs did not start";
    if (withSite())
        test::NotesAccess::community(state->notes())->setSite(server.baseUrl());
    test::NotesAccess::community(state->notes())->setSendTimeoutMs(3000);
#else
    GTEST_SKIP() << "the carried packs were not built";
#endif
}

void NotesFixture::TearDown()
{
    closeLowerSheet();
    setLowerSheetHost(nullptr);
    // Dialogs and other stray windows would stay visible to findAny() in the next test. The scope
    // is left out because it is destroyed just below.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isWindow() && top != scope.get() && top->isVisible())
            top->close();
    scope.reset();
    state.reset();
    ServedTest::TearDown();
}

void NotesFixture::mount(int width, int height)
{
    scope = std::make_unique<AppScope>();
    page = new QWidget;
    page->setObjectName(u"notes-test-page"_s);
    auto* column = new QVBoxLayout(page);
    context = new QWidget(page);
    column->addWidget(context, 1);
    messenger = new Messenger(page);
    scope->setChild(page);
    setLowerSheetHost(page);
    scope->resize(width, height);
    scope->show();
    // A failed assertion leaves mount() but not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scope.get()));
    // Shortcuts such as Esc need an active window.
    scope->activateWindow();
    (void)QTest::qWaitForWindowActive(scope.get());
}

void NotesFixture::click(const QString& key)
{
    auto* button = find<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isVisible()) << key.toStdString() << " is hidden";
    ASSERT_TRUE(button->isEnabled()) << key.toStdString() << " is disabled";
    button->click();
}

QString NotesFixture::said() const
{
    return messenger ? messenger->text() : QString();
}

QStringList NotesFixture::feedbackPosts() const
{
    QStringList bodies;
    for (const LocalHttpServer::Request& request : server.requests())
        if (request.path == u"/_fb"_s)
            bodies << QString::fromUtf8(request.body);
    return bodies;
}

} // namespace qf::test
