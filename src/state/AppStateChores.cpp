// AppState's background chores, daily checks, website contact and notes operations.
#include <exception>
#include <memory>
#include <stdexcept>

#include <QTimer>

#include "community/Community.h"
#include "community/MessageBox.h"
#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "state/AppState.h"
#include "state/packs/LatestApp.h"
#include "state/settings/SettingValues.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Milliseconds, so 10 * 1000 is ten seconds. dailyNotesCheck waits this long only while the core
// is still deferred: its refresh goes through coreReady, which would otherwise force the core open
// at once.
constexpr int kNotesDelayMs = 10 * 1000;

QStringList sortedCodes(QStringList codes)
{
    codes.sort();
    return codes;
}

} // namespace

// --- Background chores ---

SettingsAccess AppState::lateUserSettings()
{
    // The chores are made with the state; the user store comes with init.
    SettingsAccess access;
    // The lambda looks at m_user on each call, not when the access is made, so the same object
    // starts to answer as soon as init has made the store.
    access.read = [this](const QString& key) -> std::optional<QString> {
        return m_user ? m_user->setting(key) : std::nullopt;
    };
    // A write before the store exists throws, so the value is not lost silently; read and clear
    // just find nothing to do.
    access.write = [this](const QString& key, const QString& value) {
        if (!m_user)
            throw QfError(ErrorKind::Other, u"no user store yet"_s);
        m_user->setSetting(key, value);
    };
    access.clear = [this](const QString& key) {
        if (m_user)
            m_user->clearSetting(key);
    };
    return access;
}

// Built anew for each call into the chores, so a setting changed a moment ago already counts in
// the next check.
BackgroundChores::Allowed AppState::allowed() const
{
    BackgroundChores::Allowed allowed;
    allowed.checkOnStart = m_checkOnStart;
    allowed.hasData = hasData();
    allowed.dailyNotesPull = dailyNotesPull();
    return allowed;
}

void AppState::tidyProblemRecordLater()
{
    m_chores.tidyProblemRecordLater();
}

void AppState::countHeatLater()
{
    m_chores.countHeatLater();
}

// Done runs on the refused paths too, so a caller may chain its next step on it without knowing
// whether a check took place.
void AppState::keepDataFresh(std::function<void()> done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    if (m_returnStart || !m_checkOnStart || m_offline || !hasData()) {
        finish();
        return;
    }
    // The put-off core opens behind the first page; the check waits for it.
    afterCoreOpened([this, done, finish] {
        // Asked a second time because closeDatasets also releases the waiters: the data seen
        // before the wait may be closed by now.
        if (hasData())
            checkUpdatesNow(done);
        else
            finish();
    });
}

void AppState::checkUpdatesNow(std::function<void()> done)
{
    if (!m_library) {
        if (done)
            done();
        return;
    }
    m_chores.checkUpdatesNow(allowed(), *m_library, std::move(done));
}

bool AppState::takeDailyCheck()
{
    return m_chores.takeDailyCheck(allowed());
}

void AppState::askAppVersion(std::function<void()> done)
{
    m_chores.askAppVersion(std::move(done));
}

// The answer is called without a test for empty, so it must be callable. No library and no entry
// found both give no build and an empty address.
void AppState::askLatestApp(std::function<void(std::optional<QString>, QString)> answer)
{
    if (!m_library) {
        answer(std::nullopt, QString());
        return;
    }
    latestAppEntry(m_library->base(), appChannel(), {}, this, [answer](std::optional<LatestApp> latest) {
        if (latest)
            answer(latest->build, latest->url);
        else
            answer(std::nullopt, QString());
    });
}

void AppState::noteLatestApp(const std::optional<QString>& build, const QString& url)
{
    m_chores.noteLatestApp(build, url);
}

int AppState::updatesWaiting() const
{
    if (!m_user)
        return 0;
    try {
        return m_chores.updatesWaiting(m_user->installedBuilds());
    } catch (const std::exception&) {
        // The count only labels the library's update button.
        return 0;
    }
}

void AppState::noteContact(bool ok)
{
    m_chores.noteContact(ok);
}

// Opens a put-off core first, then checks the comments of the readable languages. The caller gets
// nothing when there is no data, no community engine or a failure, and a report otherwise.
void AppState::refreshComments(std::function<void(std::optional<PullReport>)> done)
{
    auto give = [done](std::optional<PullReport> report) {
        if (done)
            done(std::move(report));
    };
    coreReady([this, give] {
        if (!hasData() || !m_community) {
            give(std::nullopt);
            return;
        }
        // Shared by the two ways to fail, an error handed to the callback and an exception thrown
        // by the call itself, so both are reported and noted as a failed contact.
        auto failed = [this, give](const QString& error, const QString& stack) {
            reportError(u"data"_s, error, u"comments refresh"_s, stack);
            m_chores.contact(false);
            notifyListeners();
            give(std::nullopt);
        };
        try {
            m_community->check(sortedCodes(m_keeper.readableLangs()), [this, give, failed](Result<PullReport> checked) {
                if (!checked) {
                    failed(checked.error().toString(), {});
                    return;
                }
                const PullReport& report = *checked;
                // A skipped check still hands its report on, but leaves the contact record and the
                // listeners alone.
                if (report.skipped) {
                    give(report);
                    return;
                }
                // An index that failed is still a good contact if pages came: indexOk false with 3
                // pages counts as good, with 0 pages as failed. An error makes it failed whatever
                // came.
                m_chores.contact(!report.error && (report.indexOk || report.pages > 0));
                notifyListeners();
                give(report);
            });
        } catch (const std::exception& error) {
            failed(QString::fromUtf8(error.what()), {});
        }
    });
}

