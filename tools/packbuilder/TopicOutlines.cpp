/*
 * Turns the markup of a topical dictionary entry into printed lines and stores those lines in
 * tables it creates. A reader gathers heading text and references until a break, list or item ends
 * the line, then emits a heading followed by one line for each reference. References are parsed
 * into book, chapter and verse numbers with a short label. The writer numbers the topics and keeps
 * their lines in order.
 */
#include "TopicOutlines.h"

#include <optional>

#include <QSet>

#include "Books.h"
#include "MarkupReader.h"
#include "platform/sql/SqlStatement.h"

namespace qf {

namespace {

const QString kArrow = QStringLiteral("→");

// A place as far as it is given: book 0 means the name was not recognised, and a missing chapter
// or verse stays unset.
struct OsisPlace
{
    int book = 0;
    std::optional<int> chapter;
    std::optional<int> verse;
};

// Splits at the dots, so "Gen.3.15" gives chapter 3 and verse 15, and "Gen.3" leaves the verse
// unset. A part that is not a positive number is also left unset.
OsisPlace osisPlace(QStringView text)
{
    const QList<QStringView> parts = text.split(u'.');
    OsisPlace place;
    place.book = bookOfOsis(parts.first());
    bool ok = false;
    if (parts.size() > 1) {
        const int chapter = parts[1].toInt(&ok);
        if (ok && chapter > 0)
            place.chapter = chapter;
    }
    if (parts.size() > 2) {
        const int verse = parts[2].toInt(&ok);
        if (ok && verse > 0)
            place.verse = verse;
    }
    return place;
}

// One reference as a run line: a verse range ("v") or a chapter ("c"), its numbers printed
// without the book; a book the Bible does not name keeps the printed text and no link.
TopicLine refLine(const QString& osisRef, const QString& printed, int depth)
{
    TopicLine line;
    line.source = kNaveSourceId;
    line.kind = QStringLiteral("r");
    line.depth = depth;
    const qsizetype dash = osisRef.indexOf(u'-');
    const OsisPlace from = osisPlace(QStringView(osisRef).left(dash < 0 ? osisRef.size() : dash));
    // Without a known book and a chapter there is nothing to link to, so the line carries the
    // printed text alone.
    if (from.book == 0 || !from.chapter) {
        line.label = printed.simplified();
        return line;
    }
    std::optional<OsisPlace> to;
    if (dash >= 0) {
        to = osisPlace(QStringView(osisRef).mid(dash + 1));
        // A range into another book is cited by its start.
        if (to->book != from.book || !to->chapter)
            to.reset();
    }
    line.book = from.book;
    line.chapter = from.chapter;
    const int chapter = *from.chapter;
    // The start decides the kind of link. "Gen.1.3-Gen.1.5" is labelled "1:3-5", "Gen.1.3-Gen.2.4"
    // is "1:3-2:4", and "Gen.1.3-Gen.2" is "1:3-2" with no end verse.
    if (from.verse) {
        line.link = QStringLiteral("v");
        line.vs = from.verse;
        line.label = QString::number(chapter) + u':' + QString::number(*from.verse);
        if (to) {
            // Set even when the range stays in one chapter, unlike the chapter links below, where
            // an end chapter is stored only if it differs.
            line.endChapter = to->chapter;
            line.ve = to->verse;
            if (*to->chapter != chapter)
                line.label +=
                    u'-' + QString::number(*to->chapter) + (to->verse ? u':' + QString::number(*to->verse) : QString());
            else if (to->verse && *to->verse != *from.verse)
                line.label += u'-' + QString::number(*to->verse);
        }
    } else {
        line.link = QStringLiteral("c");
        line.label = QString::number(chapter);
        // A verse on the end is ignored once the start names a whole chapter: "Gen.1-Gen.3.5" is
        // labelled "1-3".
        if (to && *to->chapter != chapter) {
            line.endChapter = to->chapter;
            line.label += u'-' + QString::number(*to->chapter);
        }
    }
    return line;
}

// Gathers one printed line: its text before the first reference, then each reference with the
// text that stood before it.
class OutlineReader
{
public:
    // Runs over one entry's markup. The reader's state is not reset at the start, so each entry
    // needs a fresh reader.
    QList<TopicLine> read(const QString& raw)
    {
        MarkupReader r(raw);
        for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
            const QString& name = r.name();
            const bool opens = kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty;
            if (kind == MarkupReader::Kind::Text) {
                text(r.text());
            } else if (opens && name == u"lb") {
                flush();
                // Text after a break inside an item no longer counts as the item's own line, which
                // changes its depth.
                m_item = false;
            } else if (kind == MarkupReader::Kind::Start && name == u"list") {
                flush();
                m_inList = true;
            } else if (kind == MarkupReader::Kind::End && name == u"list") {
                flush();
                m_inList = false;
                m_afterList = true;
            } else if (kind == MarkupReader::Kind::Start && name == u"item") {
                flush();
                m_item = true;
            } else if (kind == MarkupReader::Kind::End && (name == u"item" || name == u"def")) {
                // The line goes out before the flag is dropped, because flush() reads the flag to
                // choose the depth.
                flush();
                m_item = false;
            } else if (kind == MarkupReader::Kind::Start && name == u"ref") {
                m_refOsis = r.attr(QStringLiteral("osisRef")).trimmed();
                m_inRef = true;
                m_refText.clear();
            } else if (kind == MarkupReader::Kind::End && name == u"ref") {
                // Cleared before the text is passed on, or text() would add the reference's words
                // to themselves instead of to the line.
                m_inRef = false;
                if (m_refOsis.isEmpty()) {
                    // A cross reference to another entry reads as its text.
                    text(m_refText);
                } else {
                    // One tag may name several places. For "Gen.1.1 Gen.1.2" both share the
                    // printed text, but the words standing before the tag go to the first alone.
                    for (const QString& one : m_refOsis.split(u' ', Qt::SkipEmptyParts)) {
                        m_refs.append({one, m_refText, m_between});
                        m_between.clear();
                    }
                }
            }
        }
        // Sends out a last line that no tag has closed.
        flush();
        return m_lines;
    }

private:
    struct PendingRef
    {
        QString osis;
        QString printed;
        QString before;
    };

