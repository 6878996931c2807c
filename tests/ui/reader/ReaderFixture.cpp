/*
 * Puts a real reading screen into a window over packs carried by the build, for tests that drive
 * it with clicks, wheel turns and changes of state. The state is started first, in a temporary
 * folder, and the window is then built from it, so showing the screen needs a start that
 * succeeded. The first showing builds the window and later ones only resize it. Nothing here runs
 * an endless event loop: the tests turn it by hand after each action.
 */
#include "ui/reader/ReaderFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "main/pages/StateOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/CarriedStart.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/PageStack.h"

using namespace Qt::StringLiterals;

namespace qf::test {

ReaderFixture::ReaderFixture() = default;
ReaderFixture::~ReaderFixture() = default;

void ReaderFixture::SetUp()
{
    // The gate is one instance for the whole process, so what an earlier test left in it would
    // carry over into this one.
    NetGate::instance().resetForTests();
}

void ReaderFixture::TearDown()
{
    // The window goes before the state, because its screen was built from that state.
    m_scope.reset();
    m_state.reset();
}

bool ReaderFixture::start(const std::function<void(const QString& datasets)>& addPacks)
{
#ifdef QF_PACKS_WORK
    CarriedStart started =
        startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), m_dir.path(u"root"_s), m_dir.path(u"assets"_s), addPacks);
    // Kept even when the start did not finish; the checks after it run from left to right, so the
    // error and the databases are asked for only after a finished start.
    m_state = std::move(started.state);
    return started.finished && !m_state->startError() && m_state->databases().hasData();
#else
    (void)addPacks;
    return false;
#endif
}

ReaderScreen& ReaderFixture::show(int width, int height)
{
    // A second call keeps the same screen, so what a test did at one width is still there at the
    // next.
    if (!m_scope) {
        m_scope = std::make_unique<QWidget>();
        m_screen = new ReaderScreen(readerSourcesOf(*m_state), StateOpeners::of(*m_state), nullptr, m_audio);
        // A stack as in the frame, so that pages opened from the reader have a place.
        auto* holder = new QVBoxLayout(m_scope.get());
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(new PageStack(m_screen));
        m_scope->resize(width, height);
        m_scope->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_scope.get()));
        m_screen->rebuild();
    } else {
        m_scope->resize(width, height);
    }
    drain();
    return *m_screen;
}

void ReaderFixture::drain()
{
    // A fixed number of turns, since one handled event may post another. Work that waits on a
    // timer needs waitFor() instead.
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

bool ReaderFixture::waitFor(const std::function<bool()>& condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void ReaderFixture::wheel(int notches)
{
    QWidget* viewport = m_screen->list()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // Qt counts 120 units to a wheel notch and scrolls down on a negative y, so wheel(3) sends
    // -360.
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

void ReaderFixture::shoot(const QString& name)
{
    const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
    if (folder.isEmpty() || !m_scope)
        return;
    QDir().mkpath(folder);
    m_scope->grab().save(folder + u'/' + name + u".png"_s);
}

} // namespace qf::test
