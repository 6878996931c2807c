#pragma once
// The first-run record ("first_run": "pending:de,fr", "done" or "before") and the downloads of the
// pending languages after the first page: one at a time, after a pause, through PackInstaller's one
// batch; a language missing from the website list or failing for a data reason is dropped at once,
// a connection failure is counted in "first_run_tries" across starts and drops the language on
// the third; Offline stops without a try. The record is re-read on every pass, so a cancel or a
// removal in between is honoured.
//
// The packs facet owns one and calls: load() and setRecord() from showFirstRunPages and
// firstRunAnswered; run() from firstRunDownloads after the first page; drop(code, true) from
// PackInstaller's languageRemoved hook when the language is pending; stop() from
// stopFirstRunDownloads. It listens to changed().

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include "data/packs/DatasetInfo.h"
#include "state/settings/SettingsAccess.h"

namespace qf {

class Library;
class PackInstaller;

class FirstRunDownloads : public QObject
{
    Q_OBJECT

public:
    using ListDone = std::function<void(std::optional<QList<DatasetInfo>>)>;

    struct Hooks
    {
        std::function<bool(const QString& code)> readable; // open or installed and closed
        std::function<bool()> hasCore;                     // open or put off
        std::function<bool()> anyLanguageOpen;
        std::function<void(std::function<void()>)> coreReady;
        std::function<QString()> primary; // the primary field
        std::function<void(const QString& code)> choosePrimary;
        // The 2 s pause and a quiet pointer before each download; a 2 s timer when empty.
        std::function<void(std::function<void()>)> pause;
        // The website list fetched during the pages (_takeFirstRunList); nothing when none.
        std::function<void(ListDone)> takeList;
    };

    FirstRunDownloads(SettingsAccess settings, Library& library, PackInstaller& installer, Hooks hooks,
                      QObject* parent = nullptr);

    // Reads "first_run" into record().
    void load();
    const std::optional<QString>& record() const { return m_record; }
    // Keeps and stores the record; a failed write is reported ("data", "first run record").
    void setRecord(const QString& record);
    // Takes the code out of the pending record and the tries; when given and the primary setting is
    // that code and it is not readable, the setting falls back to the primary field. Emits changed().
    void drop(const QString& code, bool given = false);
    bool pending(const QString& code) const;
    // The download loop; `done` once it stops.
    void run(std::function<void()> done = {});
    // Drops every pending code (given) and records "done"; a running download goes on.
    void stop();
    bool running() const { return m_running; }

Q_SIGNALS:
    void changed();
    // The record took another value (after it was stored, or failed to be).
    void recordChanged();

private:
    void pass();
    void download(const QList<DatasetInfo>& list);
    void finish();

    SettingsAccess m_settings;
    Library& m_library;
    PackInstaller& m_installer;
    Hooks m_hooks;
    std::optional<QString> m_record;
    std::optional<QList<DatasetInfo>> m_list;
    std::function<void()> m_done;
    bool m_running = false;
};

} // namespace qf
