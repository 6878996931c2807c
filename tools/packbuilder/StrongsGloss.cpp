/*
 * Turns a dictionary entry's markup into one short English gloss. The markup is first flattened to
 * the text of its definition, with the places of its italic words kept as offsets into that text.
 * The text is then cut at the usage mark ":-" and split into clauses at semicolons. For Hebrew an
 * acceptable italic word wins; otherwise the first clause that is no derivation gives the gloss,
 * and failing that the first rendering after the mark.
 */
#include "StrongsGloss.h"

#include <QRegularExpression>

#include "BracketDepth.h"
#include "LexiconEntries.h"
#include "MarkupReader.h"

namespace qf {

namespace {

struct Meaning
{
    QString text;
    // The offsets hold only while `text` stays as it was gathered, so tidying is done on pieces
    // cut out of it.
    QList<std::pair<qsizetype, qsizetype>> italics; // start and end in `text`
};

// Walks the entry once and keeps the text inside <def> but outside <orig>. When `id` is given it
// also receives the letter and the entry's number; without a positive number it is left untouched.
Meaning meaningOf(const QString& raw, QString* id, QChar letter)
{
    Meaning m;
    int defDepth = 0;
    bool inOrig = false;
    qsizetype italicStart = -1;
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        const QString& name = r.name();
        if (kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) {
            if (name == u"entryFree" && id) {
                bool ok = false;
                const int n = r.attr(QStringLiteral("n")).trimmed().toInt(&ok);
                // Going through an integer drops leading zeros: n="00430" with 'H' becomes "H430".
                if (ok && n > 0)
                    *id = letter + QString::number(n);
            } else if (name == u"def" && kind == MarkupReader::Kind::Start) {
                ++defDepth;
            } else if (name == u"orig" && kind == MarkupReader::Kind::Start) {
                inOrig = true;
            } else if (name == u"hi" && kind == MarkupReader::Kind::Start && defDepth > 0 && !inOrig &&
                       r.attr(QStringLiteral("rend")) == u"italic") {
                italicStart = m.text.size();
            } else if (name == u"lb" && defDepth > 0 && !inOrig) {
                // A line break counts as a space, or the words on either side of it would run
                // together.
                m.text += u' ';
            }
        } else if (kind == MarkupReader::Kind::End) {
            // Held at zero, so a stray closing tag cannot push the depth negative and hide the
            // definitions after it.
            if (name == u"def")
                defDepth = std::max(0, defDepth - 1);
            else if (name == u"orig")
                inOrig = false;
            else if (name == u"hi" && italicStart >= 0) {
                m.italics.append({italicStart, m.text.size()});
                italicStart = -1;
            }
        } else if (kind == MarkupReader::Kind::Text && defDepth > 0 && !inOrig) {
            QString text = r.text();
            text.replace(u'\n', u' ');
            m.text += text;
        }
    }
    return m;
}

// Where each clause ends: at a ';' outside brackets, or at the end.
QList<std::pair<qsizetype, qsizetype>> clausesOf(const QString& text, qsizetype end)
{
    QList<std::pair<qsizetype, qsizetype>> clauses;
    BracketDepth depth;
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        // The semicolon belongs to neither side: "ab;cd" gives {0, 2} and {3, 5}. Text without a
        // semicolon gives one clause, and empty text gives one empty clause, so the list has at
        // least one member.
        if (!depth.step(text[i]) && text[i] == u';' && depth.depth() == 0) {
            clauses.append({start, i});
            start = i + 1;
        }
    }
    clauses.append({start, end});
    return clauses;
}

