#include "OsisVerse.h"

#include <vector>

#include <QRegularExpression>
#include <QSet>

#include "MarkupReader.h"
#include "data/records/TaggedText.h"

namespace qf {

namespace {

const QChar kPilcrow = QChar(0x00B6);

struct Mark
{
    qsizetype pos = 0;
    QString kind;
    QString text;
};

// The tagged text under construction, with a red flag per character and marks by position.
class TaggedBuilder
{
public:
    void append(const QString& text, bool red)
    {
        for (const QChar c : text) {
            // Brackets, braces and angle quotes are markup in the tagged form; a module that
            // prints one (1 John 2:23 "[but]") loses it rather than corrupting its supplied words.
            if (c == u'[' || c == u']' || c == u'{' || c == u'}' || c == QChar(0x2039) || c == QChar(0x203A))
                continue;
            if (c == kPilcrow) {
                // A pilcrow is a paragraph mark of its own, never glued to a word.
                m_out += u' ';
                m_red.push_back(false);
                mark(QStringLiteral("para"));
                m_out += c;
                m_red.push_back(false);
                m_out += u' ';
                m_red.push_back(false);
                continue;
            }
            m_out += c;
            m_red.push_back(red);
        }
    }

    qsizetype size() const { return m_out.size(); }

    QString textSince(qsizetype start) const { return m_out.mid(start); }

    // The word that ends just before `pos`, without its tags.
    QString wordBefore(qsizetype pos) const
    {
        static const QRegularExpression tags(QStringLiteral("\\{[^}]*\\}"));
        qsizetype start = pos;
        while (start > 0 && !isTaggedSpace(m_out[start - 1]))
            --start;
        return m_out.mid(start, pos - start).remove(tags);
    }

    // Whether the word that ends just before `pos` opens a sentence: nothing but white space and
    // tags before it, or a sentence's end or an opening mark.
    bool wordOpensSentence(qsizetype pos) const
    {
        static const QRegularExpression tags(QStringLiteral("\\{[^}]*\\}"));
        qsizetype start = pos;
        while (start > 0 && !isTaggedSpace(m_out[start - 1]))
            --start;
        const QString before = m_out.left(start).remove(tags).trimmed();
        return before.isEmpty() || QStringLiteral(".:?!\u00bf\u00a1\u00ab\"(\u2014").contains(before.back());
    }

    void mark(const QString& kind, const QString& text = {}) { m_marks.push_back({m_out.size(), kind, text}); }

    // Index just past the last non-space character at or after `from`, or -1 when there is none.
    qsizetype endOfContent(qsizetype from) const
    {
        for (qsizetype i = m_out.size(); i > from; --i) {
            if (!isTaggedSpace(m_out[i - 1]))
                return i;
        }
        return -1;
    }

    qsizetype startOfContent(qsizetype from) const
    {
        for (qsizetype i = from; i < m_out.size(); ++i) {
            if (!isTaggedSpace(m_out[i]))
                return i;
        }
        return -1;
    }

    void insert(qsizetype pos, const QString& piece)
    {
        m_out.insert(pos, piece);
        m_red.insert(m_red.begin() + pos, static_cast<size_t>(piece.size()), false);
        for (Mark& m : m_marks) {
            if (m.pos >= pos)
                m.pos += piece.size();
        }
    }

    // Tags belong after the last word of their element; an element without words gets them as a
    // token of their own, which the parser hands to the word before.
    void tagSince(qsizetype start, const QStringList& ids)
    {
        if (ids.isEmpty())
            return;
        QString groups;
        for (const QString& id : ids)
            groups += u'{' + id + u'}';
        const qsizetype end = endOfContent(start);
        if (end < 0)
            insert(m_out.size(), u' ' + groups + u' ');
        else
            insert(end, groups);
    }

    void bracketSince(qsizetype start)
    {
        const qsizetype first = startOfContent(start);
        if (first < 0)
            return;
        const qsizetype end = endOfContent(start);
        insert(end, QStringLiteral("]"));
        insert(first, QStringLiteral("["));
    }

    OsisVerse finish() const;

private:
    QString m_out;
    std::vector<bool> m_red;
    std::vector<Mark> m_marks;
};

// Whether a token yields a word for the tagged-text parser (brackets are not printed here).
bool yieldsWord(QStringView token)
{
    QString rest;
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (token[i] == u'{') {
            qsizetype j = i + 1;
            while (j < token.size() && token[j] != u'{' && token[j] != u'}')
                ++j;
            if (j < token.size() && token[j] == u'}') {
                i = j;
                continue;
            }
        }
        rest += token[i];
    }
    if (rest.isEmpty() || rest == QString(kPilcrow))
        return false;
    for (const QChar c : rest) {
        if (c != u'[' && c != u']' && c != QChar(0x2039) && c != QChar(0x203A))
            return true;
    }
    return false;
}

QString rangesOf(const std::vector<int>& indices)
{
    QStringList parts;
    size_t i = 0;
    while (i < indices.size()) {
        size_t j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1)
            ++j;
        parts << (i == j ? QString::number(indices[i])
                         : QString::number(indices[i]) + u'-' + QString::number(indices[j]));
        i = j + 1;
    }
    return parts.join(u',');
}

