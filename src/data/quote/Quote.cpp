/*
 * Turns chosen units of one or more editions into quoted text, plain or HTML, with their
 * reference. Both forms share bodyOf(), which splits an edition into unbroken runs, formats the
 * words of each unit, and carries the depth of open quotation marks from unit to unit so that
 * every run opens and closes its own marks. They differ in the word formatter and the escaping
 * passed in. quote() and quoteHtml() first drop editions without units, then arrange bodies and
 * references by the options.
 */
#include "data/quote/Quote.h"

#include <algorithm>

#include <QRegularExpression>

#include "data/quote/QuoteMarks.h"
#include "data/records/TaggedText.h"

namespace qf {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
// U+2068 takes its direction from the first strong character inside it; U+2069 ends it.
const QString kIsolateOpen = QStringLiteral("\u2068");
const QString kIsolateClose = QStringLiteral("\u2069");
// htmlRuns() joins neighbouring red words by searching for this exact text, so htmlWord() and
// htmlRuns() must use the same constant.
const QString kRedOpen = QStringLiteral("<span style='color:#b71c1c'>");
const QString kRedClose = QStringLiteral("</span>");

QString identity(const QString& text)
{
    return text;
}

QString defaultWord(const Word&, const QString& before, const QString& core, const QString& after)
{
    return before + core + after;
}

QString htmlEscape(const QString& text)
{
    QString out = text;
    // The ampersand goes first; later it would escape the ones that the other two replacements
    // bring in.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// Italics cover only the core, while red covers the surrounding punctuation too, so the italic tag
// always lies inside the red one. htmlRuns() relies on this nesting.
QString htmlWord(const Word& word, const QString& before, const QString& core, const QString& after)
{
    QString inner = htmlEscape(core);
    if (word.supplied)
        inner = QStringLiteral("<i>") + inner + QStringLiteral("</i>");
    QString whole = htmlEscape(before) + inner + htmlEscape(after);
    if (word.red)
        whole = kRedOpen + whole + kRedClose;
    return whole;
}

// The mark of a level for the run's opening and closing: entry level - 1, or level when quoted.
QuoteMarkPair runMark(const QString& lang, int level, bool quoted)
{
    // When quoted, level 1 asks markAt() for 2, because bodyOf() puts the level 1 pair around the
    // whole text.
    return markAt(lang, quoted ? level + 1 : level);
}

QStringList formattedWords(const QuoteLang& lang, const Unit& unit, const QuoteOptions& options,
                           const QuoteWordFormatter& word)
{
    // Calling an empty std::function throws, so a missing callback is replaced by one that returns
    // its input.
    const auto forms = lang.forms ? lang.forms : std::function<QString(const QString&)>(identity);
    const QList<Word> words = lang.parsedWords(unit);
    const bool addBrackets = options.brackets && !lang.printedBrackets;
    QStringList out;
    out.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        QString core = forms(w.core());
        if (addBrackets && w.supplied) {
            // Neighbouring supplied words share one pair: if words 3 and 4 are supplied, 3 gets
            // the opening bracket and 4 the closing one. Only words of this unit are compared, so
            // brackets never stay open across units.
            if (i == 0 || !words[i - 1].supplied)
                core.prepend(QLatin1Char('['));
            if (i == words.size() - 1 || !words[i + 1].supplied)
                core.append(QLatin1Char(']'));
        }
        out.append(word(w, forms(w.before), core, forms(w.after)));
    }
    return out;
}

// Builds the text without its reference. escapeText is applied only to the unit's sup text; the
// word formatter must do its own escaping.
QString bodyOf(const QuoteLang& lang, const QuoteOptions& options, const QuoteWordFormatter& wordIn,
               QString (*escapeText)(const QString&))
{
    if (lang.units.isEmpty())
        return {};
    const QuoteWordFormatter word = wordIn ? wordIn : QuoteWordFormatter(defaultWord);
    const QList<QList<Unit>> runs = lang.runs();
    // A verse that several units hold is one verse: numbered once, and not at all alone.
    const bool oneVerse = std::all_of(lang.units.begin(), lang.units.end(),
                                      [&lang](const Unit& unit) { return unit.ref == lang.units.first().ref; });
    // With more than one run the numbers appear even when the switch is off.
    const bool showNumbers = (options.numbers && !oneVerse) || runs.size() > 1;
    const qsizetype lastIndex = lang.units.size() - 1;

    QString text;
    // Counts units across all runs, while u restarts in each. The cuts by firstWord and lastWord
    // belong to the first and last unit of the whole quote, so they test k.
    qsizetype k = 0;
    const Unit* previous = nullptr;
    for (const QList<Unit>& run : runs) {
        // Levels already open before the run's first unit; the run has to open them itself.
        int depth = lang.depthBefore ? lang.depthBefore(run.first()) : 0;
        QString lead;
        QString trail;
        int openingDepth = 0;
        QString runText;
        for (qsizetype u = 0; u < run.size(); ++u, ++k) {
            const Unit& unit = run[u];
            const QStringList words = formattedWords(lang, unit, options, word);
            const int m = int(words.size());
            int g = 0;
            // Words g up to but not including h are kept. With 10 words, firstWord 2 and lastWord
            // 5 give g = 2 and h = 6. The clamps hold 0 <= g <= h <= m even for indexes outside
            // the unit.
            if (k == 0 && lang.firstWord)
                g = std::clamp(*lang.firstWord, 0, m);
            int h = m;
            if (k == lastIndex && lang.lastWord)
                h = std::clamp(*lang.lastWord + 1, g, m);
            if (g > 0) {
                // The words cut off may open or close quotations, so they still count towards the
                // depth at the first kept word.
                depth = depthAfter(words.mid(0, g), lang.lang, depth);
                lead = kEllipsis;
            }
            // Taken after the cut, so the marks opened match the first word shown.
            if (u == 0)
                openingDepth = depth;
            const Relevelled quoted = relevel(words.mid(g, h - g), lang.lang, depth, lang.wordJoin, options.quoted);
            depth = quoted.depth;

            QString prefix;
            // The sup text stands on its own line before the unit and is left out when the unit's
            // beginning is cut off.
            if (unit.sup && !unit.sup->isEmpty() && g == 0) {
                if (k > 0)
                    prefix += QLatin1Char('\n');
                prefix += escapeText(plainJoined(*unit.sup, lang.wordJoin)) + QLatin1Char('\n');
            } else if (k > 0) {
                prefix += lang.wordJoin;
            }
            // skipFirst affects only the first unit of the quote. A unit with the same reference
            // as the one before it gets no second number.
            if (showNumbers && !(k == 0 && options.skipFirst) && !(previous && previous->ref == unit.ref)) {
                // A change of chapter is shown in the number: after 3:36 the next verse is marked
                // "4:1", then plain "2".
                if (previous && previous->ref.chapter != unit.ref.chapter)
                    prefix += QStringLiteral("%1:%2 ").arg(unit.ref.chapter).arg(unit.ref.verse);
                else
                    prefix += QStringLiteral("%1 ").arg(unit.ref.verse);
            }
            if (h < m)
                trail = kEllipsis;

            // The opening marks go after the verse number and before the ellipsis, which keeps the
            // number outside the quotation.
            if (u == 0) {
                runText += prefix;
                for (int level = 1; level <= openingDepth; ++level)
                    runText += runMark(lang.lang, level, options.quoted).open;
                runText += lead + quoted.text;
            } else {
                runText += prefix + quoted.text;
            }
            previous = &unit;
        }
        runText += trail;
        // Closes from the innermost level outwards, so the pairs nest properly.
        for (int level = depth; level >= 1; --level)
            runText += runMark(lang.lang, level, options.quoted).close;
        text += runText;
    }
    if (options.quoted) {
        const QuoteMarkPair first = markAt(lang.lang, 1);
        return first.open + text + first.close;
    }
    return text;
}

QString wrapLines(const QString& text, bool mixed)
{
    if (!mixed)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    // Each line gets its own isolate because an isolate does not reach past a line break.
    for (QString& line : lines)
        line = kIsolateOpen + line + kIsolateClose;
    return lines.join(QLatin1Char('\n'));
}

QList<QuoteLang> withUnits(const QList<QuoteLang>& langs)
{
    QList<QuoteLang> kept;
    for (const QuoteLang& lang : langs) {
        if (!lang.units.isEmpty())
            kept.append(lang);
    }
    return kept;
}

bool mixesDirections(const QList<QuoteLang>& langs)
{
    const bool anyRtl = std::any_of(langs.begin(), langs.end(), [](const QuoteLang& l) { return l.rtl; });
    const bool anyLtr = std::any_of(langs.begin(), langs.end(), [](const QuoteLang& l) { return !l.rtl; });
    return anyRtl && anyLtr;
}

// Needs at least one edition, each with units. The reference comes from the first; the versions of
// all follow in brackets.
QString sharedRefLine(const QList<QuoteLang>& kept)
{
    QStringList versions;
    for (const QuoteLang& lang : kept)
        versions << lang.version;
    return quoteRef(kept.first()) + QStringLiteral(" (") + versions.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Expects a body that is already escaped, since the line break tags added here must stay tags.
QString bodyParagraph(const QuoteLang& lang, const QString& body)
{
    QString inner = body;
    inner.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p dir='") + (lang.rtl ? QStringLiteral("rtl") : QStringLiteral("ltr")) +
           QStringLiteral("'>") + htmlRuns(inner) + QStringLiteral("</p>");
}

QString refParagraph(const QString& ref)
{
    return QStringLiteral("<p style='color:#555'>") + htmlEscape(ref) + QStringLiteral("</p>");
}

} // namespace

QList<Word> QuoteLang::parsedWords(const Unit& unit) const
{
    // Without redLetters the unit's red data is withheld from the parser.
    return parseTagged(unit.text, printedBrackets, redLetters ? unit.red : std::nullopt);
}

QStringList QuoteLang::wordsOf(const Unit& unit) const
{
    QStringList out;
    for (const Word& word : parsedWords(unit))
        out << (forms ? forms(word.text) : word.text);
    return out;
}

// A new run starts at a gap in seq or a change of book: seq 5, 6, 9 gives the runs 5-6 and 9.
QList<QList<Unit>> QuoteLang::runs() const
{
    QList<QList<Unit>> out;
    for (const Unit& unit : units) {
        if (!out.isEmpty()) {
            const Unit& last = out.last().last();
            if (unit.seq == last.seq + 1 && unit.ref.book == last.ref.book) {
                out.last().append(unit);
                continue;
            }
        }
        out.append({unit});
    }
    return out;
}

// Tells whether the reference gets a "b". A single unit cut at both ends gets neither letter, as
// the middle of a verse is neither its first nor its second part.
bool QuoteLang::startsInside() const
{
    if (units.isEmpty())
        return false;
    const bool starts = firstWord && *firstWord >= 1;
    const bool ends = lastWord && *lastWord < int(parsedWords(units.last()).size()) - 1;
    return starts && !(units.size() == 1 && ends);
}

bool QuoteLang::endsInside() const
{
    if (units.isEmpty())
        return false;
    const bool starts = firstWord && *firstWord >= 1;
    // lastWord is inclusive, so in a unit of 10 words the value 9 is no cut and 8 is.
    const bool ends = lastWord && *lastWord < int(parsedWords(units.last()).size()) - 1;
    return ends && !(units.size() == 1 && starts);
}

// Joins the runs into one reference, naming book and chapter only when they change. Runs 3:16 to
// 3:18, 3:20 and 4:1 of one book give "3:16-18, 20; 4:1" after the book name.
QString quoteRef(const QuoteLang& lang)
{
    if (lang.units.isEmpty())
        return {};
    QString out;
    std::optional<int> book;
    std::optional<int> chapter;
    const QList<QList<Unit>> runs = lang.runs();
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Ref first = runs[r].first().ref;
        const Ref last = runs[r].last().ref;
        if (r > 0)
            out += (book == first.book && chapter == first.chapter) ? QStringLiteral(", ") : QStringLiteral("; ");
        if (book != first.book) {
            out += (lang.bookName ? lang.bookName(first.book) : QStringLiteral("?")) + QLatin1Char(' ');
            // Forces the chapter to be written after a new book name, even if its number is the
            // same as before.
            chapter.reset();
        }
        if (chapter != first.chapter)
            out += QString::number(first.chapter) + QLatin1Char(':');
        out += QString::number(first.verse);
        if (r == 0 && lang.startsInside())
            out += QLatin1Char('b');
        // Several units of one verse make no range.
        if (runs[r].size() > 1 && last != first) {
            out += QLatin1Char('-');
            if (last.chapter != first.chapter)
                out += QString::number(last.chapter) + QLatin1Char(':');
            out += QString::number(last.verse);
        }
        // The next run is compared with where this one ended, which may be a later chapter than
        // its start.
        book = last.book;
        chapter = last.chapter;
    }
    if (lang.endsInside())
        out += QLatin1Char('a');
    return out;
}

