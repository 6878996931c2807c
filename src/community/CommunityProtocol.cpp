/*
 * Builds and checks the signed body of a note operation, names its place on the site, and turns
 * the site's reply into an outcome. buildRequest normalises its input, throws NotSendable at the
 * first check that fails, and then signs a base string made from the very values it puts in the
 * body. The place comes from a Pool, whose key form and page parts are taken apart here too.
 * Section lists live in one process-wide map that useSectionsFromData replaces and sectionsFor
 * reads, with built-in lists behind it. readAnswer works on its arguments alone and shares no
 * state with the rest.
 */
#include "community/CommunityProtocol.h"

#include <algorithm>

#include <QRegularExpression>

#include "community/DeviceKey.h"
#include "community/SignedStrings.h"
#include "platform/Json.h"

namespace qf {

namespace {

bool matches(const QString& pattern, const QString& text)
{
    // Anchored with \A and \z: a "$" would also match before a trailing line break.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

// Counts a surrogate pair as one character and an unpaired surrogate as one too. A letter followed
// by an emoji has size() 3 and counts as 2.
qsizetype codePoints(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// The names go out as the signed "anchor", so each has to fit the pattern buildRequest demands of
// a section: ASCII letters, digits and _ . : / - with at most 80 characters. A name outside it
// would make every note in that section fail with "app.pub_err_place".
QList<Section> builtIn(const QString& level)
{
    const auto s = [](const char* name, const char* labelKey) {
        return Section{QString::fromLatin1(name), QString::fromLatin1(labelKey)};
    };
    if (level == QLatin1String("chapter")) {
        return {s("Major_Insights", "section.major_insights"),
                s("Jesus_/_God_the_Word_References", "section.jesus_refs"),
                s("Salvation_Information", "section.salvation_info"),
                s("Prophecies_Made_/_Fulfilled", "section.prophecies"),
                s("Alarming_Verses_/_Fear_of_the_LORD", "section.alarming"),
                s("Expected_Godly_Conduct_/_Commands_/_Prohibitions_/_Obedience", "section.conduct"),
                s("Notes_and_References", "section.notes_refs")};
    }
    if (level == QLatin1String("book"))
        return {s("Important_Insights", "section.important_insights"), s("Overview", "section.overview")};
    return {s("Discussion_/_Insights", "section.discussion_insights"), s("Notes_and_References", "section.notes_refs")};
}

// The section lists of the core data; process-wide, replaced whole by useSectionsFromData.
QHash<QString, QList<Section>>& sectionsFromData()
{
    static QHash<QString, QList<Section>> map;
    return map;
}

// A JSON member as text: a string as itself, null or absent as empty, anything else as JSON.
QString memberText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return fromStd(it->get_ref<const std::string&>());
    return dumpJsonText(*it);
}

// An absent member, a null or a non-boolean such as 1 or "true" equals neither true nor false, so
// readAnswer can tell "said no" from "did not say".
bool memberIs(const Json& object, const char* key, bool expected)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>() == expected;
}

} // namespace

QString Pool::key() const
{
    return QStringLiteral("Bible/") + page + QLatin1Char('#') + section;
}

QString Pool::level() const
{
    // "gen/3/5" splits into 3 parts and is a verse, "gen/3" into 2 and is a chapter. One part, an
    // empty page or more than three parts all end up as "book".
    const qsizetype parts = page.split(QLatin1Char('/')).size();
    if (parts == 3)
        return QStringLiteral("verse");
    if (parts == 2)
        return QStringLiteral("chapter");
    return QStringLiteral("book");
}

QString Pool::bookSlug() const
{
    return page.section(QLatin1Char('/'), 0, 0);
}

std::optional<Pool> Pool::parse(const QString& key)
{
    const QString prefix = QStringLiteral("Bible/");
    if (!key.startsWith(prefix))
        return std::nullopt;
    // For "Bible/gen/3#Notes" the prefix is 6 characters long and the "#" is at 11, so the page is
    // mid(6, 5) = "gen/3" and the section is "Notes". A further "#" stays inside the section.
    const qsizetype hash = key.indexOf(QLatin1Char('#'), prefix.size());
    if (hash < 0 || hash == key.size() - 1 || hash == prefix.size())
        return std::nullopt;
    return Pool{key.mid(prefix.size(), hash - prefix.size()), key.mid(hash + 1)};
}

// Mixes the same two fields that operator== compares, so equal pools get equal hashes; a field
// added to Pool belongs here as well.
size_t qHash(const Pool& pool, size_t seed)
{
    return qHashMulti(seed, pool.page, pool.section);
}

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Accepted:
        return QStringLiteral("Outcome.accepted");
    case Outcome::Refused:
        return QStringLiteral("Outcome.refused");
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("Outcome.failed");
}

