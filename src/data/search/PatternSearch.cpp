/*
 * Runs a regular expression over an in-memory list of plain verse texts, once the engine has
 * accepted the pattern and a scan of its characters has found no shape that may backtrack without
 * end. Matching verses are counted and remembered by pointer; the full units are fetched from the
 * edition afterwards, for the listed verses alone. The text list is filled once, on demand or from
 * a list read elsewhere, and is not replaced after that.
 */
#include "data/search/PatternSearch.h"

#include <chrono>

#include <QRegularExpression>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"

namespace qf {

namespace {

// The defaults stand for no quantifier: nothing to skip, and an item that must occur once.
// `repeats` means the item may occur more than once, so "?" and "{1}" leave it false.
struct Quantifier
{
    qsizetype length = 0;
    int minimum = 1;
    bool repeats = false;
};

// "{2,5}" gives length 5, minimum 2 and repeats true; "{0,1}" does not repeat. A brace that does
// not fit the form is an ordinary character and gives the defaults.
Quantifier quantifierAt(const QString& pattern, qsizetype k)
{
    Quantifier q;
    if (k >= pattern.size())
        return q;
    const QChar c = pattern[k];
    if (c == QLatin1Char('*')) {
        q = {1, 0, true};
    } else if (c == QLatin1Char('+')) {
        q = {1, 1, true};
    } else if (c == QLatin1Char('?')) {
        q = {1, 0, false};
    } else if (c == QLatin1Char('{')) {
        static const QRegularExpression braces(QStringLiteral("^\\{(\\d*)(,(\\d*))?\\}"));
        const QRegularExpressionMatch match = braces.match(pattern.mid(k));
        if (!match.hasMatch())
            return q;
        q.length = match.capturedLength(0);
        q.minimum = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
        if (match.capturedStart(2) < 0)
            q.repeats = q.minimum > 1;
        else if (match.captured(3).isEmpty())
            q.repeats = true;
        else
            q.repeats = match.captured(3).toInt() > 1;
    } else {
        return q;
    }
    // A "?" behind a quantifier makes it lazy and belongs to it. Left unread, it would pass for an
    // item of its own and clear the dot run in patternMayRunAway.
    if (q.length > 0 && k + q.length < pattern.size() && pattern[k + q.length] == QLatin1Char('?'))
        q.length += 1;
    return q;
}

// The length of a character class opening at `k`, up to and including its closing "]".
qsizetype classLength(const QString& pattern, qsizetype k)
{
    const qsizetype n = pattern.size();
    qsizetype j = k + 1;
    if (j < n && pattern[j] == QLatin1Char('^'))
        ++j;
    // A "]" right after "[" or "[^" is a member of the class, so "[]a]" has length 4.
    if (j < n && pattern[j] == QLatin1Char(']'))
        ++j;
    while (j < n) {
        if (pattern[j] == QLatin1Char('\\'))
            j += 2;
        else if (pattern[j] == QLatin1Char(']'))
            return j - k + 1;
        else
            ++j;
    }
    return n - k;
}

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Walks the pattern item by item with a stack of flags, one per open group, telling whether the
// group holds a repeat, and with `dotRun`, set while an earlier repeated dot still counts. In
// "((a+)b)*" the inner flag passes to the outer group, whose "*" then gives true. ".*a.*" gives
// false because the "a" clears the run; ".*a?.*" gives true.
bool patternMayRunAway(const QString& pattern)
{
    QList<bool> groups;
    bool dotRun = false;
    const qsizetype n = pattern.size();
    qsizetype k = 0;
    while (k < n) {
        const QChar c = pattern[k];
        if (c == QLatin1Char('|')) {
            dotRun = false;
            ++k;
            continue;
        }
        if (c == QLatin1Char('(')) {
            groups.append(false);
            // Steps over group openers such as "?:", "?<=" or "?<name>"; read as items, their
            // characters would clear the dot run.
            if (k + 1 < n && pattern[k + 1] == QLatin1Char('?')) {
                const bool angle = k + 2 < n && pattern[k + 2] == QLatin1Char('<');
                const bool lookBehind =
                    angle && k + 3 < n && (pattern[k + 3] == QLatin1Char('=') || pattern[k + 3] == QLatin1Char('!'));
                if (angle && !lookBehind) {
                    const qsizetype close = pattern.indexOf(QLatin1Char('>'), k + 3);
                    k = close < 0 ? n : close + 1;
                } else {
                    k += lookBehind ? 4 : 3;
                }
            } else {
                ++k;
            }
            continue;
        }
        if (c == QLatin1Char(')')) {
            const bool holdsRepeat = groups.isEmpty() ? false : groups.takeLast();
            const Quantifier q = quantifierAt(pattern, k + 1);
            if (q.repeats && holdsRepeat)
                return true;
            if ((q.repeats || holdsRepeat) && !groups.isEmpty())
                groups.last() = true;
            k += 1 + q.length;
            continue;
        }

        qsizetype length = 1;
        bool zeroWidth = false;
        if (c == QLatin1Char('^') || c == QLatin1Char('$')) {
            zeroWidth = true;
        } else if (c == QLatin1Char('\\')) {
            length = k + 1 < n ? 2 : 1;
            zeroWidth = k + 1 < n && (pattern[k + 1] == QLatin1Char('b') || pattern[k + 1] == QLatin1Char('B'));
        } else if (c == QLatin1Char('[')) {
            length = classLength(pattern, k);
        }
        const Quantifier q = quantifierAt(pattern, k + length);
        if (q.repeats && !groups.isEmpty())
            groups.last() = true;
        if (c == QLatin1Char('.') && q.repeats) {
            if (dotRun)
                return true;
            dotRun = true;
        } else if (!zeroWidth && q.minimum >= 1) {
            dotRun = false;
        }
        k += length + q.length;
    }
    return false;
}

PatternSearcher::PatternSearcher(LangDb& edition, LangSearch& search, Clock clock)
    : m_edition(edition), m_search(search), m_clock(std::move(clock))
{
    // searchPattern calls the clock unchecked, and calling an empty std::function throws, so
    // m_clock is never left empty, here or in setClock.
    if (!m_clock)
        m_clock = steadyMs;
}

void PatternSearcher::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyMs);
}

