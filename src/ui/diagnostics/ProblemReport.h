#pragma once
// The problem report: one JSON document of this copy, its settings, the errors it recorded, the
// current run and an unexpected stop of the run before, and, when the reader asks for it, where
// the reader went. Built on the device on demand; the program never sends it. Members keep the
// order written here (an ordered writer with one space of indent per level).

#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include "data/user/UserRecords.h"
#include "platform/Json.h"
#include "platform/diagnostics/ProblemRecord.h"

namespace qf {

class DatabaseKeeper;
class History;
class Packs;
class Settings;
struct MirrorFields;

// What a report is made from, gathered from the program's state (or a test).
struct ReportInput
{
    QDateTime made;                                 // now
    QString days = QStringLiteral("1");             // "1", "3", "7", "30" or "all"
    bool recording = false;                         // "problem_record_on"
    int keepDays = 7;                               // 0: until turned off
    QString build;                                  // this build's stamp
    QString platform;                               // "linux"
    QString language;                               // the primary language
    std::optional<Json> datasets;                   // {"built_at", "open", "waiting"}; none when unreadable
    std::optional<QMap<QString, QString>> settings; // every stored setting; none when unreadable
    std::vector<RecordedError> errors;
    Json session;                               // the session log's current record
    std::optional<Json> lastStop;               // {"at", "record"} of the run before
    std::optional<QList<HistoryEntry>> history; // newest first; none when unreadable
    std::function<QString(int book)> bookSlug;  // the core's slug; empty gives the number
};

// The stored span ("problem_report_days"): one of "1", "3", "7", "30", "all"; anything else "1".
QString reportDays(const std::optional<QString>& stored);
// The span's start: `made` in UTC minus `days` × 24 h as UTC text ("…Z", no fraction); nothing for
// "all" or an invalid time.
std::optional<QString> reportSince(const QString& days, const QDateTime& made);
// True when `from` is nothing, or `time` is a text at or after it.
bool inRange(const Json& time, const std::optional<QString>& from);
// A run record for the report: "last_stop" dropped; without history "place" and navigation events
// dropped; events before the span dropped and written as [time, text]; an error before it dropped.
Json sessionForReport(const Json& record, bool withHistory, const std::optional<QString>& from);

Json problemReport(const ReportInput& input, bool withHistory);
// What the program's own report is gathered from.
struct ReportSources
{
    const Settings& settings;
    const Packs& packs;
    const DatabaseKeeper& databases;
    const History& history;
    const MirrorFields& fields;
    std::function<QDateTime()> now;
    // Whether the start has made the user store.
    std::function<bool()> storeOpen;
};

Json problemReport(const ReportSources& sources, bool withHistory);
// The document as JSON text with one space of indent.
QString problemReportText(const ReportSources& sources, bool withHistory);
QString problemReportText(const ReportInput& input, bool withHistory);

} // namespace qf
