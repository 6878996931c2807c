/*
 * Works through the pending languages as a chain of callbacks: run() starts pass(), which waits
 * for the pause, the core and the website list, and download() then installs the first pending
 * code. The installer's last callback either begins another pass() or ends the run through
 * finish(). m_record is the shared state: drop() shortens it, and the steps read it anew after
 * each wait. m_list is kept for one run, so later languages reuse it.
 */
#include "state/packs/FirstRunDownloads.h"

#include <exception>
#include <memory>

#include <QTimer>

#include "data/packs/Library.h"
#include "data/user/SettingsTable.h"
#include "platform/ErrorReport.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "state/packs/FirstRun.h"
#include "state/packs/PackInstaller.h"

using namespace Qt::StringLiterals;

namespace qf {

FirstRunDownloads::FirstRunDownloads(SettingsAccess settings, Library& library, PackInstaller& installer, Hooks hooks,
                                     QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_library(library), m_installer(installer),
      m_hooks(std::move(hooks))
{
}

void FirstRunDownloads::load()
{
    try {
        m_record = m_settings.read ? m_settings.read(settingKey(Setting::FirstRun)) : std::nullopt;
    } catch (const std::exception& error) {
        reportException(error, u"first run record"_s);
        // An unreadable record counts as none, so nothing is pending and run() returns at once.
        m_record.reset();
    }
}

void FirstRunDownloads::setRecord(const QString& record)
{
    // Compared before the assignment, since the signal tells of a new value. The value in memory
    // changes even when the write below fails, so a running loop follows it.
    const bool other = m_record != record;
    m_record = record;
    try {
        if (m_settings.write)
            m_settings.write(settingKey(Setting::FirstRun), record);
    } catch (const std::exception& error) {
        reportException(error, u"first run record"_s);
    }
    if (other)
        Q_EMIT recordChanged();
}

bool FirstRunDownloads::pending(const QString& code) const
{
    return m_record && FirstRun::pendingOf(*m_record).contains(code);
}

void FirstRunDownloads::drop(const QString& code, bool given)
{
    // Other records, such as "before", are left alone. Dropping de from "pending:de,fr" leaves
    // "pending:fr"; dropping fr as well leaves "done".
    if (m_record && m_record->startsWith(u"pending:"_s)) {
        QStringList codes = FirstRun::pendingOf(*m_record);
        codes.removeAll(code);
        setRecord(FirstRun::recordOf(codes));
    }
    try {
        const std::optional<QString> stored = m_settings.read ? m_settings.read(u"first_run_tries"_s) : std::nullopt;
        if (stored) {
            auto tries = FirstRun::triesOf(*stored);
            tries.removeIf([&](const QPair<QString, int>& item) { return item.first == code; });
            // The setting is removed with its last counter instead of being stored as empty text.
            if (tries.isEmpty()) {
                if (m_settings.clear)
                    m_settings.clear(u"first_run_tries"_s);
            } else if (m_settings.write) {
                m_settings.write(u"first_run_tries"_s, FirstRun::triesRecord(tries));
            }
        }
        // The primary setting may name a language still waiting for its download. When that
        // language is given up and cannot be read, the setting goes back to the primary in use, so
        // it does not name an absent language.
        if (given && m_settings.read && m_settings.read(settingKey(Setting::Primary)) == code &&
            !(m_hooks.readable && m_hooks.readable(code)) && m_hooks.primary && m_settings.write)
            m_settings.write(settingKey(Setting::Primary), m_hooks.primary());
    } catch (const std::exception& error) {
        reportException(error, u"first run record"_s);
    }
    Q_EMIT changed();
}

void FirstRunDownloads::run(std::function<void()> done)
{
    // When a run is already going, `done` is called at once and does not wait for that run to end.
    if (m_running || !m_record || FirstRun::pendingOf(*m_record).isEmpty()) {
        if (done)
            done();
        return;
    }
    m_running = true;
    m_done = std::move(done);
    // A list from an earlier run is not used again.
    m_list.reset();
    pass();
}

void FirstRunDownloads::finish()
{
    m_running = false;
    // The callback is moved out and m_running cleared before the call, so `done` may itself call
    // run().
    if (auto done = std::exchange(m_done, {}))
        done();
}

void FirstRunDownloads::pass()
{
    auto pendingNow = [this] { return m_record ? FirstRun::pendingOf(*m_record) : QStringList(); };
    // pendingNow() returns a copy, so drop() can rewrite m_record while the loop goes on.
    // Languages that became readable by another way are taken off here without a download.
    for (const QString& code : pendingNow())
        if (m_hooks.readable && m_hooks.readable(code))
            drop(code);
    if (pendingNow().isEmpty()) {
        // drop() has already stored "done" if it removed the last code; the check avoids a second
        // write.
        if (m_record != u"done"_s)
            setRecord(u"done"_s);
        finish();
        return;
    }
    auto afterPause = [this, pendingNow] {
        // Checked after the pause, because the connection, the open packs and the record may have
        // changed meanwhile. Finishing here leaves the record as it is, so languages still pending
        // wait for a later run.
        if (NetGate::instance().offline() || !(m_hooks.hasCore && m_hooks.hasCore()) ||
            !(m_hooks.anyLanguageOpen && m_hooks.anyLanguageOpen()) || pendingNow().isEmpty()) {
            finish();
            return;
        }
        auto afterCore = [this] {
            if (m_list) {
                download(*m_list);
                return;
            }
            auto fetch = [this] {
                m_library.fetchManifest(this, [this](Result<QList<DatasetInfo>> list) {
                    // Without a list no language was tried, so no try is counted and the codes
                    // stay pending.
                    if (!list.isOk()) {
                        finish();
                        return;
                    }
                    m_list = list.value();
                    download(*m_list);
                });
            };
            if (!m_hooks.takeList) {
                fetch();
                return;
            }
            // A list already fetched for the pages saves a download; when there is none, the
            // website is asked.
            m_hooks.takeList([this, fetch](std::optional<QList<DatasetInfo>> list) {
                if (!list) {
                    fetch();
                    return;
                }
                m_list = std::move(list);
                download(*m_list);
            });
        };
        if (m_hooks.coreReady)
            m_hooks.coreReady(afterCore);
        else
            afterCore();
    };
    // The timer has this object as its context, so the step is not run once the object is
    // destroyed.
    if (m_hooks.pause)
        m_hooks.pause(afterPause);
    else
        QTimer::singleShot(2000, this, afterPause);
}

void FirstRunDownloads::download(const QList<DatasetInfo>& list)
{
    // Read again because waiting for the list gives time for a cancel. With nothing left, pass()
    // ends the run.
    const QStringList codes = m_record ? FirstRun::pendingOf(*m_record) : QStringList();
    if (codes.isEmpty()) {
        pass();
        return;
    }
    // One code is taken at a time; the next becomes first once this one is dropped.
    const QString first = codes.first();
    const QString file = u"lang_"_s + first + u".sqlite"_s;
    const auto entry = std::find_if(list.begin(), list.end(), [&](const DatasetInfo& e) { return e.name == file; });
    if (entry == list.end()) {
        sessionLog().note(u"first run: "_s + first + u" is not on the website's list, not waited for"_s);
        drop(first, true);
        pass();
        return;
    }
    // Shared by the two callbacks below: the failure callback fills it and the final one reads it,
    // empty meaning that no failure was told.
    auto kept = std::make_shared<std::optional<Error>>();
    const bool started = m_installer.installDatasets(
        {*entry}, list,
        [this, first](const DatasetInfo&) {
            // Must be read before drop() removes the code. If the language was cancelled during
            // its download, this is false and the primary language is left alone.
            const bool wasPending = pending(first);
            drop(first);
            if (wasPending && m_settings.read && m_settings.read(settingKey(Setting::Primary)) == first &&
                m_hooks.primary && m_hooks.primary() != first && m_hooks.choosePrimary)
                m_hooks.choosePrimary(first);
        },
        [kept](const DatasetInfo&, const Error& error) { *kept = error; },
        [this, first, kept] {
            if (!kept->has_value()) {
                pass();
                return;
            }
            const Error& error = **kept;
            // Tested before the failure is counted, so being offline uses up none of the tries.
            if (error.kind == ErrorKind::Offline) {
                finish();
                return;
            }
            if (FirstRun::connectionFailure(error)) {
                try {
                    const std::optional<QString> stored =
                        m_settings.read ? m_settings.read(u"first_run_tries"_s) : std::nullopt;
                    auto tries = FirstRun::triesOf(stored.value_or(QString()));
                    // A first failure appends the code with 1. With "de:1" stored, the count
                    // becomes 2 and "de:2" is written; with "de:2" it reaches 3 and the language
                    // is dropped. As the run ends below either way, one run adds at most one try.
                    int count = 1;
                    bool found = false;
                    for (auto& item : tries)
                        if (item.first == first) {
                            count = ++item.second;
                            found = true;
                        }
                    if (!found)
                        tries.append({first, 1});
                    if (count < 3) {
                        if (m_settings.write)
                            m_settings.write(u"first_run_tries"_s, FirstRun::triesRecord(tries));
                    } else {
                        drop(first, true);
                    }
                } catch (const std::exception& failure) {
                    reportException(failure, u"first run record"_s);
                }
                finish(); // the next start tries again
                return;
            }
            // A failure that trying again would not mend gives up this language alone; the pass
            // goes on with the others.
            drop(first, true);
            pass();
        });
    if (!started)
        finish(); // another download runs; the language stays pending
}

void FirstRunDownloads::stop()
{
    // Copied first, since each drop() rewrites the record. The codes are dropped as given up, so a
    // primary setting that waits for one of them falls back too.
    const QStringList codes = m_record ? FirstRun::pendingOf(*m_record) : QStringList();
    for (const QString& code : codes)
        drop(code, true);
    // Also replaces a record that had no pending codes, such as "before".
    setRecord(u"done"_s);
}

} // namespace qf
