/*
 * Collects errors from reportError, Qt's message handler and std::terminate into one list of
 * distinct entries. Each report is scrubbed, sent to the session log, matched by key against the
 * list, then counted or appended, and the whole list is written out as JSON through the attached
 * writer. attachStore() refills the list from stored text, and pruneStep() removes old entries a
 * few at a time across calls. The installed record is reached through an error sink holding a
 * plain pointer, so sink and record must be taken down together.
 */
#include "platform/diagnostics/ProblemRecord.h"

#include <any>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ios>
#include <memory>
#include <typeinfo>
#include <variant>

#include <QMessageLogContext>

#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/StoreRefused.h"
#include "platform/diagnostics/Scrub.h"
#include "platform/diagnostics/SessionLog.h"

namespace qf {

namespace {

constexpr std::size_t kMaxEntries = 50;
constexpr qsizetype kPruneBatch = 10;

QString cut(const QString& text, qsizetype limit)
{
    return text.size() > limit ? text.left(limit) : text;
}

QString textField(const Json& object, const char* key, qsizetype limit)
{
    return cut(jsonString(object, key), limit);
}

std::unique_ptr<ProblemRecord>& installed()
{
    // Never destroyed: the hooks may report while statics are torn down at exit.
    static auto* record = new std::unique_ptr<ProblemRecord>();
    return *record;
}

// Both are set by installHooksOnce() and called by the hooks, so that the handling in place before
// them goes on.
QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

// Passes the message on first, so console output does not depend on the recording. A critical
// message raised while the record is itself working comes back through here and is stopped by
// m_busy in report().
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    // Debug, info and warning messages are Qt's quiet kind; critical and fatal ones are errors.
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    QString where;
    // Qt gives messages logged without a category the name "default", which says nothing about the
    // place, so where stays empty.
    if (context.category && qstrcmp(context.category, "default") != 0)
        where = QString::fromUtf8(context.category);
    QString stack;
    if (context.function) {
        // The leading "at " makes isFrame() in the scrubber accept the line; a result looks like
        // "at load() (store.cpp:12)".
        stack = QStringLiteral("at ") + QString::fromUtf8(context.function);
        if (context.file)
            stack += QStringLiteral(" (") + QString::fromUtf8(context.file) + QLatin1Char(':') +
                     QString::number(context.line) + QLatin1Char(')');
    }
    reportError(ReportKind::Toolkit, message, where, stack);
}

[[noreturn]] void onTerminate()
{
    QString what = QStringLiteral("terminate called without an active exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is the way to learn the type of the current exception. QfError has its
            // own handler for its message(); the last handler takes thrown values that are not
            // std::exception.
            std::rethrow_exception(current);
        } catch (const QfError& error) {
            what = error.message();
        } catch (const std::exception& error) {
            what = QString::fromUtf8(error.what());
        } catch (...) {
            what = QStringLiteral("uncaught exception of an unknown type");
        }
    }
    reportError(ReportKind::Uncaught, what);
    // The error is not handled here: the default handling (abort) goes on.
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this covers a previous handler that is absent or
    // comes back.
    std::abort();
}

void installHooksOnce()
{
    static bool done = false;
    if (done)
        return;
    // The hooks outlive any one record. Installing them again would store onQtMessage as its own
    // previous handler, and each message would then recurse without end.
    done = true;
    g_previousHandler = qInstallMessageHandler(onQtMessage);
    g_previousTerminate = std::set_terminate(onTerminate);
}

} // namespace

Json RecordedError::toJson() const
{
    Json out = Json::object();
    out["kind"] = toStd(kind);
    out["msg"] = toStd(msg);
    out["stack"] = toStd(stack);
    out["where"] = toStd(where);
    out["place"] = toStd(place);
    out["lang"] = toStd(lang);
    out["n"] = n;
    out["t"] = toStd(t);
    out["last"] = toStd(last);
    return out;
}

std::optional<RecordedError> RecordedError::fromJson(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    RecordedError error;
    error.kind = textField(value, "kind", 16);
    // The limits for msg and stack equal those the scrubber keeps, so reloading an entry cuts
    // nothing from them and keyOf() gives the same key as before.
    error.msg = textField(value, "msg", 300);
    error.stack = textField(value, "stack", 800);
    error.where = textField(value, "where", 120);
    error.place = textField(value, "place", 120);
    error.lang = textField(value, "lang", 8);
    error.t = textField(value, "t", 32);
    // Without a kind or a first time the entry can be neither keyed properly nor dated, so it is
    // refused; other missing texts are tolerated.
    if (error.kind.isEmpty() || error.t.isEmpty())
        return std::nullopt;
    // A count that is missing, not an integer or below 1 becomes 1, which keeps the rule that n is
    // at least 1.
    const std::optional<qint64> n = jsonMaybeInteger(value, "n");
    error.n = n && *n >= 1 ? *n : 1;
    const QString last = textField(value, "last", 32);
    // An entry without a last time counts as seen once, at t, which gives pruneStep() a date to
    // compare.
    error.last = last.isEmpty() ? error.t : last;
    return error;
}