const QList<PlainVerse>& PatternSearcher::plainVerses()
{
    if (!m_plainVerses)
        m_plainVerses = readPlainVerses(m_edition.db());
    return *m_plainVerses;
}

void PatternSearcher::adoptPlainVerses(QList<PlainVerse> verses)
{
    // A list already read stays: references from plainVerses() and the pointers searchPattern
    // collects lead into it.
    if (!m_plainVerses)
        m_plainVerses = std::move(verses);
}

QList<PlainVerse> PatternSearcher::readPlainVerses(SqlDatabase& db)
{
    QList<PlainVerse> verses;
    SqlStatement rows =
        db.prepare(QStringLiteral("SELECT seq, book, chapter, red IS NOT NULL, sup, text FROM unit ORDER BY seq"));
    while (rows.next()) {
        PlainVerse verse;
        verse.seq = rows.integer(0);
        verse.book = int(rows.integer(1));
        verse.chapter = int(rows.integer(2));
        verse.red = rows.integer(3) != 0;
        const QString sup = plainText(rows.textOr(4));
        const QString body = plainText(rows.textOr(5));
        if (sup.isEmpty()) {
            verse.text = body;
        } else {
            verse.text = sup + QLatin1Char(' ') + body;
            verse.bodyStart = int(sup.size()) + 1;
        }
        verses.append(std::move(verse));
    }
    return verses;
}

PatternSearch PatternSearcher::searchPattern(const QString& pattern, bool caseSensitive, int limit,
                                             const SearchScope& scope)
{
    PatternSearch answer;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression regex(pattern, options);
    if (!regex.isValid()) {
        answer.error = regex.errorString();
        return answer;
    }
    if (patternMayRunAway(pattern)) {
        answer.timedOut = true;
        return answer;
    }

    const QList<PlainVerse>& verses = plainVerses();
    // Started after the texts are loaded, so the read made by a first search does not use up the
    // budget.
    const qint64 start = m_clock();
    const bool chapterLimit = scope.book && scope.chapter;
    QList<const PlainVerse*> collected;
    for (const PlainVerse& verse : verses) {
        // At exactly 2500 ms the search still goes on; past that, the counts and hits gathered so
        // far are dropped and only timedOut is set.
        if (m_clock() - start > kBudgetMs)
            return PatternSearch{{}, {}, std::nullopt, true};
        if (scope.redOnly && !verse.red)
            continue;
        // The chapter narrows its own book alone: with book 19 and chapter 23, book 19 counts that
        // chapter's matches, while other books are not cut down to a chapter.
        if (chapterLimit && verse.book == *scope.book && verse.chapter != *scope.chapter)
            continue;
        if (!regex.match(verse.text).hasMatch())
            continue;
        // Counted before the book set and the limit apply, so the loop goes on through the verses
        // even when enough hits are collected.
        answer.counts[verse.book] += 1;
        if (scope.books && !scope.books->contains(verse.book))
            continue;
        if (collected.size() < limit)
            collected.append(&verse);
    }

    for (const PlainVerse* verse : collected) {
        const std::optional<Unit> unit = m_search.unitBySeq(verse->seq);
        if (!unit)
            continue;
        answer.hits.append(PatternHit{*unit, matchedWords(regex, *verse, *unit)});
    }
    return answer;
}

QSet<int> PatternSearcher::matchedWords(const QRegularExpression& regex, const PlainVerse& verse,
                                        const Unit& unit) const
{
    // Words are located in order, each search starting behind the last word found, so a second
    // "and" gets its own place. A word not found keeps -1 and is not touched. Starting at
    // bodyStart keeps a match within the superscription from marking body words.
    const QList<Word> words = parseTagged(unit.text);
    QList<qsizetype> starts(words.size(), -1);
    qsizetype from = verse.bodyStart;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const qsizetype found = verse.text.indexOf(words[i].text, from);
        if (found >= 0) {
            starts[i] = found;
            from = found + words[i].text.size();
        }
    }
    QSet<int> touched;
    auto matches = regex.globalMatch(verse.text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype matchStart = match.capturedStart(0);
        // An empty match counts as one character wide; with equal ends, one at a word's first
        // character would miss that word.
        const qsizetype matchEnd = match.capturedLength(0) == 0 ? matchStart + 1 : match.capturedEnd(0);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const qsizetype s = starts[i];
            // The ends are exclusive: a word of 3 characters at 4 ends at 7, so a match starting
            // at 6 touches it and one starting at 7 does not.
            if (s >= 0 && matchStart < s + words[i].text.size() && s < matchEnd)
                touched.insert(int(i));
        }
    }
    return touched;
}

} // namespace qf
