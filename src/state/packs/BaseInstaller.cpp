/*
 * Checks the installed packs, then installs those the bundle owes the device, one at a time:
 * Library::install, an integrity check on a worker thread, then the install record. run() loads
 * the bundle, sets damaged packs aside, plans, and splits the plan into a front list and a list
 * for behind; each list is walked by completion callbacks that start the next install. The lists
 * and byte counters are members shared by those callbacks, so one install chain has to end before
 * another run() refills them. restore() sends a single pack down the same path and needs the
 * bundle that run() loaded.
 */
#include "state/packs/BaseInstaller.h"

#include <algorithm>
#include <exception>

#include <QDebug>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/sql/SqlStatement.h"
#include "state/packs/PackInstaller.h"
#include "state/packs/PackSettings.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString namesOf(const QList<DatasetInfo>& entries)
{
    QStringList names;
    for (const DatasetInfo& entry : entries)
        names << entry.name;
    return names.join(u' ');
}

// The length is given because the sixteenth byte of the header is a NUL, which a constructor that
// measures the C string would drop.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

bool bundleCarries(const std::optional<BaseBundle>& bundle, const QString& name)
{
    if (!bundle)
        return false;
    for (const DatasetInfo& entry : bundle->files())
        if (entry.name == name)
            return true;
    return false;
}

// The first open after an install: a file that SQLite finds damaged is no installed pack.
Status quickCheck(SqlPlatform& platform, const QString& name)
{
    // SQLite answers quick_check with the single row "ok" when it finds nothing wrong. Another
    // answer, no row or an exception falls through to the DamagedDownload error.
    try {
        SqlDatabase db = platform.openDataset(name);
        SqlStatement check = db.prepare(u"PRAGMA quick_check"_s);
        if (check.next() && check.textOr(0) == u"ok"_s)
            return Status::ok();
    } catch (const std::exception&) {
    }
    return Status(Error{ErrorKind::DamagedDownload, u"the installed pack is damaged"_s, name});
}

bool anyLanguage(const QStringList& files)
{
    for (const QString& file : files)
        if (file.startsWith(u"lang_"_s))
            return true;
    return false;
}

} // namespace

BaseInstaller::BaseInstaller(QString assetsDir, SqlPlatform& platform, Library& library, UserStore& records,
                             PackSettings& packSettings, std::function<void(const DatasetInfo&)> rememberListedName,
                             QObject* parent)
    : QObject(parent), m_assetsDir(std::move(assetsDir)), m_platform(platform), m_library(library), m_records(records),
      m_packSettings(packSettings), m_remember(std::move(rememberListedName))
{
}

// The tests run from cheap to dear: header bytes, size, schema. A recordedBytes of 0, as for a
// pack without a record, skips the size test. With 5000 recorded, a file of 4096 bytes fails, and
// so does one whose size comes back as nullopt.
bool BaseInstaller::looksWhole(SqlPlatform& platform, const QString& name, qint64 recordedBytes)
{
    const std::optional<QByteArray> head = platform.datasetHead(name, kSqliteHeader.size());
    if (!head || *head != kSqliteHeader)
        return false;
    if (recordedBytes > 0 && platform.datasetBytes(name) != std::optional<qint64>(recordedBytes))
        return false;
    // Its schema must read: that costs the first page, not a walk through the whole file.
    try {
        SqlDatabase db = platform.openDataset(name);
        SqlStatement tables = db.prepare(u"SELECT count(*) FROM sqlite_master"_s);
        // count(*) gives one row even for an empty schema, so what fails here is a schema that
        // cannot be read, not one without tables.
        return tables.next();
    } catch (const std::exception&) {
        return false;
    }
}

void BaseInstaller::setDamagedAside()
{
    QStringList installed;
    QHash<QString, qint64> sizes;
    // Both lists are read before a file is touched: if either read throws, no pack is checked or
    // set aside.
    try {
        installed = m_platform.listDatasets();
        sizes = m_records.installedSizes();
    } catch (const std::exception& error) {
        reportException(error, u"pack check"_s);
        return;
    }
    for (const QString& name : installed)
        if (!looksWhole(m_platform, name, sizes.value(name, 0)))
            setAside(name, u"pack check"_s);
}