OsisVerse TaggedBuilder::finish() const
{
    OsisVerse verse;
    QStringList tokens;
    std::vector<qsizetype> wordStarts;
    std::vector<int> redWords;
    qsizetype i = 0;
    while (i < m_out.size()) {
        while (i < m_out.size() && isTaggedSpace(m_out[i]))
            ++i;
        if (i >= m_out.size())
            break;
        const qsizetype start = i;
        bool red = false;
        while (i < m_out.size() && !isTaggedSpace(m_out[i])) {
            red = red || m_red[static_cast<size_t>(i)];
            ++i;
        }
        const QStringView token = QStringView(m_out).mid(start, i - start);
        tokens << token.toString();
        if (yieldsWord(token)) {
            if (red)
                redWords.push_back(static_cast<int>(wordStarts.size()));
            wordStarts.push_back(start);
        }
    }
    verse.text = tokens.join(u' ');
    verse.wordCount = static_cast<int>(wordStarts.size());
    verse.red = rangesOf(redWords);
    for (const Mark& m : m_marks) {
        int before = 0;
        while (before < verse.wordCount && wordStarts[static_cast<size_t>(before)] < m.pos)
            ++before;
        if (before == verse.wordCount && verse.wordCount > 0)
            continue; // a mark after the last word opens the next verse, which carries its own
        ParaMark mark{before == 0 ? -1 : before, m.kind, m.text};
        if (!verse.marks.contains(mark))
            verse.marks << mark;
    }
    return verse;
}

// Spanish object pronouns, which a verb takes at its end ("díjole", "guardadlo", "dióseles").
bool isEnclitic(QString text)
{
    static const QRegularExpression tags(QStringLiteral("\\{[^}]*\\}"));
    static const QRegularExpression enclitic(QStringLiteral("^(?:me|te|se|nos|os|lo|la|le|los|las|les)+$"));
    text.remove(tags);
    return enclitic.match(text.trimmed()).hasMatch();
}

// Words that never end in an object pronoun, so a pronoun glued to them starts a word of its own
// ("como[lo] esperábamos").
bool takesNoEnclitic(const QString& word)
{
    static const QSet<QString> words{
        QStringLiteral("y"),      QStringLiteral("e"),      QStringLiteral("o"),     QStringLiteral("ó"),
        QStringLiteral("u"),      QStringLiteral("no"),     QStringLiteral("que"),   QStringLiteral("como"),
        QStringLiteral("cuanto"), QStringLiteral("cuánto"), QStringLiteral("ellos"), QStringLiteral("ellas"),
        QStringLiteral("os"),     QStringLiteral("nos"),
    };
    return words.contains(word.toLower());
}

QString collapsed(const QString& text)
{
    return text.simplified();
}

// The walk over one verse's markup.
class OsisWalker
{
public:
    OsisVerse run(const QString& raw)
    {
        MarkupReader reader(raw);
        for (MarkupReader::Kind kind = reader.next(); kind != MarkupReader::Kind::Done; kind = reader.next()) {
            if (m_noteDepth > 0) {
                inNote(reader, kind);
                continue;
            }
            switch (kind) {
            case MarkupReader::Kind::Text:
                onText(reader.text());
                break;
            case MarkupReader::Kind::Start:
                onStart(reader);
                break;
            case MarkupReader::Kind::End:
                onEnd(reader.name());
                break;
            case MarkupReader::Kind::Empty:
                onEmpty(reader);
                break;
            case MarkupReader::Kind::Done:
                break;
            }
        }
        // Elements left open at the end of the verse still give their tags and brackets.
        while (!m_stack.empty()) {
            const Open open = m_stack.back();
            m_stack.pop_back();
            close(open);
        }
        OsisVerse verse = m_main.finish();
        verse.sup = m_sup.finish().text;
        static const QRegularExpression usfm(QStringLiteral("\\\\\\+?[a-z]+\\d*\\*?"));
        QStringList notes;
        for (QString note : m_notes) {
            note.remove(usfm);
            note = collapsed(note);
            if (!note.isEmpty())
                notes << note;
        }
        notes += m_subscriptions;
        verse.note = notes.join(u'\n');
        return verse;
    }

private:
    struct Open
    {
        QString name;
        qsizetype start = 0;
        QStringList tags;
        bool red = false;
        bool added = false;
        bool sup = false;
        bool heading = false;
        bool afterLetter = false; // a supplied stretch that opened right after a letter
        qsizetype headingAt = -1; // a supplied stretch in a subscription: where it starts in the heading
    };

