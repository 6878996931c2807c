#pragma once
// The chores facet of the application state: the background chores (tidying, visit counts, the
// website contact and the release query) with the daily update check of the start, which need the
// library and the installed packs.

#include <functional>

#include <QDateTime>

#include "state/BackgroundChores.h"

namespace qf {

class DatabaseKeeper;
class Library;
class UserStore;
struct MirrorFields;

// What the chores ask of the rest of the state, all on the interface thread.
struct ChoresHost
{
    // The state's clock.
    std::function<QDateTime()> clock;
    // The community engine's queue tidy, its store's preparations and whether its daily pull is on.
    std::function<void()> tidyCommunityQueue;
    std::function<void()> prepareCommunity;
    std::function<bool()> dailyNotesPull;
    // Whether this start returns to a running program (no daily check then).
    std::function<bool()> returnStart;
    // Calls back once a put-off core has opened (at once when nothing is put off).
    std::function<void(std::function<void()> then)> afterCoreOpened;
    // The data-pack library; null before the start made it.
    std::function<Library*()> library;
};

class Chores : public BackgroundChores
{
    Q_OBJECT

public:
    // `fields` gives the daily-check switch, Offline and the problem keep days.
    Chores(const DatabaseKeeper& keeper, const MirrorFields& fields, ChoresHost host);

    // Takes the new user store: the chores' settings and visit counts live in it. Before it every
    // read answers nothing and every write fails.
    void attach(UserStore& user);

    using BackgroundChores::checkUpdatesNow;
    using BackgroundChores::takeDailyCheck;
    using BackgroundChores::updatesWaiting;

    // The daily update check of the start: nothing on a return start, with the daily check off,
    // while Offline or without data; waits for a put-off core first. `done` runs once at the end.
    void keepDataFresh(std::function<void()> done = {});
    // The daily update check when it is due (catalogue, then the newest release); `done` runs
    // once at the end, also when nothing was due.
    void checkUpdatesNow(std::function<void()> done = {});
    // Whether the daily update check is due; stamps "update_check_last" when it is.
    bool takeDailyCheck();
    // Installed packs with another build on the website; 0 without a catalogue.
    int updatesWaiting() const;
    // What the state allows the daily checks now.
    Allowed allowed() const;

private:
    void askLatestApp(std::function<void(std::optional<QString>, QString)> answer);

    const DatabaseKeeper& m_keeper;
    const MirrorFields& m_fields;
    ChoresHost m_host;
    UserStore* m_user = nullptr;
};

} // namespace qf
