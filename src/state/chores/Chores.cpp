/*
 * Connects the background chores to the rest of the state through callbacks that look up the user
 * store, the switches and the library when they run. The object can therefore be built before the
 * store and the library exist. At a start, keepDataFresh decides whether to check, waits for the
 * core, and goes on to checkUpdatesNow, which hands the base class a fresh answer from allowed().
 */
#include "state/chores/Chores.h"

#include <exception>

#include "data/packs/Library.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/Errors.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/LatestApp.h"
#include "state/settings/SettingsAccess.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The chores are made with the state; the user store comes with the start.
SettingsAccess lateUserSettings(std::function<UserStore*()> store)
{
    // Without a store a read answers nothing and a clear is skipped, but a write throws, so that a
    // lost value does not pass for a saved one.
    SettingsAccess access;
    access.read = [store](const QString& key) -> std::optional<QString> {
        UserStore* user = store();
        return user ? user->setting(key) : std::nullopt;
    };
    access.write = [store](const QString& key, const QString& value) {
        UserStore* user = store();
        if (!user)
            throw QfError(ErrorKind::Other, u"no user store yet"_s);
        user->setSetting(key, value);
    };
    access.clear = [store](const QString& key) {
        if (UserStore* user = store())
            user->clearSetting(key);
    };
    return access;
}

} // namespace

// The base is constructed before m_user, m_fields and m_host. The lambdas capture `this` and touch
// those members when called, so none of them may run during the base constructor.
Chores::Chores(const DatabaseKeeper& keeper, const MirrorFields& fields, ChoresHost host)
    : BackgroundChores(
          lateUserSettings([this] { return m_user; }),
          Hooks{
              [this] { return m_fields.problemKeepDays; },
              [this] { m_host.tidyCommunityQueue(); },
              [this] { m_host.prepareCommunity(); },
              [this] { return m_user && m_user->heatOwed(); },
              [this] { return m_user && m_user->heatFillStep(); },
              [this](std::function<void(std::optional<QString>, QString)> answer) { askLatestApp(std::move(answer)); },
          },
          [this] { return m_host.clock(); }),
      m_keeper(keeper), m_fields(fields), m_host(std::move(host))
{
}

void Chores::attach(UserStore& user)
{
    m_user = &user;
}

BackgroundChores::Allowed Chores::allowed() const
{
    Allowed allowed;
    allowed.checkOnStart = m_fields.checkOnStart;
    allowed.hasData = m_keeper.hasData();
    allowed.dailyNotesPull = m_host.dailyNotesPull();
    return allowed;
}

void Chores::keepDataFresh(std::function<void()> done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    // The conditions that rule out a check are tested before waiting, so `done` does not hang on a
    // core that is still closed. hasData() is asked again in the callback because the answer can
    // change in between.
    if (m_host.returnStart() || !m_fields.checkOnStart || m_fields.offline || !m_keeper.hasData()) {
        finish();
        return;
    }
    // The put-off core opens behind the first page; the check waits for it.
    m_host.afterCoreOpened([this, done, finish] {
        if (m_keeper.hasData())
            checkUpdatesNow(done);
        else
            finish();
    });
}

void Chores::checkUpdatesNow(std::function<void()> done)
{
    // Without a library nothing can be checked, but `done` still runs so that a waiting caller
    // goes on.
    Library* library = m_host.library();
    if (!library) {
        if (done)
            done();
        return;
    }
    BackgroundChores::checkUpdatesNow(allowed(), *library, std::move(done));
}

bool Chores::takeDailyCheck()
{
    return BackgroundChores::takeDailyCheck(allowed());
}

void Chores::askLatestApp(std::function<void(std::optional<QString>, QString)> answer)
{
    Library* library = m_host.library();
    if (!library) {
        answer(std::nullopt, QString());
        return;
    }
    // A query without a result gives the same answer as a missing library: no build and an empty
    // address.
    latestAppEntry(library->base(), appChannel(), {}, this, [answer](std::optional<LatestApp> latest) {
        if (latest)
            answer(latest->build, latest->url);
        else
            answer(std::nullopt, QString());
    });
}

// A result of 0 can mean no store, a failed read or nothing waiting; callers cannot tell these
// apart.
int Chores::updatesWaiting() const
{
    if (!m_user)
        return 0;
    try {
        return BackgroundChores::updatesWaiting(m_user->installedBuilds());
    } catch (const std::exception&) {
        // The count only labels the library's update button.
        return 0;
    }
}

} // namespace qf