// An empty clock is replaced by the system clock, so m_clock can be called without a test. A null
// log is kept as null and resolved at each report.
ProblemRecord::ProblemRecord(Asker language, Asker place, Clock clock, SessionLog* log)
    : m_language(std::move(language)), m_place(std::move(place)), m_clock(clock ? std::move(clock) : Clock(systemNow)),
      m_log(log)
{
}

QString ProblemRecord::keyOf(const RecordedError& error)
{
    // The NUL separators keep fields from running together: "ab" with "c" and "a" with "bc" give
    // different keys. Only the first frame counts, so the same error reached by different callers
    // stays one entry.
    return error.kind + QChar(u'\0') + error.msg + QChar(u'\0') + firstFrame(error.stack);
}

QString ProblemRecord::ask(const Asker& asker) const
{
    if (!asker)
        return {};
    try {
        return asker().value_or(QString());
    } catch (...) {
        // A failing asker answers as not known; the record never fails its caller.
        return {};
    }
}

// The pointer leads into m_entries and is valid only until the vector is next changed.
ProblemRecord::Entry* ProblemRecord::find(const QString& key)
{
    for (Entry& entry : m_entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

void ProblemRecord::report(const QString& kind, const QString& error, const std::optional<QString>& stack,
                           const QString& where)
{
    // m_busy stops recursion: logging, the askers or the writer may raise an error that is
    // reported again while this call is still running.
    if (m_busy || !m_on)
        return;
    m_busy = true;
    try {
        RecordedError entry;
        entry.kind = kind;
        // Scrubbed before anything else, so the session log and the list get the same text.
        // Logging comes before the search for an entry, so repeated errors and those beyond the
        // limit are logged too.
        entry.msg = scrubMessage(error);
        (m_log ? *m_log : sessionLog()).error(kind, entry.msg);
        const QString now = utcIso(m_clock());
        entry.stack = scrubStack(stack && !stack->isEmpty() ? stack : std::nullopt);
        const QString key = keyOf(entry);
        if (Entry* existing = find(key)) {
            // A repeat changes only the last time and the count; where, place and language stay
            // those of the first occurrence.
            existing->error.last = now;
            ++existing->error.n;
        } else if (m_entries.size() >= kMaxEntries) {
            // This return skips the reset at the end of the method. Without clearing the flag
            // here, a full record would ignore all later reports.
            m_busy = false;
            return;
        } else {
            entry.where = where.isEmpty() ? QString() : scrubWhere(where);
            const QString place = ask(m_place);
            entry.place = place.isEmpty() ? QString() : scrubWhere(place);
            entry.lang = ask(m_language);
            entry.t = now;
            entry.last = now;
            entry.n = 1;
            m_entries.push_back(Entry{key, std::move(entry)});
        }
        persist();
    } catch (...) {
        // Recording never fails its caller.
    }
    m_busy = false;
}

void ProblemRecord::persist()
{
    if (!m_writer)
        return;
    try {
        QString text;
        if (!m_entries.empty()) {
            Json list = Json::array();
            for (const Entry& entry : m_entries)
                list.push_back(entry.error.toJson());
            // The whole list is written each time. When it is empty the text stays "" rather than
            // "[]", and attachStore() reads that as nothing stored.
            text = dumpJsonText(list);
        }
        m_writer(text);
    } catch (...) {
        // The record cannot report its own failure to write; the next change writes again.
    }
}

void ProblemRecord::attachStore(std::function<std::optional<QString>()> read, std::function<void(const QString&)> write)
{
    // Set before reading, so that each early return below still leaves a working writer. Entries
    // held until now are replaced by the stored ones, not merged with them.
    m_writer = std::move(write);
    m_entries.clear();
    m_prunePosition = 0;
    try {
        if (!read)
            return;
        const std::optional<QString> text = read();
        if (!text || text->isEmpty())
            return;
        const std::optional<Json> parsed = parseJson(*text);
        if (!parsed || !parsed->is_array())
            return;
        for (const Json& item : *parsed) {
            std::optional<RecordedError> error = RecordedError::fromJson(item);
            if (!error)
                continue;
            // Keys are not stored but computed again from the texts. Of two stored entries with
            // the same key the first is kept.
            const QString key = keyOf(*error);
            if (find(key))
                continue;
            if (m_entries.size() >= kMaxEntries)
                break;
            m_entries.push_back(Entry{key, std::move(*error)});
        }
    } catch (...) {
        // What was loaded so far stays.
    }
}

bool ProblemRecord::pruneStep()
{
    if (m_keepDays <= 0 || m_entries.empty()) {
        m_prunePosition = 0;
        return false;
    }
    // Both sides of the later comparison are utcIso texts, whose order as strings is their order
    // in time. With 7 keep days the cutoff lies 604800 seconds back, and an entry last seen
    // exactly then stays.
    const QString cutoff = utcIso(m_clock().toUTC().addSecs(-qint64(m_keepDays) * 24 * 3600));
    // Keys are copied up front because erasing shifts the entries: with indices into m_entries,
    // the one after each removed entry would be skipped.
    std::vector<QString> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        keys.push_back(entry.key);
    const qsizetype total = qsizetype(keys.size());
    if (m_prunePosition > total)
        m_prunePosition = total;
    const qsizetype end = std::max<qsizetype>(0, std::min(m_prunePosition + kPruneBatch, total));
    qsizetype removed = 0;
    for (qsizetype i = m_prunePosition; i < end; ++i) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& entry) { return entry.key == keys[std::size_t(i)]; });
        if (it != m_entries.end() && it->error.last < cutoff) {
            m_entries.erase(it);
            ++removed;
        }
    }
    if (removed > 0)
        persist();
    // Later entries moved up by the number removed. Of 25 entries the first call looks at 0 to 9;
    // if 3 go, the next call starts at 7, which was entry 10 before.
    m_prunePosition = end - removed;
    if (end < total)
        return true;
    // The round is complete, so the next call begins again at the front.
    m_prunePosition = 0;
    return false;
}