    // Sorts a piece of text by where it stands: inside a reference, before the line's first
    // reference, or after it. What follows the last reference has no reference to join and is
    // discarded with the line.
    void text(const QString& piece)
    {
        if (m_inRef) {
            m_refText += piece;
            return;
        }
        (m_refs.isEmpty() ? m_head : m_between) += piece;
    }

    // Emits the gathered line and empties the buffers. The list and item flags are kept, since
    // they describe the place in the entry and not the line.
    void flush()
    {
        QString head = m_head.simplified();
        // An item in a list sits at depth 1, other text after a closed list at 2, and the rest at
        // 0. References go one deeper than their heading, so those of an item are at 2.
        int depth = m_item && m_inList ? 1 : (m_afterList ? 2 : 0);
        // An arrow opens a new top-level heading. It is cut from the text, and the effect of an
        // earlier list ends here.
        if (head.startsWith(kArrow)) {
            head = head.mid(kArrow.size()).trimmed();
            depth = 0;
            m_afterList = false;
        }
        // A line that opens with a reference gets no heading, just its reference lines.
        if (!head.isEmpty()) {
            TopicLine heading;
            heading.source = kNaveSourceId;
            heading.kind = QStringLiteral("h");
            heading.depth = depth;
            heading.text = head;
            // Pointers to other entries are set in italics.
            if (head.startsWith(QStringLiteral("See ")) || head == QStringLiteral("See"))
                heading.style = QStringLiteral("s");
            m_lines.append(heading);
        }
        bool first = true;
        for (const PendingRef& ref : std::as_const(m_refs)) {
            TopicLine line = refLine(ref.osis, ref.printed, depth + 1);
            // "p" marks the first reference of a line, "w" one with "with" somewhere in the text
            // before it, and ";" the others.
            if (first)
                line.joinMark = QStringLiteral("p");
            else if (ref.before.contains(QStringLiteral("with")))
                line.joinMark = QStringLiteral("w");
            else
                line.joinMark = QStringLiteral(";");
            first = false;
            m_lines.append(line);
        }
        m_head.clear();
        m_between.clear();
        m_refs.clear();
    }

