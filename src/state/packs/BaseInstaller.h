#pragma once
// Installs the packs a build carries among its assets ("base/" with "base_manifest.json") that the
// device lacks or holds in an older build: the languages before the first page with a byte count
// for the start screen, and the core either with them or, when allowed and a language is there,
// behind the first page. Nothing is closed or reopened: it runs before any database is open. A
// failure stops the front install, keeps what was installed, and leaves `baseFailure` ("damaged",
// "no_room" or "other") for the library screen. Session-log notes say what was installed and how
// long it took.
//
// Before that it checks every installed pack (an SQLite header and the size recorded at install):
// a damaged one is set aside and its record dropped, so a carried pack is installed again from the
// bundle (listed in restored() once it is back) and any other is offered again by the library
// (listed in setAside()). A carried pack is checked with "PRAGMA quick_check" right after its
// install, when it is opened for the first time.
//
// The packs facet owns one and calls run() once from init (behind = not a link start and "keep_langs_open"
// is not "on"); it mirrors baseInstalling/baseBytesDone/baseBytesTotal/baseFailure from it, and its
// core opening waits for behindRunning() to end (behindFinished()).

#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "data/packs/BaseBundle.h"
#include "data/packs/DatasetInfo.h"

namespace qf {

class Library;
class UserStore;
class PackSettings;
class SqlPlatform;

class BaseInstaller : public QObject
{
    Q_OBJECT

public:
    // Every reference must outlive the installer. `rememberListedName` keeps a pack's label.
    BaseInstaller(QString assetsDir, SqlPlatform& platform, Library& library, UserStore& records,
                  PackSettings& packSettings, std::function<void(const DatasetInfo&)> rememberListedName = {},
                  QObject* parent = nullptr);

    // Installs what is owed; `done` runs once the front part has ended (the core may still be
    // installing behind). Never fails outward.
    void run(bool behind, std::function<void()> done);

    bool baseInstalling() const { return m_installing; }
    qint64 baseBytesDone() const { return m_bytesDone; }
    qint64 baseBytesTotal() const { return m_bytesTotal; }
    // "damaged", "no_room" or "other"; nothing until a carried install fails.
    const std::optional<QString>& baseFailure() const { return m_failure; }
    bool behindRunning() const { return m_behindRunning; }
    // Carried packs found damaged in this run and installed again from the bundle, in order.
    const QStringList& restored() const { return m_restored; }
    // Packs found damaged in this run that the build does not carry; set aside, not installed.
    const QStringList& setAside() const { return m_setAside; }

    // Whether this build carries a pack of that name (false before run()).
    bool carries(const QString& name) const;
    // A pack found damaged while it was read (its databases closed): sets it aside and drops its
    // record, as the check at start does; it counts as restoring when carried, else as set aside.
    // False, changing nothing more, when it could not be set aside.
    bool setAsideDamaged(const QString& name);
    // Installs a carried pack set aside by setAsideDamaged again from the bundle, showing the
    // install as the start does; `done` gets the outcome (listed in restored() when it succeeded).
    void restore(const QString& name, std::function<void(Status)> done);

    // True when the installed pack starts with the SQLite header, has the size recorded at its
    // install (when one above 0 was), and its schema can be read.
    static bool looksWhole(SqlPlatform& platform, const QString& name, qint64 recordedBytes);

Q_SIGNALS:
    void changed();
    // The core installed behind the first page has ended (installed or failed).
    void behindFinished();

private:
    void installFront(int index, std::function<void()> finished);
    void installBehind(int index);
    void installCarried(const DatasetInfo& entry, std::function<void(Status)> done);
    void recordCarried(const DatasetInfo& entry, Status status, const std::function<void(Status)>& done);
    void failed(const Error& error);
    void setDamagedAside();
    bool setAside(const QString& name, const QString& place);
    void finish();

    QString m_assetsDir;
    SqlPlatform& m_platform;
    Library& m_library;
    UserStore& m_records;
    PackSettings& m_packSettings;
    std::function<void(const DatasetInfo&)> m_remember;
    std::optional<BaseBundle> m_bundle;
    QList<DatasetInfo> m_front;
    QList<DatasetInfo> m_behind;
    QElapsedTimer m_elapsed;
    std::function<void()> m_done;
    bool m_installing = false;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    std::optional<QString> m_failure;
    bool m_behindRunning = false;
    QStringList m_restoring;
    QStringList m_restored;
    QStringList m_setAside;
};

} // namespace qf