QString quoteRefLine(const QuoteLang& lang)
{
    return quoteRef(lang) + QStringLiteral(" (") + lang.version + QLatin1Char(')');
}

QString quoteBody(const QuoteLang& lang, const QuoteOptions& options, const QuoteWordFormatter& word)
{
    return bodyOf(lang, options, word, identity);
}

QString quoteOne(const QuoteLang& lang, const QuoteOptions& options)
{
    const QString body = quoteBody(lang, options);
    // Without a body the reference is not given alone.
    if (body.isEmpty())
        return {};
    const QString ref = quoteRefLine(lang);
    return options.refFirst ? ref + QLatin1Char('\n') + body : body + QLatin1Char('\n') + ref;
}

QString quote(const QList<QuoteLang>& langs, const QuoteOptions& options)
{
    const QList<QuoteLang> kept = withUnits(langs);
    if (kept.isEmpty())
        return {};
    if (kept.size() == 1)
        return quoteOne(kept.first(), options);
    // Isolates are needed only when right-to-left and left-to-right editions meet; a single
    // edition has already returned without them.
    const bool mixed = mixesDirections(kept);
    QStringList parts;
    if (options.together) {
        for (const QuoteLang& lang : kept)
            parts << wrapLines(quoteBody(lang, options), mixed);
        const QString ref = wrapLines(sharedRefLine(kept), mixed);
        if (options.refFirst)
            parts.prepend(ref);
        else
            parts.append(ref);
        return parts.join(QLatin1Char('\n'));
    }
    // Each edition keeps its own reference here, with a blank line between editions.
    for (const QuoteLang& lang : kept)
        parts << wrapLines(quoteOne(lang, options), mixed);
    return parts.join(QStringLiteral("\n\n"));
}