    QList<TopicLine> m_lines;
    QString m_head;
    QString m_between;
    QList<PendingRef> m_refs;
    QString m_refOsis;
    QString m_refText;
    bool m_inRef = false;
    bool m_inList = false;
    bool m_item = false;
    bool m_afterList = false;
};

} // namespace

QList<TopicLine> naveOutline(const QString& raw)
{
    return OutlineReader().read(raw);
}

// Creates the outline tables and fills them, so the database must not hold them yet. Lines go in
// as they were read, under the number given to their topic.
void writeTopicOutlines(SqlDatabase& db, const QList<std::pair<QString, QList<TopicLine>>>& outlines)
{
    db.exec(QStringLiteral(R"sql(
CREATE TABLE topic(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE topic_source(id INTEGER PRIMARY KEY, name TEXT NOT NULL, heading TEXT);
CREATE TABLE topic_line(topic INTEGER NOT NULL, source INTEGER NOT NULL, ord INTEGER NOT NULL,
    kind TEXT NOT NULL, depth INTEGER, style TEXT, num TEXT, text TEXT, label TEXT, link TEXT,
    book INTEGER, chapter INTEGER, vs INTEGER, ve INTEGER, end_chapter INTEGER,
    map_chapter INTEGER, map_verse INTEGER, map_label TEXT,
    sic_book INTEGER, sic_chapter INTEGER, sic_verse INTEGER, sic_label TEXT, join_mark TEXT);
CREATE INDEX topic_line_topic ON topic_line(topic, source, ord);
)sql"));
    SqlStatement source =
        db.prepare(QStringLiteral("INSERT INTO topic_source(id, name, heading) VALUES(?1, 'Nave', ?2)"));
    source.bind(1, kNaveSourceId);
    source.bind(2, QStringLiteral("Nave's Topical Bible"));
    source.runToEnd();
    SqlStatement topic = db.prepare(QStringLiteral("INSERT INTO topic(id, name) VALUES(?1, ?2)"));
    // The map_ and sic_ columns and map_label are not named here, so they stay NULL in these rows.
    SqlStatement line = db.prepare(
        QStringLiteral("INSERT INTO topic_line(topic, source, ord, kind, depth, style, num, text, label, link, book, "
                       "chapter, vs, ve, end_chapter, join_mark) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)"));
    // Turns an empty text into nullopt, so that a missing value is bound as absent and not as an
    // empty string.
    auto orNull = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    QSet<QString> seen;
    int id = 0;
    for (const auto& [name, lines] : outlines) {
        // Topic names are unique in the table, so the first outline of a name wins and later ones
        // are passed over. Skipped entries use up no number: A, A, B are stored as A = 1 and B =
        // 2.
        if (name.isEmpty() || lines.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        ++id;
        topic.reset();
        topic.bind(1, id);
        topic.bind(2, name);
        topic.runToEnd();
        int ord = 0;
        for (const TopicLine& l : lines) {
            line.reset();
            line.bind(1, id);
            line.bind(2, l.source);
            // Counts from 1 through the whole topic, headings and references together, which gives
            // back the printed order.
            line.bind(3, ++ord);
            line.bind(4, l.kind);
            line.bind(5, l.depth);
            line.bind(6, orNull(l.style));
            line.bind(7, orNull(l.num));
            line.bind(8, orNull(l.text));
            line.bind(9, orNull(l.label));
            line.bind(10, orNull(l.link));
            line.bind(11, l.book);
            line.bind(12, l.chapter);
            line.bind(13, l.vs);
            line.bind(14, l.ve);
            line.bind(15, l.endChapter);
            line.bind(16, orNull(l.joinMark));
            line.runToEnd();
        }
    }
}

} // namespace qf
