#include "ui/reader/ReaderFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"

using namespace Qt::StringLiterals;

namespace qf::test {

void ReaderFixture::SetUp()
{
    NetGate::instance().resetForTests();
}

void ReaderFixture::TearDown()
{
    m_scope.reset();
    m_state.reset();
}

bool ReaderFixture::start(const std::function<void(const QString& datasets)>& addPacks)
{
#ifdef QF_PACKS_WORK
    const QString packs = QStringLiteral(QF_PACKS_WORK);
    const QString datasets = m_dir.path(u"root/datasets"_s);
    QDir().mkpath(datasets);
    for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s})
        if (!QFile::copy(packs + u'/' + name, datasets + u'/' + name))
            return false;
    if (addPacks)
        addPacks(datasets);
    AppState::Options options;
    options.fontRegistrar = [](const QByteArray&) { return true; };
    options.lull = [](QObject* context, std::function<void()> then) {
        QTimer::singleShot(0, context, std::move(then));
    };
    m_state = std::make_unique<AppState>(std::make_unique<FakePlatform>(m_dir.path(u"root"_s)), m_dir.path(u"assets"_s),
                                         std::move(options));
    bool done = false;
    m_state->start().init(false, false, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 10000) && !m_state->startError() && m_state->databases().hasData();
#else
    (void)addPacks;
    return false;
#endif
}

ReaderScreen& ReaderFixture::show(int width, int height)
{
    if (!m_scope) {
        m_scope = std::make_unique<AppScope>(*m_state);
        m_screen = new ReaderScreen;
        // A stack as in the frame, so that pages opened from the reader have a place.
        m_scope->setChild(new PageStack(m_screen));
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