void AppState::pullNotesOnFirstOpen(const QString& lang)
{
    try {
        if (!hasData() || !m_community || m_offline || !m_community->showOthers())
            return;
        if (m_notesPulled.contains(lang))
            return;
        // Marked before the pull begins, so opening the language again while the pull runs starts
        // no second one. The result is not looked at, so a failed pull keeps the mark too.
        m_notesPulled.insert(lang);
        m_community->pull({lang}, [this](const Result<PullReport>&) { notifyListeners(); });
    } catch (const std::exception&) {
        // A pull on first sight is a courtesy; the daily check pulls again.
    }
}

// --- Notes ---

bool AppState::dailyNotesPull() const
{
    // Only the exact text "on" counts; a missing value compares unequal, which reads as off.
    return setting(u"notes_daily_pull"_s) == u"on"_s;
}

void AppState::setDailyNotesPull(bool on)
{
    setSetting(u"notes_daily_pull"_s, onOffText(on));
    notifyListeners();
}

bool AppState::autoPublishNotes() const
{
    return setting(u"notes_auto_publish"_s) == u"on"_s;
}

void AppState::setAutoPublishNotes(bool on)
{
    setSetting(u"notes_auto_publish"_s, onOffText(on));
    notifyListeners();
}

// Makes a new box over the user store on each call. Before init there is no store to refer to, so
// it throws; dailyNotesCheck catches that.
MessageBox AppState::messages()
{
    if (!m_user)
        throw std::logic_error("the user store is made by init");
    return MessageBox(*m_user);
}

// Works in two steps: the drafts among the ids become ready in the store, then the community
// engine publishes. Offline it stops after the first step and answers with a success that holds no
// report, which tells "kept for later" from an error.
void AppState::sendNotesNow(const QSet<qint64>& ids, std::function<void(Result<std::optional<PublishReport>>)> done)
{
    auto give = [done](Result<std::optional<PublishReport>> result) {
        if (done)
            done(std::move(result));
    };
    if (!m_user || !m_community) {
        give(Error{ErrorKind::Other, u"the start has not ended"_s, {}});
        return;
    }
    try {
        for (const qint64 id : ids) {
            const std::optional<OutboxNote> note = m_user->note(id);
            // Ids without a note and notes past the draft state are left as they are. Of a draft 4
            // and a ready 9, only 4 is written.
            if (note && note->status == u"draft"_s) {
                NoteChange change;
                change.status = u"ready"_s;
                m_user->updateNote(id, change);
            }
        }
    } catch (const QfError& error) {
        // A QfError keeps its own kind; other exceptions are handed on as Sql errors with their
        // text.
        give(error.toError());
        return;
    } catch (const std::exception& error) {
        give(Error{ErrorKind::Sql, QString::fromUtf8(error.what()), {}});
        return;
    }
    // Comes before the offline test, because the states may have changed even if nothing is sent.
    notifyListeners();
    if (m_offline) {
        give(std::optional<PublishReport>());
        return;
    }
    m_community->publishTicked(ids, std::nullopt, [this, give](Result<PublishReport> report) {
        notifyListeners();
        if (!report)
            give(report.error());
        else
            give(std::optional<PublishReport>(*report));
    });
}

// Refreshes the comments, then fetches the messages, then calls done. Each early exit and each
// caught exception also ends in finish, so the caller is not left waiting.
void AppState::dailyNotesCheck(std::function<void()> done)
{
    auto finish = std::make_shared<std::function<void()>>([done] {
        if (done)
            done();
    });
    if (m_returnStart || !dailyNotesPull() || m_offline) {
        (*finish)();
        return;
    }
    auto check = [this, finish] {
        try {
            // Asked when the check runs, not when it is scheduled, so a session that ends within
            // the ten seconds has not used up its turn.
            if (!takeDailyNotes()) {
                (*finish)();
                return;
            }
            // The report is ignored on purpose of the chain: the messages are fetched even when
            // the refresh brought nothing.
            refreshComments([this, finish](std::optional<PullReport>) {
                try {
                    if (!m_community) {
                        (*finish)();
                        return;
                    }
                    messages().fetch(*m_community, [this, finish](bool) {
                        notifyListeners();
                        (*finish)();
                    });
                } catch (const std::exception&) {
                    (*finish)();
                }
            });
        } catch (const std::exception&) {
            (*finish)();
        }
    };
    if (m_keeper.coreDeferred())
        QTimer::singleShot(kNotesDelayMs, this, check);
    else
        check();
}

bool AppState::takeDailyNotes()
{
    return m_chores.takeDailyNotes(allowed());
}

} // namespace qf
