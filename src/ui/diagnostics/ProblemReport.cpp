/*
 * Puts together a problem report as JSON and as text. The overload that takes ReportSources
 * gathers a ReportInput from the running program and hands it to the overload that takes
 * ReportInput, which does the selecting and shaping. Two choices run through the result: the start
 * time derived from the chosen days limits errors, session events and the last stop, and
 * withHistory decides whether reading places and history go in. A failed read of the datasets, the
 * settings or the history leaves out that section and not the report.
 */
#include "ui/diagnostics/ProblemReport.h"

#include <exception>

#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTimeZone>

#include "data/scripture/CoreDb.h"
#include "data/user/SettingsTable.h"
#include "platform/UtcTime.h"
#include "platform/diagnostics/SessionLog.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/settings/Settings.h"
#include "ui/update/UpdateCheck.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The list of settings that may go into a report. A stored setting that is not named here is left
// out, so a new one has to be added on purpose.
const QStringList& reportedSettings()
{
    static const QStringList keys{
        settingKey(Setting::Primary),         settingKey(Setting::Parallel),     settingKey(Setting::Layout),
        settingKey(Setting::TextScale),       settingKey(Setting::Theme),        settingKey(Setting::ParagraphMode),
        settingKey(Setting::CharForms),       settingKey(Setting::RedLetters),   settingKey(Setting::TagMarks),
        settingKey(Setting::HeatMap),         settingKey(Setting::HelpIcons),    settingKey(Setting::BarAutohide),
        settingKey(Setting::FeedbackMode),    settingKey(Setting::CheckOnStart), settingKey(Setting::OfflineMode),
        settingKey(Setting::KeepLangsOpen),   settingKey(Setting::SearchMode),   settingKey(Setting::SearchOrder),
        settingKey(Setting::SearchWidth),     settingKey(Setting::CopyFormat),   settingKey(Setting::FavoritesInStar),
        settingKey(Setting::SettingsAdvanced)};
    return keys;
}

// The words a "where" keeps when the reading history is left out: no place names or numbers.
const QSet<QString>& whereWords()
{
    static const QSet<QString> words{
        u"background"_s, u"dataset"_s, u"datasets"_s, u"refresh"_s,  u"base"_s,     u"bundle"_s,   u"install"_s,
        u"comments"_s,   u"index"_s,   u"content"_s,  u"counts"_s,   u"count"_s,    u"history"_s,  u"for"_s,
        u"the"_s,        u"picker"_s,  u"did"_s,      u"you"_s,      u"mean"_s,     u"font"_s,     u"keep"_s,
        u"kept"_s,       u"ladder"_s,  u"library"_s,  u"audio"_s,    u"pack"_s,     u"download"_s, u"manifest"_s,
        u"verse"_s,      u"reading"_s, u"open"_s,     u"core"_s,     u"remove"_s,   u"restore"_s,  u"save"_s,
        u"reader"_s,     u"data"_s,    u"search"_s,   u"spanning"_s, u"start"_s,    u"user"_s,     u"db"_s,
        u"flush"_s,      u"on"_s,      u"hide"_s,     u"while"_s,    u"building"_s, u"page"_s};
    return words;
}

// Keeps the leading run of known words and stops at the first other one: "reading John 3 search"
// becomes "reading", and the later "search" is lost too. The match is case-sensitive, so "Open
// pack" becomes an empty string.
QString cutWhere(const QString& where)
{
    static const QRegularExpression space(u"\\s+"_s);
    QStringList kept;
    for (const QString& word : where.trimmed().split(space, Qt::SkipEmptyParts)) {
        if (!whereWords().contains(word))
            break;
        kept << word;
    }
    return kept.join(u' ');
}

Json errorJson(const RecordedError& e, bool withHistory)
{
    Json out = Json::object();
    out["kind"] = toStd(e.kind);
    out["msg"] = toStd(e.msg);
    out["stack"] = toStd(e.stack);
    out["where"] = toStd(withHistory ? e.where : cutWhere(e.where));
    // Without the history the key is missing altogether, not present and empty.
    if (withHistory)
        out["place"] = toStd(e.place);
    out["lang"] = toStd(e.lang);
    out["n"] = e.n;
    out["t"] = toStd(e.t);
    out["last"] = toStd(e.last);
    return out;
}

