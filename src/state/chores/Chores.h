#pragma once
// The chores facet of the application state: the background chores (tidying, visit counts, the
// website contact and the release query) with the daily update check of the start, which need the
// library and the installed packs.

#include <functional>

#include "state/BackgroundChores.h"

namespace qf {

class AppState;

class Chores : public BackgroundChores
{
    Q_OBJECT

public:
    explicit Chores(AppState& state);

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

    AppState& m_state;
};

} // namespace qf
