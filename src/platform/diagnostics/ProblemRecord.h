#pragma once
// The application's own list of the errors it caught, kept so that a problem report can be built
// later: at most 50 distinct errors (by kind, message and first stack frame), each counted and
// stamped with its first and last time, stored as JSON text through a writer (the setting
// "problem_record"), pruned by age in small steps. Every text is scrubbed; nothing here throws.

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "platform/ErrorReport.h"
#include "platform/Json.h"
#include "platform/Result.h"
#include "platform/UtcTime.h"

namespace qf {

class SessionLog;

// One entry; every text already scrubbed.
struct RecordedError
{
    QString kind;
    QString msg;
    QString stack; // "" when none
    QString where; // "" when none
    QString place; // "" when none
    QString lang;  // "" when none
    QString t;     // first time, utcIso
    QString last;  // last time, utcIso
    qint64 n = 1;  // at least 1

    bool operator==(const RecordedError&) const = default;

    // {"kind","msg","stack","where","place","lang","n","t","last"} in this order.
    Json toJson() const;
    // Nothing for a non-object or one without a non-empty "kind" or "t"; texts cut to their limits.
    static std::optional<RecordedError> fromJson(const Json& value);
};

// Gives a short text (a language code, a place), or nothing.
using Asker = std::function<std::optional<QString>()>;

class ProblemRecord
{
public:
    // log: the session log that hears every error; the process-wide one when null.
    ProblemRecord(Asker language, Asker place, Clock clock = systemNow, SessionLog* log = nullptr);

    // Records one error unless the record is off or already recording; a new error beyond 50
    // entries is dropped (it still reaches the session log). Persists after every change.
    void report(const QString& kind, const QString& error, const std::optional<QString>& stack = std::nullopt,
                const QString& where = {});
    // Loads up to 50 valid stored entries through read and keeps write for every later change;
    // a stored text that is not a JSON array loads nothing. Writes nothing itself.
    void attachStore(std::function<std::optional<QString>()> read, std::function<void(const QString&)> write);
    // Removes entries last seen before now minus the keep days, looking at 10 keys per call; true
    // while keys remain. Keep days 0 keeps everything (false at once).
    bool pruneStep();
    // Removes every entry and persists "".
    void clear();
    // The entries in the order they first happened.
    std::vector<RecordedError> errors() const;

    // Off until the application state turns it on.
    void setOn(bool on) { m_on = on; }
    bool isOn() const { return m_on; }
    void setKeepDays(int days) { m_keepDays = days; }
    int keepDays() const { return m_keepDays; }

    // The keep days of the setting "problem_keep_days": 1, 3, 7, 30 or 0; anything else is 7.
    static int keepDaysOf(const QString& setting);

private:
    struct Entry
    {
        QString key;
        RecordedError error;
    };

    static QString keyOf(const RecordedError& error);
    QString ask(const Asker& asker) const;
    void persist();
    Entry* find(const QString& key);

    Asker m_language;
    Asker m_place;
    Clock m_clock;
    SessionLog* m_log;
    std::vector<Entry> m_entries;
    bool m_on = false;
    int m_keepDays = 7;
    std::function<void(const QString&)> m_writer;
    bool m_busy = false;
    qsizetype m_prunePosition = 0;
};

// Makes the process's record, routes reportError to it, and (once per process) hooks Qt's message
// handler and std::terminate so that their errors reach it too. Returns the record (owned here).
ProblemRecord& installProblemRecord(Asker language, Asker place, Clock clock = systemNow);
// The installed record, or null.
ProblemRecord* installedProblemRecord();
// Tests only: drops the installed record; reportError does nothing again.
void uninstallProblemRecord();

// The guarded zone's handler: prints "Uncaught error: " + error + a line feed + stack to the console,
// then reports the error with kind "zone".
void zoneError(const QString& error, const QString& stack = {});

// Data for stored data, files and databases (format and type errors, SQLite, damaged downloads,
// catalogues too new, missing paths, store refusals), Net for everything else.
ReportKind failureKind(const std::exception& error);
ReportKind failureKind(ErrorKind kind);

} // namespace qf
