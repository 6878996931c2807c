/*
 * Keeps one JSON record of the run in memory and rewrites the store's text from it after changes.
 * begin() splits the stored text into the earlier record and its last stop and starts a new
 * record; setKeep() then decides which of the two stays in m_record. Until that decision events
 * gather in memory and write() leaves the store alone. The recording methods change m_record,
 * mostly through addEvent(), and then call write(), where m_keep decides whether the store is
 * reached. A stored state still reading "front" at the next begin() marks a run that ended while
 * on the screen.
 */
#include "platform/diagnostics/SessionLog.h"

#include "BuildStamp.inc"
#include "platform/diagnostics/Scrub.h"
#include "platform/diagnostics/SessionLogStore.h"

namespace qf {

namespace {

constexpr int kMaxEvents = 20;
constexpr qsizetype kEventLimit = 120;
constexpr qsizetype kErrorLimit = 200;

const QString kEllipsis = QStringLiteral("\u2026");

// Has no "start" on purpose: write() takes a record without one, and without a last stop, as
// nothing to keep and stores an empty text.
Json freshRecord(const char* state)
{
    Json record = Json::object();
    record["v"] = 1;
    record["state"] = state;
    record["events"] = Json::array();
    return record;
}

// A value that is not a string becomes its JSON text, so the number 5 reads as "5" instead of
// throwing on the typed get.
QString textOf(const Json& value)
{
    if (value.is_string())
        return fromStd(value.get<std::string>());
    return QString::fromUtf8(dumpJson(value));
}

// The ellipsis counts towards the limit: with 120, a text of 121 characters becomes its first 119
// plus the ellipsis, and one of 120 stays whole.
QString cutWithEllipsis(const QString& text, qsizetype limit)
{
    return text.size() > limit ? text.left(limit - 1) + kEllipsis : text;
}

QString localTimeText(const Json& record, const char* key)
{
    const std::optional<QString> text = jsonMaybeString(record, key);
    if (!text)
        return QStringLiteral("?");
    const std::optional<QDateTime> time = parseIsoTime(*text);
    if (!time)
        return QStringLiteral("?");
    return time->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::unique_ptr<SessionLog>& processLog()
{
    // Never destroyed: Qt may still log through the hooks while statics are torn down.
    static auto* log = new std::unique_ptr<SessionLog>();
    return *log;
}

} // namespace

// An empty clock falls back to the system time, so m_clock can be called without a check.
SessionLog::SessionLog(Clock clock, QString buildStamp)
    : m_clock(clock ? std::move(clock) : Clock(systemNow)),
      m_build(buildStamp.isEmpty() ? builtStamp() : std::move(buildStamp)), m_record(freshRecord("front"))
{
}

QString SessionLog::builtStamp()
{
    return QString::fromLatin1(kBuildStamp);
}

QString SessionLog::now() const
{
    return utcIso(m_clock());
}

QString SessionLog::stateText() const
{
    return m_front ? QStringLiteral("front") : QStringLiteral("away");
}

// Adds to memory without writing; the callers write afterwards. Events are refused when recording
// is off but accepted while it is undecided, so the start of a run is not lost if recording is
// then turned on.
void SessionLog::addEvent(const QString& text, bool nav)
{
    if (m_keep == Keep::Off)
        return;
    const QString when = now();
    // Scrubbing comes before the cut to 120, since a cut could leave half an address or identifier
    // that the rules no longer recognise.
    Json event = Json::array({toStd(when), toStd(cutWithEllipsis(scrubCommon(text), kEventLimit))});
    // The third element marks navigation; begin() tests for it by the array's size.
    if (nav)
        event.push_back("nav");
    Json& events = m_record["events"];
    if (!events.is_array())
        events = Json::array();
    events.push_back(std::move(event));
    // The oldest events stand at the front and go first: the 21st event pushes out the first.
    while (events.size() > std::size_t(kMaxEvents))
        events.erase(events.begin());
    m_record["seen"] = toStd(when);
}

void SessionLog::write(bool forced)
{
    if (!m_store)
        return;
    // Forcing helps only when recording is off. While it is undecided even a forced write does
    // nothing, so the earlier run's text survives until setKeep() is called.
    if (!(m_keep == Keep::On || (forced && m_keep == Keep::Off)))
        return;
    try {
        QString text;
        // With neither a start nor a last stop the text stays empty, and writing it empties the
        // store.
        if (m_record.contains("start") || m_lastStop) {
            // The last stop is added to a copy, so m_record and current() stay without it; begin()
            // takes the two apart again.
            Json out = m_record;
            if (m_lastStop)
                out["last_stop"] = *m_lastStop;
            text = dumpJsonText(out);
        }
        m_store->write(text);
    } catch (...) {
        // The log never fails its caller; the next change writes again.
    }
}

void SessionLog::begin(std::shared_ptr<SessionLogStore> store, const QString& platform)
{
    m_store = std::move(store);
    m_platform = platform;

    std::optional<Json> earlierFile;
    try {
        if (m_store) {
            const std::optional<QString> text = m_store->read();
            if (text && !text->isEmpty()) {
                std::optional<Json> parsed = parseJson(*text);
                if (parsed && parsed->is_object())
                    earlierFile = std::move(parsed);
            }
        }
    } catch (...) {
        // An unreadable earlier log is treated as none; a fresh one is written.
        earlierFile.reset();
    }

    m_earlierStop.reset();
    m_earlierRecord.reset();
    if (earlierFile) {
        // The stop an earlier run carried is separated from that run's own record, so stops do not
        // nest inside one another from start to start.
        auto stop = earlierFile->find("last_stop");
        if (stop != earlierFile->end() && stop->is_object())
            m_earlierStop = *stop;
        Json record = *earlierFile;
        record.erase("last_stop");
        m_earlierRecord = std::move(record);
    }
    // An older stop is carried on into this run's text unless the check below finds a newer one to
    // take its place.
    m_lastStop = m_earlierStop;
    m_fresh = true;
    m_stoppedOnScreen = false;

    const QString startedAt = now();
    // Leaving the screen stores "away" and turning recording off stores "off", so "front" means
    // the run ended before either. The stop's "at" is the time of this start; when the run was
    // last alive is the "seen" inside its record.
    if (earlierFile && jsonString(*earlierFile, "state") == QStringLiteral("front")) {
        Json stop = Json::object();
        stop["at"] = toStd(startedAt);
        stop["record"] = *m_earlierRecord;
        m_lastStop = std::move(stop);
        m_stoppedOnScreen = true;
    }

    // Taken before m_record is replaced, which would lose the events noted ahead of begin().
    Json aside = m_record.contains("events") ? m_record["events"] : Json::array();
    m_record = Json::object();
    m_record["v"] = 1;
    m_record["start"] = toStd(startedAt);
    m_record["build"] = toStd(m_build);
    m_record["platform"] = toStd(m_platform);
    m_record["state"] = toStd(stateText());
    m_record["seen"] = toStd(startedAt);
    m_record["place"] = "";
    m_record["events"] = Json::array();

    addEvent(QStringLiteral("start ") + m_build + QLatin1Char(' ') + m_platform, false);

    // These events keep their own earlier times although they follow the start event, so the list
    // is not strictly in time order. The limit of 20 holds here too.
    if (aside.is_array() && m_keep != Keep::Off) {
        Json& events = m_record["events"];
        for (const Json& item : aside) {
            if (!item.is_array() || item.size() < 2)
                continue;
            Json event = Json::array({toStd(textOf(item[0])), toStd(textOf(item[1]))});
            if (item.size() > 2)
                event.push_back("nav");
            events.push_back(std::move(event));
            while (events.size() > std::size_t(kMaxEvents))
                events.erase(events.begin());
        }
    }

    if (m_stoppedOnScreen)
        addEvent(QStringLiteral("the run before stopped on the screen"), false);

    // An undecided log writes nothing here; setKeep() will either write this record or put the
    // earlier one back.
    if (m_keep == Keep::On)
        write();
    else if (m_keep == Keep::Off)
        showEarlier();
}

void SessionLog::note(const QString& text, bool nav)
{
    addEvent(text, nav);
    write();
}

void SessionLog::place(const QString& text)
{
    if (text == m_place)
        return;
    // Remembered before the check for recording, so placeText() is right even when nothing is
    // recorded.
    m_place = text;
    if (m_keep == Keep::Off)
        return;
    // The record keeps the longer scrubbed text, while the event made from it is cut to 120.
    m_record["place"] = toStd(scrubCommon(text));
    addEvent(QStringLiteral("at ") + text, true);
    write();
}

void SessionLog::front(bool inFront)
{
    if (inFront == m_front)
        return;
    // Tracked even with recording off, so that resume() can store the true state later.
    m_front = inFront;
    if (m_keep == Keep::Off)
        return;
    m_record["state"] = toStd(stateText());
    addEvent(inFront ? QStringLiteral("on the screen") : QStringLiteral("away"), false);
    write();
}

void SessionLog::alive()
{
    if (m_keep == Keep::Off)
        return;
    // Moves the time without adding an event; stopLine() shows it as last seen and forgetBefore()
    // judges a stop's age by it.
    m_record["seen"] = toStd(now());
    write();
}

// Replaces the error before it, while the events may still show several. The event is cut again to
// 120 with its prefix: for the kind "Io" the prefix takes 10 characters, leaving 109 of a long
// message before the ellipsis.
void SessionLog::error(const QString& kind, const QString& message)
{
    if (m_keep == Keep::Off)
        return;
    const QString msg = cutWithEllipsis(scrubCommon(message), kErrorLimit);
    const QString safeKind = scrubCommon(kind);
    Json error = Json::object();
    error["t"] = toStd(now());
    error["kind"] = toStd(safeKind);
    error["msg"] = toStd(msg);
    m_record["error"] = std::move(error);
    addEvent(QStringLiteral("error ") + safeKind + QStringLiteral(": ") + msg, false);
    write();
}

void SessionLog::setKeep(bool on)
{
    if (on) {
        // Coming from undecided, the record begun by begin() is already running and just needs
        // writing; after off it must be resumed first.
        const bool wasOff = m_keep == Keep::Off;
        m_keep = Keep::On;
        if (wasOff)
            resume();
        write();
        return;
    }
    // Turned off before it was ever on: the store is not touched, and the earlier record is shown
    // instead of this run's.
    if (m_keep == Keep::Undecided) {
        m_keep = Keep::Off;
        showEarlier();
    } else if (m_keep == Keep::On) {
        m_keep = Keep::Off;
        m_record["state"] = "off";
        // Must be forced because m_keep is already off. Without this write the store would still
        // say "front" and the next start would report a stop.
        write(true);
    }
}

// Drops this run's record and brings memory back in line with what the store held. Clearing
// m_fresh tells resume() that m_record is no longer this run's.
void SessionLog::showEarlier()
{
    m_record = m_earlierRecord ? *m_earlierRecord : freshRecord("off");
    if (!m_record.contains("events") || !m_record["events"].is_array())
        m_record["events"] = Json::array();
    m_fresh = false;
    m_lastStop = m_earlierStop;
    m_stoppedOnScreen = false;
}

void SessionLog::resume()
{
    // When recording was on earlier in this run, the record is still its own and goes on with its
    // old start. Otherwise a new one is made whose start is the moment of turning on, keeping the
    // events and error shown until now.
    if (!m_fresh) {
        Json kept = m_record.contains("events") && m_record["events"].is_array() ? m_record["events"] : Json::array();
        std::optional<Json> error;
        if (m_record.contains("error") && m_record["error"].is_object())
            error = m_record["error"];
        const QString startedAt = now();
        m_record = Json::object();
        m_record["v"] = 1;
        m_record["start"] = toStd(startedAt);
        m_record["build"] = toStd(m_build);
        m_record["platform"] = toStd(m_platform);
        m_record["events"] = std::move(kept);
        if (error)
            m_record["error"] = *error;
        m_fresh = true;
    }
    m_record["state"] = toStd(stateText());
    m_record["seen"] = toStd(now());
    addEvent(QStringLiteral("record turned on"), false);
}

bool SessionLog::forgetBefore(const QString& cutoff)
{
    if (m_keep == Keep::Undecided)
        return false;
    const std::string limit = toStd(cutoff);
    bool removed = false;

    if (m_record.contains("events") && m_record["events"].is_array()) {
        Json& events = m_record["events"];
        Json kept = Json::array();
        for (const Json& event : events) {
            // Times are compared as text, which works for UTC texts of one fixed form. An event
            // without a time reads as empty and is dropped by any cutoff that is not empty; one
            // equal to the cutoff stays.
            const std::string when = event.is_array() && !event.empty() ? toStd(textOf(event[0])) : std::string();
            if (when < limit)
                removed = true;
            else
                kept.push_back(event);
        }
        events = std::move(kept);
    }
    if (m_record.contains("error") && m_record["error"].is_object()) {
        if (toStd(jsonString(m_record["error"], "t")) < limit) {
            m_record.erase("error");
            removed = true;
        }
    }
    if (m_lastStop) {
        // A stop is as old as its record's "seen", with "at" as the fallback. Seen at 10:00 and
        // found at 12:00, it is dropped by a cutoff of 11:00.
        QString when = jsonString(*m_lastStop, "at");
        auto record = m_lastStop->find("record");
        if (record != m_lastStop->end())
            if (const std::optional<QString> seen = jsonMaybeString(*record, "seen"))
                when = *seen;
        if (toStd(when) < limit) {
            m_lastStop.reset();
            m_stoppedOnScreen = false;
            removed = true;
        }
    }
    // Forced so that old data also leaves the store while recording is off.
    if (removed)
        write(true);
    return removed;
}

// The earlier copies go too, or showEarlier() could bring the cleared data back.
void SessionLog::clear()
{
    m_lastStop.reset();
    m_earlierStop.reset();
    m_earlierRecord.reset();
    m_stoppedOnScreen = false;
    m_record = freshRecord("off");
    if (m_keep == Keep::On) {
        const QString startedAt = now();
        m_record["start"] = toStd(startedAt);
        m_record["build"] = toStd(m_build);
        m_record["platform"] = toStd(m_platform);
        m_record["state"] = toStd(stateText());
        m_record["seen"] = toStd(startedAt);
        m_fresh = true;
        write();
        return;
    }
    m_fresh = false;
    // Written directly, because write() would refuse while recording is undecided.
    if (m_store) {
        try {
            m_store->write(QString());
        } catch (...) {
            // The log cannot report into itself; clearing is tried again at the next start.
        }
    }
}

void SessionLog::clearLastStop()
{
    m_lastStop.reset();
    // Without this, showEarlier() would restore the stop just forgotten.
    m_earlierStop.reset();
    m_stoppedOnScreen = false;
    write(true);
}

QString SessionLog::stopLineOf(const Json& stop) const
{
    const Json record =
        stop.is_object() && stop.contains("record") && stop["record"].is_object() ? stop["record"] : Json::object();
    QDateTime nextStart = m_clock();
    if (const std::optional<QString> at = jsonMaybeString(stop, "at"))
        if (const std::optional<QDateTime> parsed = parseIsoTime(*at))
            nextStart = *parsed;
    return stopLine(record, nextStart);
}

// Missing or unreadable parts become "?" or are left out. An empty record gives "Stopped on the
// screen: last seen ?; started ? (build ?)", then the next start and "no error caught". Times are
// shown in local time.
QString SessionLog::stopLine(const Json& record, const QDateTime& nextStart)
{
    QStringList parts;
    QString first = QStringLiteral("Stopped on the screen: last seen ") + localTimeText(record, "seen");
    const QString placeText = jsonString(record, "place");
    if (!placeText.isEmpty())
        first += QStringLiteral(" at ") + placeText;
    parts << first;
    parts << QStringLiteral("started ") + localTimeText(record, "start") + QStringLiteral(" (build ") +
                 jsonMaybeString(record, "build").value_or(QStringLiteral("?")) + QLatin1Char(')');
    parts << QStringLiteral("next start ") +
                 (nextStart.isValid() ? nextStart.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                      : QStringLiteral("?"));
    const auto error = record.is_object() ? record.find("error") : record.end();
    if (record.is_object() && error != record.end() && error->is_object()) {
        parts << QStringLiteral("last error ") + jsonString(*error, "t") + QLatin1Char(' ') +
                     jsonString(*error, "kind") + QStringLiteral(": ") + jsonString(*error, "msg");
    } else {
        parts << QStringLiteral("no error caught");
    }
    return parts.join(QStringLiteral("; "));
}

SessionLog& sessionLog()
{
    std::unique_ptr<SessionLog>& log = processLog();
    if (!log)
        log = std::make_unique<SessionLog>();
    return *log;
}

// Destroys the log before it, so references taken from sessionLog() earlier must not be used
// afterwards.
void resetSessionLog(Clock clock, QString buildStamp)
{
    processLog() = std::make_unique<SessionLog>(std::move(clock), std::move(buildStamp));
}

QString SessionLogObserver::nameOf(const QString& name, RouteKind kind)
{
    if (!name.isEmpty())
        return name;
    switch (kind) {
    case RouteKind::Dialog:
        return QStringLiteral("dialog");
    case RouteKind::Popup:
        return QStringLiteral("sheet or menu");
    case RouteKind::Page:
        return QStringLiteral("page");
    case RouteKind::Other:
        break;
    }
    return QStringLiteral("route");
}

// The first route counts but is not noted. A dialog over it notes "open dialog (depth 2)", and
// closing that notes "close dialog (depth 1)", the depth that remains.
void SessionLogObserver::pushed(const QString& name, RouteKind kind)
{
    ++m_depth;
    if (m_depth > 1)
        m_log.note(QStringLiteral("open ") + nameOf(name, kind) + QStringLiteral(" (depth ") +
                       QString::number(m_depth) + QLatin1Char(')'),
                   true);
}

void SessionLogObserver::popped(const QString& name, RouteKind kind)
{
    // A closing without a matching opening leaves the depth at 0.
    if (m_depth > 0)
        --m_depth;
    m_log.note(QStringLiteral("close ") + nameOf(name, kind) + QStringLiteral(" (depth ") + QString::number(m_depth) +
                   QLatin1Char(')'),
               true);
}

} // namespace qf