// The Hebrew dictionary opens with the derivation, naming its sources; the Greek one keeps it
// apart (in <orig>), so only its wording can tell.
bool isDerivation(const QString& clause, QChar letter)
{
    static const QRegularExpression ref(QStringLiteral("\\b[HG]\\d+\\b"));
    static const QRegularExpression lead(
        QStringLiteral(
            "^(a primitive|a primary|from|of |probably|apparently|perhaps|prolonged|plural|feminine|masculine|"
            "dual|the same|corresponding|contracted|a form|a variation|an orthographical|denominative|"
            "intensive|causative|\\(chaldee\\)|the second form|the first form|a root|akin|for |or |by "
            "reduplication|(an )?adverb|a particle|a prepositional|a prim)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inside(QStringLiteral("\\b(root|origin|derivation|dual of|plural of)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Trimmed first, because a clause after a semicolon usually starts with a space and the
    // patterns in `lead` match only at the very start.
    const QString c = clause.trimmed();
    if (lead.match(c).hasMatch())
        return true;
    // Ids and inner words such as "root" count against Hebrew clauses alone. "compare H120" is a
    // derivation under 'H' but may still be a meaning under 'G'.
    return letter == u'H' && (ref.match(c).hasMatch() || inside.match(c).hasMatch());
}

// An italic word of a derivation that only says where the word comes from ("from an unused root
// meaning to be firm") is no gloss.
bool namesTheSource(const QString& before)
{
    static const QRegularExpression source(QStringLiteral("\\b(meaning|sense of|root|from)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return source.match(before).hasMatch();
}

// Drops bracketed notes by keeping the characters that stand at depth zero and are not taken as
// brackets themselves.
QString withoutBrackets(const QString& text)
{
    QString out;
    BracketDepth depth;
    for (const QChar c : text) {
        if (!depth.step(c) && depth.depth() == 0)
            out += c;
    }
    return out;
}

// Strips braces and double quotes, folds white space, then cuts closing punctuation one character
// at a time: "{strength}; -" becomes "strength". Both sides of a comparison must pass through here
// to match.
QString tidy(QString text)
{
    text.remove(u'{');
    text.remove(u'}');
    text.remove(u'"');
    text = text.simplified();
    while (!text.isEmpty() && QStringLiteral(",.:;- ").contains(text.back()))
        text.chop(1);
    return text.trimmed();
}

// Takes one clause down to its first sense: "properly, to shine, glow" loses its qualifier, then
// everything from the comma on, and leaves "to shine".
QString firstSense(const QString& clause)
{
    static const QRegularExpression qualifier(
        QStringLiteral("^(properly|literally|figuratively|by implication|specifically|especially|usually|"
                       "generally|primarily|originally|hence|i\\.e\\.)[,:]?\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = tidy(withoutBrackets(clause));
    text.remove(qualifier);
    const qsizetype comma = text.indexOf(u',');
    // A comma at the very start is no cut, since cutting there would leave nothing.
    if (comma > 0)
        text.truncate(comma);
    return tidy(text);
}

// The first rendering the dictionary lists, for an entry whose meaning is all derivation.
QString firstRendering(const QString& text, qsizetype from)
{
    // Clears the signs that stand before a rendering, so " X abide, dwell" gives "abide". The
    // capital X is one of these signs.
    static const QRegularExpression mark(QStringLiteral("^[-:X+\\s]+"));
    QString rest = text.mid(from);
    rest.remove(mark);
    const qsizetype comma = rest.indexOf(u',');
    return tidy(withoutBrackets(comma >= 0 ? rest.left(comma) : rest));
}

// Tries the sources of a gloss from the most exact to the loosest and returns the first that
// yields text, or an empty string when none does.
QString glossOf(const QString& raw, QChar letter, QString* id)
{
    Meaning m = meaningOf(raw, id, letter);
    // Where the derivation runs on past the dictionary's marks, the marks cannot tell where the
    // meaning starts; the lexicon's reading of the entry does.
    if (const QString meaning = meaningPastTheMarks(raw, letter); !meaning.isEmpty())
        m = {meaning, {}};
    // Splits the definition from its renderings. In "to build:--build, make" the definition ends
    // at 8, and the renderings start after the first hyphen. Without the mark the whole text is
    // definition and there is no rendering to fall back on.
    static const QRegularExpression usage(QStringLiteral(":\\s*-"));
    const QRegularExpressionMatch cut = usage.match(m.text);
    const qsizetype end = cut.hasMatch() ? cut.capturedStart() : m.text.size();
    const QList<std::pair<qsizetype, qsizetype>> clauses = clausesOf(m.text, end);
    auto clauseText = [&](qsizetype i) { return m.text.mid(clauses[i].first, clauses[i].second - clauses[i].first); };

    if (letter == u'H') {
        // Italics run in text order, so the loop can stop at the first one past the definition.
        // After the lexicon's reading has replaced the text this list is empty, and the clauses
        // below decide.
        for (const auto& [start, stop] : m.italics) {
            if (start >= end)
                break;
            qsizetype c = 0;
            // Finds the clause that holds the italic word by passing over those that end before it
            // starts.
            while (c + 1 < clauses.size() && clauses[c].second < start)
                ++c;
            const QString before = m.text.mid(clauses[c].first, start - clauses[c].first);
            const QString word = tidy(m.text.mid(start, stop - start));
            const bool alone = tidy(withoutBrackets(clauseText(c))) == word;
            // Skips a word that makes up the whole first clause, and one that a derivation gives
            // as its source. In "a primitive root; to build" with "build" in italics, the word
            // sits in the second clause, which is no derivation, so "build" is the gloss.
            if (word.isEmpty() || (c == 0 && alone) || (isDerivation(clauseText(c), letter) && namesTheSource(before)))
                continue;
            return word;
        }
    }
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        const QString clause = clauseText(i);
        if (tidy(withoutBrackets(clause)).isEmpty() || isDerivation(clause, letter))
            continue;
        const QString sense = firstSense(clause);
        if (!sense.isEmpty())
            return sense;
    }
    return cut.hasMatch() ? firstRendering(m.text, cut.capturedEnd()) : QString();
}

} // namespace

QString strongsGloss(const QString& raw, QChar letter)
{
    return glossOf(raw, letter, nullptr);
}

QHash<QString, QString> strongsGlosses(const QList<QString>& entries, QChar letter)
{
    QHash<QString, QString> glosses;
    for (const QString& raw : entries) {
        QString id;
        const QString gloss = glossOf(raw, letter, &id);
        // The first entry with a given id wins, even when its gloss is empty; entries without an
        // id are left out.
        if (!id.isEmpty() && !glosses.contains(id))
            glosses.insert(id, gloss);
    }
    return glosses;
}

} // namespace qf
