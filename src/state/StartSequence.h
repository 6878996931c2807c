#pragma once
// The start of the application state, one step after another in a fixed order: the data root,
// the saver and the user store, the reading parts, the Offline switch, the library and the pack
// parts, the first-run pages when owed, the carried packs, the community engine, the languages
// and the first databases, the settings the interface reads, the return test, the last place, the
// visit and finally ready. A step that throws ends the start with the error (never rethrown).

#include <functional>

#include <QString>

namespace qf {

class AppState;
struct MirrorFields;

class StartSequence
{
public:
    StartSequence(AppState& state, MirrorFields& fields);

    // Runs the steps once; `done` runs once it has ended, with or without success. A failing step
    // sets startError and ready, reports kind "data" at "start" and notifies. Both switches are
    // false for a start with a "qf:" link.
    void init(bool coreLater, bool firstRunPages, std::function<void()> done = {});
    // After the first drawn frame: opens the put-off core, then the first-run downloads, and a
    // second later the other installed languages one at a time at quiet moments. Once only.
    void afterFirstPage();

private:
    // Runs one part of the start; a throw ends the start (failStart) and gives false.
    bool startStep(const std::function<void()>& step);
    void failStart(const QString& error, const QString& stack);
    void finish();

    void stepsBeforeInstall(bool firstRunPages);
    void installCarriedPacks(bool coreLater);
    void stepsAfterInstall(bool coreLater);

    void makeDataRoot();
    void makeSaver();
    void openUserStore();
    void countVisitsLater();
    void makeReadingParts();
    void readOffline();
    void makeLibrary();
    void makeCommunity();
    void readLanguages();
    void openFirstDatabases(bool coreLater);
    void readShownChoices();
    void readReturnStart();
    void readRecordChoices();
    void readLastPlace();
    void seedVisit();
    void forgetUnusedFirstRun();

    AppState& m_state;
    MirrorFields& m_fields;
    bool m_started = false;
    bool m_afterFirstPageStarted = false;
    std::function<void()> m_done;
};

} // namespace qf
