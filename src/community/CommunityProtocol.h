#pragma once
// The wire vocabulary of signed note operations: how a place is named on the community site
// (page paths, pools, sections), which checks refuse an operation before anything is sent, the
// request body, and how the site's answer is read. Nothing here sends anything.

#include <optional>
#include <string>
#include <utility>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "platform/Errors.h"

namespace qf {

class DeviceKey;

// One comment section of one page on the site.
struct Pool
{
    QString page;    // slug, slug/chapter or slug/chapter/verse
    QString section; // a section's wire name

    // "Bible/" + page + "#" + section; also the pool's text form.
    QString key() const;
    // "verse", "chapter" or "book" by the number of "/"-separated parts of the page.
    QString level() const;
    // The page's first part.
    QString bookSlug() const;

    // Nothing unless the key starts with "Bible/", holds a "#" that is not its last character,
    // and has a non-empty page before the first "#".
    static std::optional<Pool> parse(const QString& key);

    bool operator==(const Pool&) const = default;
};

size_t qHash(const Pool& pool, size_t seed = 0);

struct Section
{
    QString name;     // wire name, sent as "anchor"
    QString labelKey; // text key of its label

    bool operator==(const Section&) const = default;
};

enum class Outcome
{
    Accepted,
    Refused,
    Failed,
};

// "Outcome.accepted", "Outcome.refused", "Outcome.failed".
QString outcomeName(Outcome outcome);

struct Answer
{
    Outcome outcome = Outcome::Failed;
    QString message;      // short technical line for logs and status lines
    bool busy = false;    // the site answered 429
    bool offline = false; // no answer came at all
    bool queued = false;  // the accepting answer said "queued"

    bool operator==(const Answer&) const = default;
};

// The body of one signed note operation, in its fixed key order; every value is text.
struct Request
{
    QList<std::pair<QString, QString>> body;

    // The value under a key, empty when absent.
    QString value(const QString& key) const;
    bool has(const QString& key) const;
    // The body as JSON text, written as JSON.stringify writes it (see jsString).
    QString jsonText() const;
};

// An operation refused before sending; key() is the text key of the reason. what() reads
// "NotSendable(<key>)".
class NotSendable : public QfError
{
public:
    explicit NotSendable(QString key);

    const QString& key() const { return message(); }
    const char* what() const noexcept override { return m_printed.c_str(); }

private:
    std::string m_printed;
};

// slug/chapter/verse, a verse 0 written as 1; slug/chapter.
QString versePage(const QString& slug, int chapter, int verse);
QString chapterPage(const QString& slug, int chapter);

// The verse page of each reference's chapter and verse (its book is not looked at), each page
// once, in the order of first appearance.
QStringList pagesOfCov(const QString& slug, const QList<Ref>& refs);

// The sections of a level: the list the core data gave when present and not empty, else the
// built-in list of "chapter", of "book", or of "verse" for any other level.
QList<Section> sectionsFor(const QString& level);
// The label key of the first section of that name in the verse, chapter and book lists; nothing
// when no list holds it.
std::optional<QString> sectionLabelKey(const QString& name);
// Replaces the core data's section lists whole (process-wide; an empty map restores the built-in
// lists); returns the map.
QHash<QString, QList<Section>> useSectionsFromData(const QHash<QString, QList<Section>>& map);

// The signed body of a publish (op empty), "edit" or "delete" (prev: the entry's 16-hex hash).
// A note id of the wrong form is left out silently. Throws NotSendable with "app.pub_err_op",
// "js.ci_empty", "app.note_too_short", "app.pub_err_long", "app.pub_err_lang" or
// "app.pub_err_place"; nothing is signed then.
Request buildRequest(const DeviceKey& key, const QString& author, const QString& lang, const QString& nid,
                     const QDateTime& time, const Pool& pool, const QString& text, const QString& op = {},
                     const QString& prev = {});

// Reads the site's reply to a signed operation from its status and body bytes. Never throws:
// any bytes give an answer, malformed ones a failed one.
Answer readAnswer(int status, const QByteArray& body);

} // namespace qf
