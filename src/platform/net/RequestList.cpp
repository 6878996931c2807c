/*
 * Keeps a capped log of requests and words its lines for display. sent() and refused() add a line
 * and return a shared pointer to it, which the sender later passes to answered() to fill in the
 * outcome in place. Changes go through bump(), which counts them and signals the new count. The
 * free functions turn a line into a technical text or a sentence key with its argument.
 */
#include "platform/net/RequestList.h"

#include <cmath>

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace qf {

RequestList& RequestList::instance()
{
    static RequestList list;
    return list;
}

std::shared_ptr<RequestLine> RequestList::sent(const QString& method, const QString& url)
{
    return add(method, url, false);
}

std::shared_ptr<RequestLine> RequestList::refused(const QString& method, const QString& url)
{
    return add(method, url, true);
}

std::shared_ptr<RequestLine> RequestList::add(const QString& method, const QString& url, bool refused)
{
    auto line = std::make_shared<RequestLine>();
    line->time = QDateTime::currentDateTimeUtc();
    line->method = method;
    line->url = url;
    line->refused = refused;
    m_lines.append(line);
    // Drops the oldest lines beyond the cap. A dropped line lives on while its sender holds the
    // pointer, so a late answered() still has a valid target.
    if (m_lines.size() > kCap)
        m_lines.remove(0, m_lines.size() - kCap);
    bump();
    return line;
}

void RequestList::answered(const std::shared_ptr<RequestLine>& line, int status, std::optional<qint64> contentLength)
{
    if (!line)
        return;
    line->status = status;
    line->contentLength = contentLength;
    bump();
}

QList<RequestLine> RequestList::lines() const
{
    QList<RequestLine> copy;
    copy.reserve(m_lines.size());
    // Copies the values, so later answers do not alter what the caller received.
    for (const auto& line : m_lines)
        copy.append(*line);
    return copy;
}

void RequestList::clear()
{
    m_lines.clear();
    bump();
}

void RequestList::resetForTests()
{
    m_lines.clear();
    // Sets the count back without emitting changed.
    m_changes = 0;
}

void RequestList::bump()
{
    ++m_changes;
    Q_EMIT changed(m_changes);
}

QString sizeLabel(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    // Rounds to whole units: 1536 bytes give "2 KB", and 1048575 still falls here and gives "1024
    // KB".
    if (bytes < 1048576)
        return QString::number(static_cast<qint64>(std::round(static_cast<double>(bytes) / 1024.0))) + u" KB"_s;
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 1) + u" MB"_s;
}

QString requestTechLine(const RequestLine& line)
{
    QString outcome;
    // An unset status means still waiting, while 0 means the request ended without a head.
    if (line.refused)
        outcome = u"refused"_s;
    else if (!line.status)
        outcome = u"..."_s;
    else if (*line.status == 0)
        outcome = u"no answer"_s;
    else
        outcome = QString::number(*line.status);
    const QString size = line.contentLength ? u"  "_s + sizeLabel(*line.contentLength) : QString();
    const QString time = line.time.toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"Z"_s;
    return line.method + u" "_s + line.url + u"  "_s + outcome + size + u"  "_s + time;
}

// The tests run from specific to general and the first match wins, so their order matters:
// "/app/version.json" has to be caught before the broad "/app/" test near the end.
RequestSentence requestSentenceKey(const RequestLine& line)
{
    if (line.refused)
        return {u"app.req_refused"_s, {}};
    const QUrl parsed(line.url, QUrl::StrictMode);
    const QString path = parsed.isValid() ? parsed.path(QUrl::FullyEncoded) : line.url;
    // Without a slash lastIndexOf() gives -1, so the whole path is taken.
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    const bool post = line.method == u"POST"_s;
    if (post && path.endsWith(u"/_c"_s))
        return {u"app.req_publish"_s, {}};
    if (post && path.endsWith(u"/_fb"_s))
        return {u"app.req_message"_s, {}};
    if (path.contains(u"/comments/"_s)) {
        // Tested before the pattern, which would also match an index.json one folder down.
        if (last == u"index.json"_s)
            return {u"app.req_comments_list"_s, {}};
        static const QRegularExpression file(u"/comments/([^/]+)/([^/]+)\\.json$"_s);
        const auto match = file.match(path);
        if (match.hasMatch()) {
            // "/comments/a%20b/3.json" gives "a b/3"; decoding waits until after the match, so an
            // encoded slash cannot split a segment.
            const QString name = match.captured(1) + u"/"_s + match.captured(2);
            return {u"app.req_comments"_s, QUrl::fromPercentEncoding(name.toUtf8())};
        }
    }
    if (path.endsWith(u"/manifest.json"_s))
        return {u"app.req_list"_s, {}};
    if (path.endsWith(u"/app/version.json"_s))
        return {u"app.req_version"_s, {}};
    if (path.endsWith(u"/app_latest.json"_s))
        return {u"app.req_latest"_s, {}};
    if (path.contains(u"/appdata/"_s) &&
        (last.endsWith(u".gz"_s) || last.endsWith(u".sqlite"_s) || last.endsWith(u".zip"_s))) {
        // Names the file without its compression ending: "pack.sqlite.gz" becomes "pack.sqlite",
        // while a .zip name stays whole.
        return {u"app.req_download"_s, last.endsWith(u".gz"_s) ? last.chopped(3) : last};
    }
    if (path.contains(u"/assets/audio/"_s)) {
        // Anything else in the audio folder is worded as the list of sounds.
        const bool sound = last.endsWith(u".ogg"_s) || last.endsWith(u".m4a"_s) || last.endsWith(u".mp3"_s);
        return {sound ? u"app.req_sound"_s : u"app.req_sound_list"_s, {}};
    }
    if (path.contains(u"/app/"_s))
        return {u"app.req_app_file"_s, last};
    return {u"app.req_other"_s, {}};
}

} // namespace qf