    TaggedBuilder& target() { return m_supDepth > 0 ? m_sup : m_main; }

    // Some modules leak USFM character markers into the text ("my name \\nd JEHOVAH"): a divine-name
    // marker opens or closes a divine name, any other marker is dropped.
    void onText(const QString& text)
    {
        static const QRegularExpression marker(QStringLiteral("\\\\(\\+?)([a-z]+)\\d*(\\*?)"));
        qsizetype from = 0;
        for (QRegularExpressionMatch m = marker.match(text); m.hasMatch(); m = marker.match(text, from)) {
            onPlainText(text.mid(from, m.capturedStart() - from));
            if (m.captured(2) == u"nd") {
                if (m.capturedLength(3) > 0)
                    onEnd(QStringLiteral("divineName"));
                else
                    m_stack.push_back(
                        Open{QStringLiteral("divineName"), target().size(), {}, false, false, false, false});
            }
            from = m.capturedEnd();
        }
        onPlainText(text.mid(from));
    }

    void onPlainText(const QString& text)
    {
        if (text.isEmpty())
            return;
        if (m_headingDepth > 0) {
            m_heading += text;
            return;
        }
        // Text standing directly in a divine name is printed in capitals, as SWORD prints it;
        // words inside it ("LORD’s") keep the case the module gives them.
        const bool capitals = !m_stack.empty() && m_stack.back().name == u"divineName";
        if (&target() == &m_main) {
            // A supplied stretch glued to a word ("allí[también]bdelio") gets its spaces back.
            if (m_gapBeforeLetter && text[0].isLetter())
                m_main.append(QStringLiteral(" "), false);
            m_gapBeforeLetter = false;
            m_lastLetter = text.back().isLetter();
        }
        target().append(capitals ? text.toUpper() : text, m_redDepth > 0);
    }

    void onStart(const MarkupReader& r)
    {
        const QString& name = r.name();
        if (name == u"note") {
            m_noteDepth = 1;
            m_notes << QString();
            return;
        }
        Open open{name, target().size(), {}, false, false, false, false};
        if (name == u"w") {
            open.tags = strongsOfLemma(r.attr(QStringLiteral("lemma")));
        } else if (name == u"transChange" && r.attr(QStringLiteral("type")) == u"added") {
            open.added = true;
            open.afterLetter = m_supDepth == 0 && m_lastLetter;
            // A subscription is printed text too: its supplied words keep their brackets.
            if (m_headingDepth > 0 && m_chapterEnded)
                open.headingAt = m_heading.size();
        } else if (name == u"q") {
            open.red = r.attr(QStringLiteral("who")) == u"Jesus";
            if (open.red)
                ++m_redDepth;
        } else if (name == u"title") {
            if (r.attr(QStringLiteral("canonical")) == u"true" && m_headingDepth == 0) {
                open.sup = true;
                ++m_supDepth;
            } else {
                open.heading = true;
                if (m_headingDepth++ == 0)
                    m_heading.clear();
            }
        }
        open.start = target().size();
        m_stack.push_back(open);
    }