QString Request::value(const QString& key) const
{
    // The first member of that name wins. A member holding an empty text looks the same as a
    // missing one here; has() tells them apart.
    for (const auto& [name, text] : body) {
        if (name == key)
            return text;
    }
    return {};
}

bool Request::has(const QString& key) const
{
    return std::any_of(body.begin(), body.end(), [&](const auto& member) { return member.first == key; });
}

QString Request::jsonText() const
{
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += jsString(body.at(i).first) + QLatin1Char(':') + jsString(body.at(i).second);
    }
    out += QLatin1Char('}');
    return out;
}

// The key is both the QfError message, which key() returns, and part of the printed form. That
// form is kept in a member because what() hands out a pointer into it.
NotSendable::NotSendable(QString key)
    : QfError(ErrorKind::Argument, key), m_printed("NotSendable(" + key.toStdString() + ")")
{
}

QString versePage(const QString& slug, int chapter, int verse)
{
    return slug + QLatin1Char('/') + QString::number(chapter) + QLatin1Char('/') +
           QString::number(verse == 0 ? 1 : verse);
}

QString chapterPage(const QString& slug, int chapter)
{
    return slug + QLatin1Char('/') + QString::number(chapter);
}

QStringList pagesOfCov(const QString& slug, const QList<Ref>& refs)
{
    QStringList pages;
    for (const Ref& ref : refs) {
        const QString page = versePage(slug, ref.chapter, ref.verse);
        // Verse 0 and verse 1 of a chapter give the same page, so references to both add it once.
        if (!pages.contains(page))
            pages << page;
    }
    return pages;
}

QList<Section> sectionsFor(const QString& level)
{
    const auto& map = sectionsFromData();
    const auto it = map.constFind(level);
    if (it != map.constEnd() && !it->isEmpty())
        return *it;
    return builtIn(level);
}

std::optional<QString> sectionLabelKey(const QString& name)
{
    // The verse list is asked first: "Notes_and_References" stands in the built-in verse and
    // chapter lists, and the verse entry answers.
    for (const char* level : {"verse", "chapter", "book"}) {
        for (const Section& section : sectionsFor(QString::fromLatin1(level))) {
            if (section.name == name)
                return section.labelKey;
        }
    }
    return std::nullopt;
}

QHash<QString, QList<Section>> useSectionsFromData(const QHash<QString, QList<Section>>& map)
{
    sectionsFromData() = map;
    return map;
}