Json historyJson(const HistoryEntry& line, const std::function<QString(int)>& bookSlug)
{
    Json out = Json::object();
    // Converted to UTC first, because the Z is simply appended and would be false on a local time.
    out["t"] = toStd(line.time.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u'Z');
    out["kind"] = toStd(historyKindText(line.kind));
    out["lang"] = toStd(line.lang);
    if (line.kjv) {
        // The book is written as its slug when one is found and as its number otherwise, so "book"
        // may be a string or a number. The lookup function itself may be unset.
        const QString slug = bookSlug ? bookSlug(line.kjv->book) : QString();
        if (slug.isEmpty())
            out["book"] = line.kjv->book;
        else
            out["book"] = toStd(slug);
        out["chapter"] = line.kjv->chapter;
        out["verse"] = line.kjv->verse;
    }
    // A search line leaves out its extra text even when the history is included.
    if (!line.extra.isEmpty() && line.kind != HistoryKind::Search)
        out["what"] = toStd(line.extra);
    return out;
}

} // namespace

// A missing or unknown choice falls back to the shortest span: "7" stays "7", while "14" becomes
// "1".
QString reportDays(const std::optional<QString>& stored)
{
    static const QStringList spans{u"1"_s, u"3"_s, u"7"_s, u"30"_s, u"all"_s};
    return stored && spans.contains(*stored) ? *stored : u"1"_s;
}

// Gives the start of the span as UTC text, or none for no limit. "7" with a report made at noon
// UTC on the 10th gives noon UTC on the 3rd; "all" is not a number and so gives none, as does an
// invalid time.
std::optional<QString> reportSince(const QString& days, const QDateTime& made)
{
    bool number = false;
    const int count = days.toInt(&number);
    if (!number || !made.isValid())
        return std::nullopt;
    return made.toUTC().addSecs(-qint64(count) * 24 * 3600).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u'Z';
}

// Compares the times as text, which matches their order in time just as long as both use the same
// fixed-width UTC form that reportSince writes. The start itself counts as inside. With a limit, a
// value that is not a string is out; without one, everything passes.
bool inRange(const Json& time, const std::optional<QString>& from)
{
    if (!from)
        return true;
    return time.is_string() && fromStd(time.get<std::string>()) >= *from;
}

// Copies a session record for the report. Keys without a rule of their own are copied unchanged,
// so a new key in the record reaches the report unless it is handled here. A record that is not an
// object gives an empty object.
Json sessionForReport(const Json& record, bool withHistory, const std::optional<QString>& from)
{
    Json out = Json::object();
    if (!record.is_object())
        return out;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string& key = it.key();
        if (key == "last_stop" || (key == "place" && !withHistory))
            continue;
        if (key == "events") {
            Json events = Json::array();
            if (it->is_array())
                for (const Json& event : *it) {
                    // An event needs a time as text and at least one more element; others are
                    // skipped before anything is read from them.
                    if (!event.is_array() || event.size() < 2 || !event[0].is_string())
                        continue;
                    // Without the history an event with more than two elements is dropped whole.
                    // With it, such an event is kept but cut to its first two: [time, name, extra]
                    // becomes [time, name].
                    if (!inRange(event[0], from) || (!withHistory && event.size() != 2))
                        continue;
                    events.push_back(Json::array({event[0], event[1]}));
                }
            out["events"] = events;
            continue;
        }
        if (key == "error" && it->is_object()) {
            // With a limit, an error that has no time is left out, since it cannot be placed in
            // the span.
            const auto t = it->find("t");
            if (!from || (t != it->end() && inRange(*t, from)))
                out["error"] = *it;
            continue;
        }
        out[key] = *it;
    }
    // A record without events still gets an empty list, so a reader of the report can rely on the
    // key.
    if (!out.contains("events"))
        out["events"] = Json::array();
    return out;
}

