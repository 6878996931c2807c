#include "state/packs/BaseInstaller.h"

#include <exception>

#include <QDebug>

#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/SessionLog.h"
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

void BaseInstaller::run(bool behind, std::function<void()> done)
{
    m_done = std::move(done);
    auto stop = [this] {
        if (auto callback = std::exchange(m_done, {}))
            callback();
    };
    m_bundle = BaseBundle::load(m_assetsDir, [](const QString& problem) {
        reportError(u"data"_s, u"base bundle manifest: "_s + problem, u"base bundle"_s);
    });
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
        reportError(u"data"_s, QString::fromUtf8(error.what()), u"base bundle install"_s);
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
        (entry.kind == u"core"_s ? core : languages) << entry;
    std::sort(languages.begin(), languages.end(),
              [](const DatasetInfo& a, const DatasetInfo& b) { return a.name < b.name; });
    bool languageThere = !languages.isEmpty();
    if (!languageThere) {
        try {
            languageThere = anyLanguage(m_platform.listDatasets());
        } catch (...) {
        }
    }
    const bool coreBehind = behind && !core.isEmpty() && languageThere;
    m_front = languages;
    m_behind.clear();
    if (coreBehind)
        m_behind = core;
    else
        m_front << core;
    m_bytesTotal = 0;
    for (const DatasetInfo& entry : m_front)
        m_bytesTotal += packSize(entry);
    m_bytesDone = 0;
    m_elapsed.start();
    Q_EMIT changed();
    installFront(0, [this] {
        sessionLog().note(u"base data: installed "_s + namesOf(m_front) + u" of "_s + m_bundle->exportLabel() +
                          u" in "_s + QString::number(m_elapsed.elapsed()) + u" ms"_s);
        if (!m_behind.isEmpty()) {
            m_behindRunning = true;
            installBehind(0);
        }
        finish();
    });
}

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
        m_bytesDone += packSize(entry);
        Q_EMIT changed();
        installFront(index + 1, finished);
    });
}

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

void BaseInstaller::installCarried(const DatasetInfo& entry, std::function<void(Status)> done)
{
    if (m_remember)
        m_remember(entry);
    m_library.install(entry, {}, m_bundle->reader(), this, [this, entry, done](Status status) {
        if (status.isOk()) {
            try {
                m_records.markInstalled(entry.name, entry.builtAt, entry.bytes);
                m_packSettings.setRemovedOnPurpose(entry.name, false);
            } catch (const std::exception& error) {
                done(Status::failure(ErrorKind::Sql, QString::fromUtf8(error.what())));
                return;
            }
        }
        done(status);
    });
}

void BaseInstaller::failed(const Error& error)
{
    m_failure = BaseBundle::failureKind(error);
    reportError(u"data"_s, error.toString(), u"base bundle install"_s);
}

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
