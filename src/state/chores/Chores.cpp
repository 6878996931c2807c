#include "state/chores/Chores.h"

#include <exception>

#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/Errors.h"
#include "state/AppState.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/LatestApp.h"
#include "state/packs/Packs.h"
#include "state/settings/SettingsAccess.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The chores are made with the state; the user store comes with init.
SettingsAccess lateUserSettings(AppState& state)
{
    SettingsAccess access;
    access.read = [&state](const QString& key) -> std::optional<QString> {
        UserStore* user = state.user();
        return user ? user->setting(key) : std::nullopt;
    };
    access.write = [&state](const QString& key, const QString& value) {
        UserStore* user = state.user();
        if (!user)
            throw QfError(ErrorKind::Other, u"no user store yet"_s);
        user->setSetting(key, value);
    };
    access.clear = [&state](const QString& key) {
        if (UserStore* user = state.user())
            user->clearSetting(key);
    };
    return access;
}

} // namespace

Chores::Chores(AppState& state)
    : BackgroundChores(
          lateUserSettings(state),
          Hooks{
              [&state] { return state.problemKeepDays(); },
              [&state] { state.notes().tidyQueue(); },
              [&state] { state.notes().prepareComments(); },
              [&state] { return state.user() && state.user()->heatOwed(); },
              [&state] { return state.user() && state.user()->heatFillStep(); },
              [this](std::function<void(std::optional<QString>, QString)> answer) { askLatestApp(std::move(answer)); },
          },
          [&state] { return state.now(); }),
      m_state(state)
{
}

BackgroundChores::Allowed Chores::allowed() const
{
    Allowed allowed;
    allowed.checkOnStart = m_state.checkOnStart();
    allowed.hasData = m_state.databases().hasData();
    allowed.dailyNotesPull = m_state.notes().dailyNotesPull();
    return allowed;
}

void Chores::keepDataFresh(std::function<void()> done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    if (m_state.returnStart() || !m_state.checkOnStart() || m_state.offline() || !m_state.databases().hasData()) {
        finish();
        return;
    }
    // The put-off core opens behind the first page; the check waits for it.
    m_state.packs().afterCoreOpened([this, done, finish] {
        if (m_state.databases().hasData())
            checkUpdatesNow(done);
        else
            finish();
    });
}

void Chores::checkUpdatesNow(std::function<void()> done)
{
    Library* library = m_state.library();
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
    Library* library = m_state.library();
    if (!library) {
        answer(std::nullopt, QString());
        return;
    }
    latestAppEntry(library->base(), appChannel(), {}, this, [answer](std::optional<LatestApp> latest) {
        if (latest)
            answer(latest->build, latest->url);
        else
            answer(std::nullopt, QString());
    });
}

int Chores::updatesWaiting() const
{
    UserStore* user = m_state.user();
    if (!user)
        return 0;
    try {
        return BackgroundChores::updatesWaiting(user->installedBuilds());
    } catch (const std::exception&) {
        // The count only labels the library's update button.
        return 0;
    }
}

} // namespace qf
