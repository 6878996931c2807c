#pragma once
// The start of the application state, one step after another in a fixed order: the data root,
// the saver and the user store, the reading parts, the Offline switch, the library and the pack
// parts, the first-run pages when owed, the carried packs, the community engine, the languages
// and the first databases, the settings the interface reads, the return test, the last place, the
// visit and finally ready. A step that throws ends the start with the error (never rethrown).

#include <functional>

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/Result.h"
#include "state/StartFailure.h"

namespace qf {

class AppState;
struct MirrorFields;

class StartSequence : public QObject
{
    Q_OBJECT

public:
    StartSequence(AppState& state, MirrorFields& fields);

    // Runs the steps once; `done` runs once it has ended, with or without success. A failing step
    // sets startError and ready, reports kind "data" at "start" and notifies. Both switches are
    // false for a start with a "qf:" link.
    void init(bool coreLater, bool firstRunPages, std::function<void()> done = {});
    // After the first drawn frame: opens the put-off core, then the first-run downloads, and a
    // second later the other installed languages one at a time at quiet moments. Once only.
    void afterFirstPage();

    // After a start that failed on an unreadable user database, once the reader agreed: moves the
    // file aside (it is never written) and runs the start again on a fresh one, `done` included.
    // Fails (Argument) for any other failure, (Io) when the file cannot be moved; the start error
    // then stays.
    Status startFresh();
    // What the start found that the reader should hear of once, in the interface language:
    // damaged packs restored from the bundle or set aside, another edition opened than the chosen
    // one. Empty when there is nothing to say.
    const QStringList& notices() const { return m_notices; }
    // The reader has seen the notices; notifies.
    void dismissNotices();
    // Adds the notice for a pack found damaged after the start: restored from the bundle, or set
    // aside to be downloaded again. Does not notify.
    void tellPackDamage(const QString& name, bool restored);

Q_SIGNALS:
    // The start ended (ready, or failed), or began again.
    void startChanged();
    // The start's notices (repaired packs) changed.
    void noticesChanged();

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
    // A notice for each pack the carried-pack check restored or set aside and not yet told.
    void noteRepairedPacks();
    // The chosen language's pack was installed at this start (it may have failed to open).
    bool chosenWasThere(const QString& code) const;
    QString packNotice(const QString& name, bool restored) const;

    AppState& m_state;
    MirrorFields& m_fields;
    bool m_started = false;
    bool m_afterFirstPageStarted = false;
    std::function<void()> m_done;
    // The first init's arguments, for a start run again by startFresh().
    bool m_coreLater = true;
    bool m_firstRunPages = false;
    std::function<void()> m_doneAgain;
    StartFailure::Kind m_step = StartFailure::Kind::Other;
    std::optional<QString> m_chosen; // the stored primary before the languages are settled
    QStringList m_notices;
    QSet<QString> m_packsTold;
};

} // namespace qf