bool BaseInstaller::setAside(const QString& name, const QString& place)
{
    // The file goes first and its record second, so when the file cannot be set aside the record
    // that describes it stays too.
    if (const Status aside = m_platform.setDatasetAside(name); !aside.isOk()) {
        reportError(ReportKind::Data, aside.error().toString(), place);
        return false;
    }
    // A record that cannot be dropped is only reported: the file is already aside, so the pack is
    // still listed and the result is true.
    try {
        m_records.markRemoved(name);
    } catch (const std::exception& error) {
        reportException(error, place);
    }
    const bool carried = carries(name);
    reportError(ReportKind::Data, name + u" was damaged and has been set aside"_s, place);
    sessionLog().note(u"base data: "_s + name + (carried ? u" damaged, installing it again"_s : u" damaged"_s));
    // A carried pack waits in m_restoring until recordCarried moves it to m_restored; another pack
    // stays in m_setAside.
    QStringList& list = carried ? m_restoring : m_setAside;
    if (!list.contains(name))
        list.append(name);
    return true;
}

bool BaseInstaller::carries(const QString& name) const
{
    return bundleCarries(m_bundle, name);
}

bool BaseInstaller::setAsideDamaged(const QString& name)
{
    return setAside(name, u"pack read"_s);
}

void BaseInstaller::restore(const QString& name, std::function<void(Status)> done)
{
    // Without a bundle the list is empty, so that case ends in NotFound as well, with `done`
    // called before restore() returns.
    const QList<DatasetInfo> files = m_bundle ? m_bundle->files() : QList<DatasetInfo>{};
    const auto entry =
        std::find_if(files.begin(), files.end(), [&name](const DatasetInfo& e) { return e.name == name; });
    if (entry == files.end()) {
        done(Status::failure(ErrorKind::NotFound, u"the build carries no such pack"_s, name));
        return;
    }
    m_installing = true;
    m_bytesTotal = packSize(*entry);
    m_bytesDone = 0;
    Q_EMIT changed();
    installCarried(*entry, [this, done = std::move(done)](Status status) {
        if (!status.isOk())
            reportError(ReportKind::Data, status.error().toString(), u"pack read"_s);
        // The state is reset and announced before `done` runs, so a callback that asks
        // baseInstalling() gets false.
        m_installing = false;
        m_bytesTotal = 0;
        Q_EMIT changed();
        done(status);
    });
}

void BaseInstaller::run(bool behind, std::function<void()> done)
{
    m_done = std::move(done);
    // Ends a run that has nothing to install. m_done is emptied before the call, so it cannot fire
    // twice and the callback may hand in a new one.
    auto stop = [this] {
        if (auto callback = std::exchange(m_done, {}))
            callback();
    };
    // The bundle is loaded before the damage check because setAside() asks it, through carries(),
    // which list a pack belongs in.
    m_bundle = BaseBundle::load(m_assetsDir, [](const QString& problem) {
        reportError(ReportKind::Data, u"base bundle manifest: "_s + problem, u"base bundle"_s);
    });
    // This comes before the plan, so that the listing and the records read for the plan already
    // reflect the packs set aside. It also runs when the build has no bundle.
    setDamagedAside();
    if (!m_bundle) {
        sessionLog().note(u"base data: none in this build"_s);
        qInfo("No Bible is carried in this build; a first run downloads it from the website.");
        stop();
        return;
    }
    QList<DatasetInfo> plan;
    try {
        plan = BaseBundle::plan(m_bundle->files(), m_platform.listDatasets(), m_records.installedBuilds(),
                                m_packSettings.removedOnPurpose());
    } catch (const std::exception& error) {
        reportException(error, u"base bundle install"_s);
        stop();
        return;
    }
    if (plan.isEmpty()) {
        stop();
        return;
    }
    m_installing = true;
    QList<DatasetInfo> languages;
    QList<DatasetInfo> core;
    for (const DatasetInfo& entry : plan)
        (entry.kind == DatasetKind::Core ? core : languages) << entry;
    std::sort(languages.begin(), languages.end(),
              [](const DatasetInfo& a, const DatasetInfo& b) { return a.name < b.name; });
    // The core may go behind only if a language can be read meanwhile. One in this plan counts,
    // since the front part installs it first; otherwise one already on the device does. A failed
    // listing counts as none and keeps the core in front.
    bool languageThere = !languages.isEmpty();
    if (!languageThere) {
        try {
            languageThere = anyLanguage(m_platform.listDatasets());
        } catch (const std::exception& error) {
            reportException(error, u"list installed packs"_s);
        }
    }
    const bool coreBehind = behind && !core.isEmpty() && languageThere;
    // With the core, lang_en.sqlite and lang_de.sqlite planned, the front is lang_de, lang_en and
    // the core follows behind; when it may not go behind, the front is lang_de, lang_en, core.
    m_front = languages;
    m_behind.clear();
    if (coreBehind)
        m_behind = core;
    else
        m_front << core;
    // Only front packs are counted, so a core installed behind adds nothing to the progress total.
    m_bytesTotal = 0;
    for (const DatasetInfo& entry : m_front)
        m_bytesTotal += packSize(entry);
    m_bytesDone = 0;
    m_elapsed.start();
    Q_EMIT changed();
    installFront(0, [this] {
        sessionLog().note(u"base data: installed "_s + namesOf(m_front) + u" of "_s + m_bundle->exportLabel() +
                          u" in "_s + QString::number(m_elapsed.elapsed()) + u" ms"_s);
        // behindRunning() is set before finish() calls m_done, so that the caller can tell there
        // whether to wait for behindFinished().
        if (!m_behind.isEmpty()) {
            m_behindRunning = true;
            installBehind(0);
        }
        finish();
    });
}