Json problemReport(const ReportInput& input, bool withHistory)
{
    // Normalised here as well, so that an input filled in by another caller gets the same spans.
    const QString days = reportDays(input.days);
    const std::optional<QString> from = reportSince(days, input.made);
    Json doc = Json::object();
    doc["report"] = "Quillfold problem report";
    doc["v"] = 1;
    doc["made"] = toStd(utcIso(input.made));
    Json covers = Json::object();
    if (days == u"all"_s)
        covers["days"] = "all";
    else
        covers["days"] = days.toInt();
    // A null start means there was no lower limit.
    covers["from"] = from ? Json(toStd(*from)) : Json(nullptr);
    covers["reading_history"] = withHistory;
    doc["covers"] = covers;
    Json record = Json::object();
    record["recording"] = input.recording;
    if (input.keepDays == 0)
        record["keep_days"] = "until turned off";
    else
        record["keep_days"] = input.keepDays;
    doc["record"] = record;
    doc["app"] =
        Json{{"build", toStd(input.build)}, {"platform", toStd(input.platform)}, {"language", toStd(input.language)}};
    if (input.datasets)
        doc["datasets"] = *input.datasets;
    if (input.settings) {
        Json settings = Json::object();
        // A listed setting that was not stored is left out, which tells it apart from one stored
        // with an empty value.
        for (const QString& key : reportedSettings())
            if (input.settings->contains(key))
                settings[toStd(key)] = toStd(input.settings->value(key));
        doc["settings"] = settings;
    }
    Json errors = Json::array();
    // Goes by the last time the error occurred: one first seen weeks ago still counts if it came
    // back within the span.
    for (const RecordedError& e : input.errors)
        if (inRange(Json(toStd(e.last)), from))
            errors.push_back(errorJson(e, withHistory));
    doc["errors"] = errors;
    if (input.session.is_object() && input.session.contains("start"))
        doc["session"] = sessionForReport(input.session, withHistory, from);
    if (input.lastStop && input.lastStop->is_object()) {
        const auto at = input.lastStop->find("at");
        const auto stopped = input.lastStop->find("record");
        // Needs both a record and a time within the span; a stop without its time is left out even
        // when there is no limit.
        if (stopped != input.lastStop->end() && stopped->is_object() && at != input.lastStop->end() &&
            inRange(*at, from))
            doc["last_unexpected_stop"] = Json{{"at", *at}, {"record", sessionForReport(*stopped, withHistory, from)}};
    }
    if (withHistory && input.history) {
        Json lines = Json::array();
        for (const HistoryEntry& line : *input.history) {
            // Takes the first 200 lines in the order given and drops the rest.
            if (lines.size() >= 200)
                break;
            lines.push_back(historyJson(line, input.bookSlug));
        }
        doc["history"] = lines;
    }
    return doc;
}

// Gathers the live values, then leaves the filtering to the other overload.
Json problemReport(const ReportSources& sources, bool withHistory)
{
    ReportInput input;
    input.made = sources.now();
    // Asked once, so that the datasets, settings and history sections agree on whether the store
    // was open.
    const bool storeOpen = sources.storeOpen();
    input.days = reportDays(sources.settings.setting(Setting::ProblemReportDays));
    input.recording = sources.fields.problemRecordOn;
    input.keepDays = sources.fields.problemKeepDays;
    input.build = versionLine();
    input.platform = QSysInfo::kernelType();
    input.language = sources.fields.primary;
    try {
        if (storeOpen) {
            Json built = Json::object();
            const QHash<QString, QString> builds = sources.packs.installedBuilds();
            QStringList names = builds.keys();
            // A QHash has no fixed order, so the names are sorted before they are written.
            names.sort();
            for (const QString& name : names)
                built[toStd(name)] = toStd(builds.value(name));
            Json open = Json::array();
            QStringList openCodes = sources.databases.openLangs();
            openCodes.sort();
            for (const QString& code : openCodes)
                open.push_back(toStd(code));
            Json waiting = Json::array();
            for (const QString& code : sources.databases.closedLangs())
                waiting.push_back(toStd(code));
            // Assigned in one step at the end, so a failure further up cannot leave a half-filled
            // section.
            input.datasets = Json{{"built_at", built}, {"open", open}, {"waiting", waiting}};
        }
    } catch (const std::exception&) {
        input.datasets.reset();
    }
    try {
        if (storeOpen)
            input.settings = sources.settings.storedSettings();
    } catch (const std::exception&) {
        input.settings.reset();
    }
    // Without an installed record the report simply has an empty error list.
    if (ProblemRecord* record = installedProblemRecord())
        input.errors = record->errors();
    input.session = sessionLog().current();
    input.lastStop = sessionLog().lastStop();
    // The history is not even read unless it was asked for.
    if (withHistory && storeOpen) {
        try {
            const std::optional<QString> from = reportSince(input.days, input.made);
            input.history = sources.history.linesSince(from ? parseIsoTime(*from) : std::nullopt);
        } catch (const std::exception&) {
            input.history.reset();
        }
    }
    // Holds a reference into the sources, which is fine because the input is used up before this
    // function returns. A book that is not in the cache gives an empty slug, and the report then
    // falls back to its number.
    input.bookSlug = [&databases = sources.databases](int book) -> QString {
        for (const Book& b : databases.cachedBooks())
            if (b.id == book)
                return b.slug;
        return {};
    };
    return problemReport(input, withHistory);
}

QString problemReportText(const ReportInput& input, bool withHistory)
{
    return dumpJsonText(problemReport(input, withHistory), 1);
}

QString problemReportText(const ReportSources& sources, bool withHistory)
{
    return dumpJsonText(problemReport(sources, withHistory), 1);
}

} // namespace qf
