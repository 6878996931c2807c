#include "LexiconEntries.h"

#include <QRegularExpression>

#include "Books.h"
#include "BracketDepth.h"
#include "MarkupReader.h"

namespace qf {

namespace {

QString tidy(QString text)
{
    text.remove(u'{');
    text.remove(u'}');
    return text.simplified();
}

// "H0175" as an id, or empty.
QString idOf(const QString& ref)
{
    static const QRegularExpression shown(QStringLiteral("^([HG])0*(\\d+)$"));
    const QRegularExpressionMatch m = shown.match(ref.trimmed());
    if (m.hasMatch())
        return m.captured(1) + m.captured(2);
    return {};
}

struct Place
{
    int book = 0;
    int chapter = 0;
    int verse = 0; // 0: the whole chapter
};

std::optional<Place> placeOf(QStringView ref)
{
    const QList<QStringView> parts = ref.split(u'.');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    Place place;
    place.book = bookOfOsis(parts[0]);
    bool ok = false;
    place.chapter = parts[1].toInt(&ok);
    if (place.book == 0 || !ok || place.chapter <= 0)
        return std::nullopt;
    if (parts.size() == 3) {
        place.verse = parts[2].toInt(&ok);
        if (!ok || place.verse <= 0)
            return std::nullopt;
    }
    return place;
}

void addRanges(QStringView ref, const VerseCounts& counts, QList<TopicRange>& out)
{
    const qsizetype dash = ref.indexOf(u'-');
    const std::optional<Place> from = placeOf(dash < 0 ? ref : ref.left(dash));
    std::optional<Place> to = dash < 0 ? from : placeOf(ref.mid(dash + 1));
    if (!from || !to || to->book != from->book || to->chapter < from->chapter)
        return;
    for (int chapter = from->chapter; chapter <= to->chapter; ++chapter) {
        const int last = counts.value(from->book * 1000 + chapter);
        if (last == 0)
            return;
        int vs = chapter == from->chapter && from->verse > 0 ? from->verse : 1;
        int ve = chapter == to->chapter && to->verse > 0 ? to->verse : last;
        // A range whose end lies before its start covers only its start.
        if (chapter == from->chapter && chapter == to->chapter && from->verse > 0 && to->verse > 0 && ve < vs)
            ve = vs;
        ve = std::min(ve, last);
        if (vs > last)
            continue;
        const TopicRange range{from->book, chapter, vs, ve};
        if (!out.contains(range))
            out << range;
    }
}

} // namespace

namespace {

// Every bracket the text opens it also closes.
bool bracketsClosed(const QString& text)
{
    BracketDepth depth;
    for (const QChar c : text)
        depth.step(c);
    return depth.depth() == 0;
}

// `text` closes the brackets `before` leaves open.
bool closesWhatIsOpen(const QString& before, const QString& text)
{
    BracketDepth depth;
    for (const QChar c : before)
        depth.step(c);
    if (depth.depth() == 0)
        return false;
    for (const QChar c : text) {
        if (depth.step(c) && depth.depth() == 0)
            return true;
    }
    return false;
}

// Where the King James renderings start in `text`, or its end.
qsizetype meaningEnd(const QString& text)
{
    static const QRegularExpression usage(QStringLiteral(":\\s*-"));
    const QRegularExpressionMatch m = usage.match(text);
    return m.hasMatch() ? m.capturedStart() : text.size();
}

// Where the first clause of `text` ends, read on from `before`: the first ';' outside brackets
// ahead of the King James renderings, or -1.
qsizetype clauseEnd(const QString& before, const QString& text)
{
    const qsizetype end = meaningEnd(text);
    BracketDepth depth;
    for (const QChar c : before)
        depth.step(c);
    for (qsizetype i = 0; i < end; ++i) {
        if (!depth.step(text[i]) && text[i] == u';' && depth.depth() == 0)
            return i;
    }
    return -1;
}

// The first clause of `text` closes a bracket it never opened: it goes on from before.
bool firstClauseClosesNothing(const QString& text)
{
    const qsizetype end = clauseEnd(QString(), text);
    BracketDepth depth;
    for (qsizetype i = 0; i < (end < 0 ? meaningEnd(text) : end); ++i) {
        if (!depth.step(text[i]) && (text[i] == u')' || text[i] == u']'))
            return true;
    }
    return false;
}

// Words the dictionary sets between its marks, with the spaces its markup leaves before a
// comma or after an opening bracket taken out.
QString joined(QString text)
{
    static const QRegularExpression beforeMark(QStringLiteral("\\s+([,;:)])"));
    static const QRegularExpression afterBracket(QStringLiteral("\\(\\s+"));
    text.replace(beforeMark, QStringLiteral("\\1"));
    text.replace(afterBracket, QStringLiteral("("));
    return text;
}

// The words of an entry, as its marks place them.
struct EntryText
{
    QString derivation;  // in <orig> inside <def>
    QString definition;  // the rest of <def>, with the words between two <def> marks
    QString beforeBreak; // the definition up to its first line break
    bool sawBreak = false;
    // Words before the first <def>, after the headword's own forms: some Greek entries open
    // there, leaving their <def> to start in mid-sentence.
    QString opening;
    // The opening as a derivation the entry does not mark: without a first line that only gives
    // other forms of the headword ("or ἐξώθω exṓthō"), and empty when it only lists forms
    // ("including the comparative …", "genitive case τριχός trichós, etc.;").
    QString unmarkedDerivation;
    // The opening names another word, as a derivation does, and not only other forms of the
    // headword ("or ἐξ ex", "including the feminine …").
    bool openingNamesAWord = false;
    // The derivation was read on past the marks: from words outside them, or to its second
    // source.
    bool pastTheMarks = false;
};

// The text of `raw` after its headword forms, which go to `entry`.
EntryText readEntryText(const QString& raw, QChar letter, LexiconEntry& entry)
{
    EntryText out;
    QString* into = nullptr;
    bool skip = false;      // a form's writing in Latin letters, or a later form's pronunciation
    bool afterForm = false; // a line break right after a pronunciation only ends that form's line
    QString between;        // words after a </def>, kept when more of the entry follows
    qsizetype betweenBreak = -1;
    bool sawDef = false;
    QString refText;
    bool inRef = false;
    int defDepth = 0;
    bool inOrig = false;
    qsizetype openingFirstLine = -1; // where the opening's first line of words ends
    static const QRegularExpression word(QStringLiteral("\\w"));
    auto takeBetween = [&] {
        const qsizetype cut = betweenBreak < 0 ? between.size() : betweenBreak;
        const QString head = joined(between.left(cut));
        if (between.contains(word))
            out.pastTheMarks = true;
        if (betweenBreak >= 0 && !out.sawBreak) {
            out.sawBreak = true;
            out.beforeBreak = out.definition + head;
        }
        out.definition += head + joined(between.mid(cut));
        between.clear();
        betweenBreak = -1;
    };
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        const QString& name = r.name();
        if (kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) {
            if (name == u"entryFree") {
                const QString number = r.attr(QStringLiteral("n")).trimmed();
                bool ok = false;
                const int n = number.toInt(&ok);
                if (!ok || n <= 0)
                    return out;
                entry.id = letter + QString::number(n);
            } else if (name == u"orth" && kind == MarkupReader::Kind::Start) {
                const QString type = r.attr(QStringLiteral("type"));
                // Later forms (a variant, the word it derives from) keep neither field.
                into = type == u"trans" && entry.translit.isEmpty() ? &entry.translit
                       : type.isEmpty() && entry.lemma.isEmpty()    ? &entry.lemma
                                                                    : nullptr;
                skip = type == u"writing";
                afterForm = false;
            } else if (name == u"pron" && kind == MarkupReader::Kind::Start) {
                into = entry.pron.isEmpty() ? &entry.pron : nullptr;
                skip = !into;
            } else if (name == u"def" && kind == MarkupReader::Kind::Start) {
                ++defDepth;
                sawDef = true;
                afterForm = false;
                takeBetween();
            } else if (name == u"orig" && kind == MarkupReader::Kind::Start) {
                inOrig = true;
            } else if (name == u"ref" && kind == MarkupReader::Kind::Start) {
                inRef = true;
                refText.clear();
            } else if (name == u"lb" && defDepth > 0) {
                if (!out.sawBreak && !inOrig) {
                    out.sawBreak = true;
                    out.beforeBreak = out.definition;
                }
                (inOrig ? out.derivation : out.definition) += u' ';
            } else if (name == u"lb") {
                if (!sawDef && afterForm && openingFirstLine < 0 && out.opening.contains(word))
                    openingFirstLine = out.opening.size();
                if (sawDef && !afterForm && betweenBreak < 0)
                    betweenBreak = between.size();
                (sawDef ? between : out.opening) += u' ';
            }
        } else if (kind == MarkupReader::Kind::End) {
            if (name == u"orth" || name == u"pron") {
                into = nullptr;
                skip = false;
                afterForm = name == u"pron";
            } else if (name == u"def")
                defDepth = std::max(0, defDepth - 1);
            else if (name == u"orig")
                inOrig = false;
            else if (name == u"ref") {
                inRef = false;
                const QString id = idOf(refText);
                if (!id.isEmpty() && !entry.related.contains(id))
                    entry.related << id;
            }
        } else if (kind == MarkupReader::Kind::Text) {
            const QString& text = r.text();
            if (inRef)
                refText += text;
            if (into)
                *into += text;
            else if (skip)
                continue;
            else if (defDepth > 0)
                (inOrig ? out.derivation : out.definition) += text;
            else {
                (sawDef ? between : out.opening) += text;
                if (!text.trimmed().isEmpty())
                    afterForm = false;
            }
        }
    }
    // Words after the last </def> still belong to it (the end of the renderings, say).
    if (between.contains(word))
        takeBetween();
    static const QRegularExpression leadingMarks(QStringLiteral("^[\\s,;:]+"));
    static const QRegularExpression otherForms(QStringLiteral("^(or|also)\\s"));
    static const QRegularExpression listsForms(QStringLiteral("^(\\(?including|genitive case(?! of))\\s"));
    static const QRegularExpression givesForms(QStringLiteral("^\\(?(or|and|also|including)\\s"));
    static const QRegularExpression greek(QStringLiteral("\\p{Greek}"));
    const auto tidied = [](const QString& text) { return tidy(joined(text)).remove(leadingMarks); };
    out.unmarkedDerivation =
        openingFirstLine >= 0 && otherForms.match(tidied(out.opening.left(openingFirstLine))).hasMatch()
            ? tidied(out.opening.mid(openingFirstLine))
            : tidied(out.opening);
    if (listsForms.match(out.unmarkedDerivation).hasMatch())
        out.unmarkedDerivation.clear();
    out.opening = tidied(out.opening);
    // Words without one are no derivation (a pronunciation set outside its mark).
    out.openingNamesAWord = out.opening.contains(greek) && !givesForms.match(out.opening).hasMatch();
    return out;
}

// An opening before the <def> mark that leaves a bracket open or ends without ';' runs on
// into the definition: the derivation reads on to the end of that clause.
void joinOpening(EntryText& t)
{
    const qsizetype end = clauseEnd(t.opening, t.definition);
    if (end >= 0) {
        t.derivation = t.opening + u' ' + t.definition.left(end + 1);
        t.definition = t.definition.mid(end + 1);
        t.pastTheMarks = true;
    } else if (t.sawBreak && tidy(t.beforeBreak).endsWith(u';')) {
        // The clause never closes its bracket: the definition's first line still ends it.
        t.derivation = t.opening + u' ' + t.beforeBreak;
        t.definition = t.definition.mid(t.beforeBreak.size());
        t.pastTheMarks = true;
    } else {
        t.definition = t.opening + u' ' + t.definition;
    }
}

// A derivation mark that closes before the derivation's second source ("from G1; and G1160;
// costless"): that clause is the derivation's end, not the meaning's start.
void takeSecondSource(EntryText& t)
{
    static const QRegularExpression joins(QStringLiteral("^\\s*(and|or)\\s"));
    static const QRegularExpression ref(QStringLiteral("\\b[HG]\\d+\\b"));
    if (t.derivation.trimmed().isEmpty() || !joins.match(t.definition).hasMatch())
        return;
    const qsizetype end = clauseEnd(QString(), t.definition);
    if (end < 0 || !ref.match(t.definition.left(end)).hasMatch())
        return;
    t.derivation += u' ' + t.definition.left(end + 1);
    t.definition = t.definition.mid(end + 1);
    t.pastTheMarks = true;
}

// A Greek definition that opens with a clause worded as the dictionary words a derivation ("a
// primary word;", "of uncertain derivation;", "probably akin to …;") carries on a derivation no
// mark gives: that clause is the derivation's end.
void takeUnmarkedDerivation(EntryText& t)
{
    static const QRegularExpression worded(
        QStringLiteral("^\\s*((apparently|probably|perhaps)\\s+)?(akin to|a primary|of uncertain|of \\w+ origin|"
                       "middle voice of|genitive case (of|from)|strengthened for|an? (\\w+ ){1,3}form of)\\s"));
    if (!worded.match(t.definition).hasMatch())
        return;
    const qsizetype end = clauseEnd(QString(), t.definition);
    // A meaning that closes a bracket it never opened still belongs to this clause.
    if (end < 0 || firstClauseClosesNothing(t.definition.mid(end + 1)))
        return;
    t.derivation += u' ' + t.definition.left(end + 1);
    t.definition = t.definition.mid(end + 1);
    t.pastTheMarks = true;
}

// The entry, and whether its derivation was read on past the dictionary's marks.
std::optional<LexiconEntry> readStrongsEntry(const QString& raw, QChar letter, bool& pastTheMarks)
{
    LexiconEntry entry;
    EntryText t = readEntryText(raw, letter, entry);
    if (entry.id.isEmpty())
        return std::nullopt;
    const QString markedDerivation = tidy(t.derivation);
    if (t.derivation.trimmed().isEmpty() && !t.opening.isEmpty() &&
        (!bracketsClosed(t.opening) || !t.opening.endsWith(u';') || firstClauseClosesNothing(t.definition))) {
        joinOpening(t);
    } else {
        const bool marked = !t.derivation.trimmed().isEmpty();
        // The Hebrew dictionary writes the derivation as the definition's first line, ending in
        // ";"; a break anywhere else is only a line break.
        if (!marked && t.sawBreak && tidy(t.beforeBreak).endsWith(u';')) {
            t.derivation = t.beforeBreak;
            t.definition = t.definition.mid(t.beforeBreak.size());
        }
        // A whole clause before the <def> mark is the derivation the entry does not mark.
        if (!marked && t.derivation.trimmed().isEmpty())
            t.derivation = t.unmarkedDerivation;
        // A derivation that leaves a bracket open runs on into the meaning: it is the meaning's
        // start (a line that breaks inside brackets, or a Greek entry whose derivation mark ends
        // too soon). A marked derivation whose bracket nothing closes is the dictionary's slip.
        if (!bracketsClosed(t.derivation) && (!marked || closesWhatIsOpen(t.derivation, t.definition))) {
            t.definition = t.derivation + u' ' + t.definition;
            t.derivation.clear();
        }
        if (letter == u'G' && (!marked || t.derivation.trimmed().isEmpty()))
            takeUnmarkedDerivation(t);
        // An opening before a marked derivation that names another word is the derivation's
        // start ("a prolonged form of the primary ὄπτομαι óptomai;"); the line break ends its clause.
        if (marked && !t.derivation.trimmed().isEmpty() && t.openingNamesAWord) {
            t.derivation =
                t.opening + (t.opening.endsWith(u';') ? QStringLiteral(" ") : QStringLiteral("; ")) + t.derivation;
            t.pastTheMarks = true;
        }
        takeSecondSource(t);
    }
    QString definition = tidy(t.definition);
    static const QRegularExpression usage(QStringLiteral(":\\s*-{1,2}\\s*"));
    const QRegularExpressionMatch m = usage.match(definition);
    if (m.hasMatch()) {
        entry.kjvUsage = tidy(definition.mid(m.capturedEnd()));
        definition = tidy(definition.left(m.capturedStart()));
    }
    entry.definition = definition;
    entry.derivation = tidy(t.derivation);
    entry.lemma = tidy(entry.lemma);
    entry.translit = tidy(entry.translit);
    entry.pron = tidy(entry.pron);
    pastTheMarks = t.pastTheMarks && !entry.derivation.isEmpty() && entry.derivation != markedDerivation;
    return entry;
}

} // namespace