Request buildRequest(const DeviceKey& key, const QString& author, const QString& lang, const QString& nid,
                     const QDateTime& time, const Pool& pool, const QString& text, const QString& op,
                     const QString& prev)
{
    // The id is emptied before signing, so the signature base and the body, which then has no
    // "nid", agree that there is none.
    const QString noteId = matches(QStringLiteral("[0-9a-f]{16,32}"), nid) ? nid : QString();
    const QString language = lang.toLower();
    // A delete carries no text whatever the caller passed, which is why the checks for empty and
    // short text skip it.
    const QString body = op == QLatin1String("delete") ? QString() : cleanText(text);
    const QString name = cleanAuthor(author);

    if (!op.isEmpty() && op != QLatin1String("edit") && op != QLatin1String("delete"))
        throw NotSendable(QStringLiteral("app.pub_err_op"));
    if (!op.isEmpty() && !matches(QStringLiteral("[0-9a-f]{16}"), prev))
        throw NotSendable(QStringLiteral("app.pub_err_op"));
    if (op != QLatin1String("delete")) {
        if (body.isEmpty())
            throw NotSendable(QStringLiteral("js.ci_empty"));
        // Code points are counted, so a lone emoji, two UTF-16 units long, is still too short.
        if (codePoints(body) < 2)
            throw NotSendable(QStringLiteral("app.note_too_short"));
    }
    // This limit counts UTF-16 units of the cleaned text: 1500 emoji outside the basic plane make
    // exactly 3000 and pass, one more is refused.
    if (body.size() > 3000)
        throw NotSendable(QStringLiteral("app.pub_err_long"));
    // The tag was lowercased above, so "pt-BR" is checked, signed and sent as "pt-br".
    if (!matches(QStringLiteral("[a-z]{2}(-[A-Za-z]{2,4})?"), language))
        throw NotSendable(QStringLiteral("app.pub_err_lang"));
    if (!matches(QStringLiteral("[A-Za-z0-9_.:/-]{1,80}"), pool.section))
        throw NotSendable(QStringLiteral("app.pub_err_place"));

    // The time is turned into text once; the same string is signed and sent as "ts".
    const QString ts = stamp(time);
    const QString base = signatureBase(pool.section, name, language, noteId, op, prev, body, ts, pool.page);

    Request request;
    auto& b = request.body;
    b.append({QStringLiteral("verse"), pool.page});
    b.append({QStringLiteral("anchor"), pool.section});
    b.append({QStringLiteral("lang"), language});
    b.append({QStringLiteral("text"), body});
    b.append({QStringLiteral("author"), name});
    // "op" and "prev" travel together or not at all: a plain publish has neither.
    if (!op.isEmpty()) {
        b.append({QStringLiteral("op"), op});
        b.append({QStringLiteral("prev"), prev});
    }
    if (!noteId.isEmpty())
        b.append({QStringLiteral("nid"), noteId});
    b.append({QStringLiteral("pubkey"), key.pubkeyB64()});
    b.append({QStringLiteral("sig"), key.signB64(base)});
    b.append({QStringLiteral("ts"), ts});
    b.append({QStringLiteral("alg"), QStringLiteral("ES256")});
    return request;
}

Answer readAnswer(int status, const QByteArray& body)
{
    // The body is read as text: malformed UTF-8 becomes U+FFFD instead of spoiling the JSON.
    const std::optional<Json> parsed = parseJson(QString::fromUtf8(body));
    const bool hasBody = parsed && parsed->is_object();
    const QString err = hasBody ? memberText(*parsed, "err") : QString();
    const QString code = QString::number(status);

    Answer answer;
    // Acceptance needs both status 200 and a boolean "ok": true. A 201 with the same body falls
    // through to the end and is a failure with the message "201".
    if (status == 200 && hasBody && memberIs(*parsed, "ok", true)) {
        answer.outcome = Outcome::Accepted;
        answer.queued = memberIs(*parsed, "queued", true);
        answer.message = answer.queued ? QStringLiteral("200 ok (queued)") : QStringLiteral("200 ok");
        return answer;
    }
    // Has to come before the refusal check: 429 is below 500, so a busy reply with "ok": false and
    // an error text would otherwise count as Refused.
    if (status == 429) {
        answer.outcome = Outcome::Failed;
        answer.busy = true;
        answer.message = QStringLiteral("429 ") + (err.isEmpty() ? QStringLiteral("busy") : err);
        return answer;
    }
    if (hasBody && memberIs(*parsed, "ok", false) && !err.isEmpty()) {
        // These two errors mean Failed even with a status below 500. A 403 with "bad sig" is
        // Refused with the message "403 bad sig"; a 503 with the same text is Failed.
        const bool siteFault = err == QLatin1String("store failed") || err == QLatin1String("ingest unavailable");
        answer.outcome = !siteFault && status < 500 ? Outcome::Refused : Outcome::Failed;
        answer.message = code + QLatin1Char(' ') + err;
        return answer;
    }
    // Everything else lands here, such as a body that is not a JSON object or a refusal without an
    // error text, and the status is all there is to report.
    answer.outcome = Outcome::Failed;
    answer.message = code;
    return answer;
}

} // namespace qf