void ProblemRecord::clear()
{
    m_entries.clear();
    m_prunePosition = 0;
    persist();
}

std::vector<RecordedError> ProblemRecord::errors() const
{
    std::vector<RecordedError> out;
    out.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        out.push_back(entry.error);
    return out;
}

int ProblemRecord::keepDaysOf(const QString& setting)
{
    bool ok = false;
    // toInt() gives 0 on failure, and 0 means keep everything, so ok must be tested. "14" is a
    // number but not an offered choice and gives 7.
    const int days = setting.trimmed().toInt(&ok);
    if (ok && (days == 1 || days == 3 || days == 7 || days == 30 || days == 0))
        return days;
    return 7;
}

ProblemRecord& installProblemRecord(Asker language, Asker place, Clock clock)
{
    installed() = std::make_unique<ProblemRecord>(std::move(language), std::move(place), std::move(clock));
    ProblemRecord* record = installed().get();
    setErrorSink([record](const QString& kind, const QString& error, const QString& where, const QString& stack) {
        // The sink has no optional stack, so an empty one is turned into none here.
        record->report(kind, error, stack.isEmpty() ? std::nullopt : std::optional<QString>(stack), where);
    });
    installHooksOnce();
    return *record;
}

ProblemRecord* installedProblemRecord()
{
    return installed().get();
}

void uninstallProblemRecord()
{
    // The sink goes first, since it holds a plain pointer to the record destroyed on the next
    // line.
    setErrorSink({});
    installed().reset();
}

void zoneError(const QString& error, const QString& stack)
{
    // Printed before reporting, so the error is visible even when no record is installed or it is
    // switched off.
    std::fprintf(stderr, "Uncaught error: %s\n%s\n", error.toLocal8Bit().constData(), stack.toLocal8Bit().constData());
    reportError(ReportKind::Zone, error, {}, stack);
}

ReportKind failureKind(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Sql:
    case ErrorKind::Io:
    case ErrorKind::NotFound:
    case ErrorKind::Format:
    case ErrorKind::Type:
    case ErrorKind::AppTooOld:
    case ErrorKind::DamagedDownload:
    case ErrorKind::BadPack:
        return ReportKind::Data;
    case ErrorKind::Argument:
    case ErrorKind::Offline:
    case ErrorKind::Network:
    case ErrorKind::Keychain:
    case ErrorKind::NoSite:
    case ErrorKind::Other:
        // These leave the switch and share the Net answer below, as would a value without a case.
        break;
    }
    return ReportKind::Net;
}

ReportKind failureKind(const std::exception& error)
{
    // The application's own errors carry a kind and are judged by it alone. Others are judged by
    // type, derived types included; a plain std::system_error matches none of the casts below and
    // gives Net.
    if (const auto* qf = dynamic_cast<const QfError*>(&error))
        return failureKind(qf->kind());
    if (dynamic_cast<const StoreRefused*>(&error) || dynamic_cast<const Json::exception*>(&error) ||
        dynamic_cast<const std::bad_cast*>(&error) || dynamic_cast<const std::bad_any_cast*>(&error) ||
        dynamic_cast<const std::bad_variant_access*>(&error) ||
        dynamic_cast<const std::filesystem::filesystem_error*>(&error) ||
        dynamic_cast<const std::ios_base::failure*>(&error))
        return ReportKind::Data;
    return ReportKind::Net;
}

} // namespace qf