std::optional<LexiconEntry> parseStrongsEntry(const QString& raw, QChar letter)
{
    bool pastTheMarks = false;
    return readStrongsEntry(raw, letter, pastTheMarks);
}

QString meaningPastTheMarks(const QString& raw, QChar letter)
{
    bool pastTheMarks = false;
    const std::optional<LexiconEntry> entry = readStrongsEntry(raw, letter, pastTheMarks);
    if (!entry || !pastTheMarks)
        return {};
    return entry->kjvUsage.isEmpty() ? entry->definition : entry->definition + QStringLiteral(":--") + entry->kjvUsage;
}

QList<TopicRange> topicRanges(const QString& raw, const VerseCounts& counts)
{
    QList<TopicRange> out;
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        if ((kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) && r.name() == u"ref" &&
            r.hasAttr(QStringLiteral("osisRef"))) {
            const QString refs = r.attr(QStringLiteral("osisRef"));
            for (const QStringView ref : QStringView(refs).split(u' ', Qt::SkipEmptyParts))
                addRanges(ref, counts, out);
        }
    }
    return out;
}

QString topicName(const QString& raw)
{
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        if ((kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) && r.name() == u"entryFree")
            return r.attr(QStringLiteral("n")).simplified();
    }
    return {};
}

} // namespace qf