// Each step starts the next from its completion callback, so two packs are not installed side by
// side. `finished` runs only past the end of the list; a failure goes straight to finish(), which
// still calls the caller's `done`.
void BaseInstaller::installFront(int index, std::function<void()> finished)
{
    if (index >= m_front.size()) {
        finished();
        return;
    }
    const DatasetInfo entry = m_front[index];
    installCarried(entry, [this, index, entry, finished](Status status) {
        if (!status.isOk()) {
            // The remaining packs are not tried and nothing goes behind.
            failed(status.error());
            finish();
            return;
        }
        // Progress moves by whole packs: with sizes 30 and 20 it reads 0, 30, 50, until finish()
        // sets it back to 0.
        m_bytesDone += packSize(entry);
        Q_EMIT changed();
        installFront(index + 1, finished);
    });
}

// The same chain for the packs behind, without byte counts. Both ways out clear m_behindRunning
// before behindFinished(), so a listener reads the final state; a failure ends the chain.
void BaseInstaller::installBehind(int index)
{
    if (index >= m_behind.size()) {
        sessionLog().note(u"base data: installed "_s + namesOf(m_behind) + u" behind the first page, "_s +
                          QString::number(m_elapsed.elapsed()) + u" ms after the start of the install"_s);
        m_behindRunning = false;
        Q_EMIT behindFinished();
        return;
    }
    installCarried(m_behind[index], [this, index](Status status) {
        if (!status.isOk()) {
            failed(status.error());
            m_behindRunning = false;
            Q_EMIT changed();
            Q_EMIT behindFinished();
            return;
        }
        installBehind(index + 1);
    });
}

// Needs m_bundle to be set, as it is used here without a test: run() and restore() both return
// earlier when there is none.
void BaseInstaller::installCarried(const DatasetInfo& entry, std::function<void(Status)> done)
{
    if (m_remember)
        m_remember(entry);
    m_library.install(entry, {}, m_bundle->reader(), this, [this, entry, done](Status status) {
        if (!status.isOk()) {
            done(status);
            return;
        }
        // A whole pack is read through: that runs on a worker, not on the interface thread.
        SqlPlatform* platform = &m_platform;
        auto* watcher = new QFutureWatcher<Status>(this);
        // Connected before setFuture, so that a check that ends at once is still noticed. The
        // watcher brings the result back to its own thread, and deleteLater is needed because it
        // is still sending its signal here.
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, entry, done] {
            const Status checked = watcher->future().resultCount() > 0 ? watcher->result() : Status::ok();
            watcher->deleteLater();
            recordCarried(entry, checked, done);
        });
        watcher->setFuture(QtConcurrent::run([platform, name = entry.name] { return quickCheck(*platform, name); }));
    });
}

void BaseInstaller::recordCarried(const DatasetInfo& entry, Status status, const std::function<void(Status)>& done)
{
    if (!status.isOk()) {
        // Not left where the next start would open it.
        (void)m_platform.setDatasetAside(entry.name);
        done(status);
        return;
    }
    try {
        // The size on disk is what the next start's check compares with.
        m_records.markInstalled(entry.name, entry.builtAt, m_platform.datasetBytes(entry.name).value_or(entry.bytes));
        m_packSettings.setRemovedOnPurpose(entry.name, false);
    } catch (const std::exception& error) {
        done(Status::failure(ErrorKind::Sql, QString::fromUtf8(error.what())));
        return;
    }
    // removeAll returns how many names it took out, so only a pack set aside earlier in this run
    // is listed as restored; an ordinary install is not.
    if (m_restoring.removeAll(entry.name) > 0)
        m_restored.append(entry.name);
    done(status);
}

void BaseInstaller::failed(const Error& error)
{
    m_failure = BaseBundle::failureKind(error);
    reportError(ReportKind::Data, error.toString(), u"base bundle install"_s);
}

// Ends the front part after success and failure alike. m_failure is left as it is, so the reason
// can still be read once the counters are back to 0.
void BaseInstaller::finish()
{
    m_installing = false;
    m_bytesDone = 0;
    m_bytesTotal = 0;
    Q_EMIT changed();
    if (auto done = std::exchange(m_done, {}))
        done();
}

} // namespace qf
