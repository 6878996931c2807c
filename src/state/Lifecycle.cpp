#include "state/Lifecycle.h"

#include <exception>

#include <QGuiApplication>

#include "data/user/SettingsTable.h"
#include "data/user/UserDbSaver.h"
#include "data/user/UserStore.h"
#include "platform/CaughtError.h"
#include "platform/ErrorReport.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/SessionLog.h"
#include "state/AppState.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kAliveMs = 60 * 1000;
constexpr int kFlushMs = 900 * 1000;

} // namespace

Lifecycle::Lifecycle(AppState& state) : m_state(state)
{
    m_aliveTimer.setInterval(kAliveMs);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_aliveTimer, &QTimer::timeout, this, &Lifecycle::aliveTick);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { m_state.platform().flushUserDb(); });
}

void Lifecycle::startLifecycle()
{
    if (m_started)
        return;
    m_started = true;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &Lifecycle::onApplicationState);
    // A closed window or a quit is a clean stop: the session log hears "away" and user data is
    // saved, so the next start does not take this run for one that stopped on the screen.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Lifecycle::away);
    m_aliveTimer.start();
    m_flushTimer.start();
}

void Lifecycle::onApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        resume();
    else
        away();
}

void Lifecycle::resume()
{
    m_inFront = true;
    sessionLog().front(true);
    if (m_state.view().tab() == Tab::Reader)
        m_state.reading().trailBack();
    // The flush does nothing on this desktop.
    m_state.platform().flushUserDb();
    m_state.chores().checkUpdatesNow();
}

void Lifecycle::shown()
{
    sessionLog().front(true);
}

void Lifecycle::away()
{
    m_inFront = false;
    sessionLog().front(false);
    m_state.reading().trailLeave(true);
    recordAlive();
    saveUserData(true);
}

void Lifecycle::aliveTick()
{
    if (!m_inFront)
        return;
    recordAlive();
    sessionLog().alive();
}

void Lifecycle::recordAlive()
{
    // After a failed start there may be no user store at all.
    UserStore* user = m_state.user();
    if (!m_state.ready() || !user)
        return;
    try {
        user->setSetting(Setting::LastAlive, settingTime(m_state.now()));
    } catch (...) {
        // Only the next start's return test depends on it.
    }
}

void Lifecycle::saveUserData(bool always)
{
    UserDbSaver* saver = m_state.saver();
    if (!saver)
        return;
    // The visit's left-off place would be lost at quit otherwise.
    try {
        m_state.history().flushPlace();
    } catch (const std::exception& error) {
        reportException(error, u"save reader data"_s);
    }
    const Status saved = saver->saveNow(always);
    if (!saved.isOk())
        reportError(ReportKind::Data, saved.error().toString(), u"save reader data"_s);
    // Going away is a quiet moment: the write-ahead log goes into the file.
    if (UserStore* user = m_state.user())
        user->checkpoint();
}

} // namespace qf