QString quoteHtml(const QList<QuoteLang>& langs, const QuoteOptions& options)
{
    const QList<QuoteLang> kept = withUnits(langs);
    if (kept.isEmpty())
        return {};
    QString out;
    // A single edition takes the loop below even when together is on.
    if (kept.size() > 1 && options.together) {
        QString bodies;
        for (const QuoteLang& lang : kept)
            bodies += bodyParagraph(lang, bodyOf(lang, options, htmlWord, htmlEscape));
        const QString ref = refParagraph(sharedRefLine(kept));
        return options.refFirst ? ref + bodies : bodies + ref;
    }
    for (const QuoteLang& lang : kept) {
        const QString body = bodyOf(lang, options, htmlWord, htmlEscape);
        if (body.isEmpty())
            continue;
        const QString paragraph = bodyParagraph(lang, body);
        const QString ref = refParagraph(quoteRefLine(lang));
        out += options.refFirst ? ref + paragraph : paragraph + ref;
    }
    return out;
}

QString htmlRuns(const QString& html)
{
    static const QRegularExpression blanksBeforeTag(QStringLiteral("((?:</(?:i|span)>)+)( +)(?=<)"));
    QString out = html;
    // Red spans are merged before italics: the italic tags lie inside them, so two italic words
    // become neighbours only once the red tags between them are gone.
    out.replace(kRedClose + QLatin1Char(' ') + kRedOpen, QStringLiteral(" "));
    out.replace(kRedClose + kRedOpen, QString());
    out.replace(QStringLiteral("</i> <i>"), QStringLiteral(" "));
    out.replace(QStringLiteral("</i><i>"), QString());
    // Moves blanks that stand between closing tags and another tag to inside the closed element.
    // It runs last because the merges above look for the blank in its first place.
    out.replace(blanksBeforeTag, QStringLiteral("\\2\\1"));
    return out;
}

} // namespace qf