    void onEnd(const QString& name)
    {
        // Close the innermost open element of that name; unmatched end tags are ignored.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            if (it->name != name)
                continue;
            Open open = *it;
            m_stack.erase(std::next(it).base());
            close(open);
            return;
        }
    }

    void close(const Open& open)
    {
        if (open.red)
            --m_redDepth;
        if (m_headingDepth > 0 && !open.heading) {
            if (open.headingAt >= 0)
                bracketHeadingSince(open.headingAt);
            return;
        }
        if (open.name == u"w") {
            target().tagSince(open.start, open.tags);
        } else if (open.added) {
            // A word that runs on into a supplied pronoun may be a verb taking it ("díjo[le]"),
            // so only a supplied stretch of other words is set apart from the word before.
            if (open.afterLetter) {
                const QString added = m_main.textSince(open.start);
                const QString word = m_main.wordBefore(open.start);
                // A capital inside a sentence is a name ("Josué[los] circuncidó"), which takes no pronoun.
                const bool name = !word.isEmpty() && word[0].isUpper() && !m_main.wordOpensSentence(open.start);
                if (!added.isEmpty() && added[0].isLetter() && (!isEnclitic(added) || takesNoEnclitic(word) || name))
                    m_main.insert(open.start, QStringLiteral(" "));
            }
            target().bracketSince(open.start);
            if (m_supDepth == 0)
                m_gapBeforeLetter = m_lastLetter;
        }
        if (open.sup)
            --m_supDepth;
        if (open.heading && --m_headingDepth == 0) {
            const QString heading = collapsed(m_heading);
            if (heading.isEmpty())
                return;
            // A title after the chapter's end is a letter's subscription ("Unto the Galatians
            // written from Rome."): text of the last verse, kept with its notes.
            if (m_chapterEnded)
                m_subscriptions << heading;
            else
                m_main.mark(QStringLiteral("section"), heading);
        }
    }

    // Brackets the heading's text from `from` on, white space at either end left outside.
    void bracketHeadingSince(qsizetype from)
    {
        qsizetype start = from;
        qsizetype end = m_heading.size();
        while (start < end && m_heading[start].isSpace())
            ++start;
        while (end > start && m_heading[end - 1].isSpace())
            --end;
        if (start == end)
            return;
        m_heading.insert(end, u']');
        m_heading.insert(start, u'[');
    }

    void onEmpty(const MarkupReader& r)
    {
        const QString& name = r.name();
        const QString type = r.attr(QStringLiteral("type"));
        if (m_headingDepth > 0 || m_supDepth > 0)
            return;
        if (name == u"chapter" && r.hasAttr(QStringLiteral("eID")))
            m_chapterEnded = true;
        if ((name == u"div" && type == u"x-p" && r.hasAttr(QStringLiteral("sID"))) ||
            (name == u"lb" && type == u"x-p") || (name == u"milestone" && type == u"x-p")) {
            m_main.mark(QStringLiteral("para"));
        } else if (name == u"l" && r.hasAttr(QStringLiteral("sID"))) {
            m_main.mark(QStringLiteral("poetry"));
        } else if (name == u"q") {
            // Milestone quotations: the start carries who, the end names its start.
            if (r.hasAttr(QStringLiteral("sID")) && r.attr(QStringLiteral("who")) == u"Jesus") {
                m_redMilestones << r.attr(QStringLiteral("sID"));
                ++m_redDepth;
            } else if (r.hasAttr(QStringLiteral("eID")) && m_redMilestones.removeOne(r.attr(QStringLiteral("eID")))) {
                --m_redDepth;
            }
        }
    }

    void inNote(const MarkupReader& r, MarkupReader::Kind kind)
    {
        if (kind == MarkupReader::Kind::Start && r.name() == u"note") {
            ++m_noteDepth;
        } else if (kind == MarkupReader::Kind::End && r.name() == u"note") {
            --m_noteDepth;
        } else if (kind == MarkupReader::Kind::Start && r.name() == u"reference" &&
                   r.attr(QStringLiteral("type")) == u"annotateRef") {
            m_inAnnotateRef = true;
        } else if (kind == MarkupReader::Kind::End && r.name() == u"reference") {
            m_inAnnotateRef = false;
        } else if (kind == MarkupReader::Kind::Text && !m_inAnnotateRef) {
            m_notes.last() += r.text();
        }
    }

    TaggedBuilder m_main;
    TaggedBuilder m_sup;
    std::vector<Open> m_stack;
    QStringList m_notes;
    QStringList m_redMilestones;
    QString m_heading;
    int m_noteDepth = 0;
    int m_redDepth = 0;
    int m_supDepth = 0;
    int m_headingDepth = 0;
    bool m_inAnnotateRef = false;
    bool m_chapterEnded = false;
    QStringList m_subscriptions;
    bool m_lastLetter = false;      // the last text of the verse ended in a letter
    bool m_gapBeforeLetter = false; // a supplied stretch closed on a letter
};

} // namespace

OsisVerse renderOsisVerse(const QString& raw)
{
    return OsisWalker().run(raw);
}

QStringList strongsOfLemma(const QString& lemma)
{
    QStringList ids;
    for (const QString& part : lemma.split(u' ', Qt::SkipEmptyParts)) {
        // Some modules repeat a number without its "strong:" prefix ("strong:H0398 H0398").
        const bool prefixed = part.startsWith(QStringLiteral("strong:"));
        if (!prefixed && part.contains(u':'))
            continue;
        const QStringView value = QStringView(part).mid(prefixed ? 7 : 0);
        if (value.isEmpty() || (value[0] != u'H' && value[0] != u'G'))
            continue;
        qsizetype end = 1;
        while (end < value.size() && value[end].isDigit() && value[end].unicode() < 128)
            ++end;
        bool ok = false;
        const int number = value.mid(1, end - 1).toInt(&ok);
        const QString id = value[0] + QString::number(number);
        if (ok && number > 0 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

} // namespace qf
