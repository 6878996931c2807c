/*
 * Runs a batch of pack downloads as a chain of callbacks and swaps or removes database files while
 * the program is running. installDatasets() fills a shared Batch, nextInBatch() takes one entry,
 * installOne() plans its files, and fetchPlanFile() fetches and installs them one by one through
 * replaceDataset(). Each outcome returns to nextInBatch(), which moves on after success and
 * failure alike. m_running stays set from the start of a batch until its last entry was tried.
 */
#include "state/packs/PackInstaller.h"

#include <exception>
#include <memory>

#include <QRegularExpression>

#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/net/NetGate.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackSettings.h"

using namespace Qt::StringLiterals;

namespace qf {

qint64 packSize(const DatasetInfo& entry)
{
    // An entry with gzBytes 300 and bytes 900 counts 300; with gzBytes 0 it counts 900.
    return entry.gzBytes >= 1 ? entry.gzBytes : entry.bytes;
}

// State of one batch, held by shared pointer in the pending callbacks, so it lives as long as a
// step may still need it.
struct PackInstaller::Batch
{
    QList<DatasetInfo> entries;
    QList<DatasetInfo> websiteList;
    OnDone onDone;
    OnFail onFail;
    std::function<void()> finished;
    int index = 0;
    // Set after the first pack that succeeded; later plans then leave out a core that was only
    // added for them.
    bool coreDone = false;
    QString fetching; // the file being fetched, for the report
};

PackInstaller::PackInstaller(SqlPlatform& platform, Library& library, UserStore& records, PackSettings& packSettings,
                             DatasetDownloads& downloads, Hooks hooks, QObject* parent)
    : QObject(parent), m_platform(platform), m_library(library), m_records(records), m_packSettings(packSettings),
      m_downloads(downloads), m_hooks(std::move(hooks))
{
}

bool PackInstaller::installDatasets(const QList<DatasetInfo>& entries, const QList<DatasetInfo>& websiteList,
                                    OnDone onDone, OnFail onFail, std::function<void()> finished)
{
    // Tested before any state changes, so a refused call leaves the running batch and the stored
    // queue as they were.
    if (m_running || m_downloads.busy() || entries.isEmpty())
        return false;
    m_running = true;
    auto batch = std::make_shared<Batch>();
    batch->entries = entries;
    batch->websiteList = websiteList;
    batch->onDone = std::move(onDone);
    batch->onFail = std::move(onFail);
    batch->finished = std::move(finished);
    QSet<QString> names;
    // The set serves the progress display; the list keeps the asked-for order, which a QSet would
    // lose, for the stored queue.
    QStringList ordered;
    for (const DatasetInfo& entry : entries) {
        names.insert(entry.name);
        ordered << entry.name;
    }
    m_downloads.setQueued(names);
    // Stored before the first fetch, so a quit from here on still finds the untried packs at the
    // next start.
    m_packSettings.queueDownloads(ordered);
    nextInBatch(batch);
    return true;
}

void PackInstaller::nextInBatch(std::shared_ptr<Batch> batch)
{
    if (batch->index >= batch->entries.size()) {
        m_downloads.setQueued({});
        m_downloads.end();
        // Cleared before `finished` runs, so that callback may start another batch.
        m_running = false;
        if (batch->finished)
            tellSafely(batch->finished);
        return;
    }
    // A copy, because the callback below uses the entry after later steps have run.
    const DatasetInfo entry = batch->entries[batch->index];
    m_downloads.unqueue(entry.name);
    installOne(batch, entry, [this, batch, entry](bool ok) {
        // Tried, whatever the outcome: it leaves the queue of unfinished downloads.
        m_packSettings.unqueueDownload(entry.name);
        if (ok) {
            if (batch->onDone)
                tellSafely([&] { batch->onDone(entry); });
            batch->coreDone = true;
        }
        ++batch->index;
        nextInBatch(batch);
    });
}

void PackInstaller::installOne(std::shared_ptr<Batch> batch, const DatasetInfo& entry, std::function<void(bool)> done)
{
    // Put off until the core is ready, because the plan depends on the build time of the open
    // core.
    auto afterCore = [this, batch, entry, done] {
        QList<DatasetInfo> plan;
        try {
            const std::optional<QString> builtAt = m_hooks.coreBuiltAt ? m_hooks.coreBuiltAt() : std::nullopt;
            plan = Library::installPlan(entry, batch->websiteList, builtAt);
            // If the plans of two languages both begin with the core, the second shrinks to its
            // own file once the first has succeeded. After a failed first pack the core stays in
            // the plan. A core that was itself asked for is not removed.
            if (batch->coreDone)
                plan.removeIf(
                    [&](const DatasetInfo& file) { return file.kind == DatasetKind::Core && file.name != entry.name; });
        } catch (const std::exception& error) {
            reportException(error, u"library download "_s + entry.name, failureKind(error));
            if (batch->onFail)
                tellSafely([&] { batch->onFail(entry, Error{ErrorKind::Other, QString::fromUtf8(error.what()), {}}); });
            // A plan that can't be made fails this entry only; the batch goes on with the next.
            done(false);
            return;
        }
        qint64 total = 0;
        for (const DatasetInfo& file : plan)
            total += packSize(file);
        m_downloads.begin(entry.name);
        batch->fetching.clear();
        fetchPlanFile(batch, entry, plan, 0, 0, total, done);
    };
    if (m_hooks.coreReady)
        m_hooks.coreReady(afterCore);
    else
        afterCore();
}

// Handles plan[index] and calls itself with index + 1 once that file is installed and recorded.
// `done` is the summed size of the files before it and `total` that of the whole plan. The first
// failure ends the plan with finished(false); files installed before it stay installed.
void PackInstaller::fetchPlanFile(std::shared_ptr<Batch> batch, const DatasetInfo& entry, QList<DatasetInfo> plan,
                                  int index, qint64 done, qint64 total, std::function<void(bool)> finished)
{
    if (index >= plan.size()) {
        finished(true);
        return;
    }
    const DatasetInfo file = plan[index];
    const qint64 size = packSize(file);
    batch->fetching = file.name;
    m_downloads.stepTo(file.name);
    auto fail = [this, batch, entry, finished](const Error& error) {
        const QString at = batch->fetching.isEmpty() ? entry.name : batch->fetching;
        // The Offline refusal is the user's own choice, not a failure worth a record.
        if (error.kind != ErrorKind::Offline)
            reportError(failureKind(error.kind), error.toString(), u"library download "_s + at);
        if (batch->onFail)
            tellSafely([&] { batch->onFail(entry, error); });
        finished(false);
    };
    auto progress = [this, name = file.name, done, size, total](double f) {
        // With a core of 300 and a language of 100, half of the language gives (300 + 0.5 * 100) /
        // 400 = 0.875. A total of 0 reports 0.0 instead of dividing by it.
        m_downloads.moved(name, f, total >= 1 ? (double(done) + f * double(size)) / double(total) : 0.0);
    };
    m_library.fetch(
        file, progress, {}, this,
        [this, batch, entry, plan, index, done, total, size, file, finished, fail](Result<QByteArray> bytes) {
            if (!bytes.isOk()) {
                fail(bytes.error());
                return;
            }
            // The user may have gone offline while the fetch was running, so the switch is read
            // again and the fetched bytes are dropped. A local library is exempt.
            if (!m_library.isLocal() && NetGate::instance().offline()) {
                fail(offlineError());
                return;
            }
            if (m_hooks.rememberListedName)
                m_hooks.rememberListedName(file);
            // The size written is what the next start's pack check compares with.
            const qint64 written = bytes.value().size();
            replaceDataset(
                file.name, bytes.value(),
                [this, batch, entry, plan, index, done, total, size, file, finished, fail, written](Status status) {
                    if (!status.isOk()) {
                        fail(status.error());
                        return;
                    }
                    // Recorded only after the install succeeded. If a record can't be written, the
                    // pack counts as failed although its file is already in place.
                    try {
                        m_records.markInstalled(file.name, file.builtAt, written);
                        // Installing a pack again cancels an earlier removal on purpose.
                        m_packSettings.setRemovedOnPurpose(file.name, false);
                    } catch (const std::exception& error) {
                        fail(Error{ErrorKind::Sql, QString::fromUtf8(error.what()), {}});
                        return;
                    }
                    fetchPlanFile(batch, entry, plan, index + 1, done + size, total, finished);
                });
        });
}

void PackInstaller::replaceDataset(const QString& name, const QByteArray& bytes, std::function<void(Status)> done)
{
    // Holds its own copies of the name and bytes, since the core hook may run it after this method
    // has returned.
    auto install = [this, name, bytes, done] {
        if (m_hooks.closeDatasets)
            m_hooks.closeDatasets();
        m_platform.installDataset(name, bytes, this, [this, done](Status status) {
            // Every installed language is open again before the outcome is passed on.
            auto finish = [done, status] { done(status); };
            // Reopening comes before `done` for either outcome, so the caller may use the
            // databases at once.
            if (m_hooks.reloadDatasets)
                m_hooks.reloadDatasets(finish);
            else
                finish();
        });
    };
    if (m_hooks.coreReady)
        m_hooks.coreReady(install);
    else
        install();
}

void PackInstaller::removeDataset(const QString& name, std::function<void(bool)> done)
{
    static const QRegularExpression langFile(u"^lang_.+\\.sqlite$"_s);
    const QStringList readable = m_hooks.readableFiles ? m_hooks.readableFiles() : QStringList();
    bool another = false;
    // With "lang_a.sqlite" as the one readable file, removing it is refused. Without the hook the
    // list is empty and every removal is refused.
    for (const QString& file : readable)
        another = another || file != name;
    if (!langFile.match(name).hasMatch() || !another) {
        done(false);
        return;
    }
    // The file goes first and the records follow, so a removal that throws leaves no record of a
    // pack as removed.
    auto remove = [this, name, done] {
        if (m_hooks.closeDatasets)
            m_hooks.closeDatasets();
        bool ok = false;
        try {
            m_platform.removeDataset(name);
            m_records.markRemoved(name);
            m_packSettings.setRemovedOnPurpose(name, true);
            // The removal is complete here; a throw from the hook below is reported but no longer
            // changes the outcome.
            ok = true;
            // "lang_en.sqlite" loses the 5 characters of "lang_" and then the 7 of ".sqlite",
            // which leaves "en".
            QString code = name.mid(5);
            code.chop(7);
            if (m_hooks.languageRemoved)
                m_hooks.languageRemoved(code);
        } catch (const std::exception& error) {
            reportException(error, u"remove "_s + name);
        }
        auto finish = [done, ok] { done(ok); };
        if (m_hooks.reloadDatasets)
            m_hooks.reloadDatasets(finish);
        else
            finish();
    };
    if (m_hooks.coreReady)
        m_hooks.coreReady(remove);
    else
        remove();
}

// Keeps what a caller's callback throws away from the batch. Let through, it would skip the step
// to the next entry and leave m_running set, so later batches would be refused.
void PackInstaller::tellSafely(const std::function<void()>& callback)
{
    try {
        callback();
    } catch (const std::exception& error) {
        reportException(error, u"library download message"_s, failureKind(error));
    } catch (...) {
        reportUnknownException(u"library download message"_s, ReportKind::Net);
    }
}

} // namespace qf
