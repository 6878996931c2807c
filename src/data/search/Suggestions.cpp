/*
 * Finds near matches for typed words that begin no indexed word. Such a word is compared by edit
 * distance with the vocabulary buckets of similar length, the candidates are ranked, and the best
 * are looked up in a verse to get their printed spelling. The vocabulary is filled once, by its
 * first use or by words handed in, and is not replaced afterwards, so references and pointers into
 * it stay valid. Database errors are caught and reported here, except in readVocabulary, which
 * lets them through.
 */
#include "data/search/Suggestions.h"

#include <algorithm>

#include <QRegularExpression>

#include "data/records/Folding.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/search/QueryForms.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"

namespace qf {

namespace {

constexpr int kMinimumVocabulary = 3000;
// Compared with "greater than": a vocabulary of exactly 60000 terms is still bucketed by length
// alone.
constexpr int kSplitByFirstLetter = 60000;
constexpr int kPerWord = 3;
constexpr int kShortestWord = 4;

const QRegularExpression& notWordChar()
{
    // Combining marks count as part of a word, so a decomposed accent does not split it.
    static const QRegularExpression pattern(QStringLiteral("[^\\p{L}\\p{M}\\p{N}]+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QString firstCodePoint(const QString& text)
{
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

// Points into a vocabulary bucket instead of copying the word; the buckets must not change while
// candidates are in use.
struct Candidate
{
    const VocabWord* word = nullptr;
    int distance = 0;
    int shared = 0; // letters the word begins with in common with the typed one
};

// How many code points two texts begin with in common.
int sharedStart(const QList<uint>& a, const QString& b)
{
    const QList<uint> other = b.toUcs4();
    int n = 0;
    while (n < a.size() && n < other.size() && a[n] == other[n])
        ++n;
    return n;
}

} // namespace

// Works through the usual distance table keeping three rows, the third being needed for swaps.
// "teh" and "the" give 1: in the last cell the two letters before it are crossed, so the cell
// takes the 0 from two rows and two columns back and adds 1.
int editDistance(const QString& a, const QString& b, int bound)
{
    const QList<uint> s = a.toUcs4();
    const QList<uint> t = b.toUcs4();
    const qsizetype n = s.size();
    const qsizetype m = t.size();
    // Each missing or extra code point costs at least one edit, so the difference in length alone
    // can rule a pair out.
    if (std::abs(int(n - m)) > bound)
        return bound + 1;
    QList<int> beforeLast(m + 1, 0);
    QList<int> last(m + 1);
    QList<int> current(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        last[j] = int(j);
    if (n == 0)
        return m <= bound ? int(m) : bound + 1;
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        int smallest = current[0];
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = s[i - 1] == t[j - 1] ? 0 : 1;
            int cell = std::min({current[j - 1] + 1, last[j] + 1, last[j - 1] + cost});
            if (i >= 2 && j >= 2 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1])
                cell = std::min(cell, beforeLast[j - 2] + 1);
            current[j] = cell;
            smallest = std::min(smallest, cell);
        }
        // A row's minimum is at most one above that of the row before, so the row before is
        // already at the bound or over it. Even a swap that reaches back across this row costs one
        // more, and no later cell can come within the bound.
        if (smallest > bound)
            return bound + 1;
        // Rotates the rows: last becomes beforeLast, current becomes last, and the oldest is left
        // to be overwritten. The finished row is therefore in last when the loop ends.
        std::swap(beforeLast, last);
        std::swap(last, current);
    }
    return last[m] <= bound ? last[m] : bound + 1;
}

Suggestions::Suggestions(LangDb& edition) : m_edition(edition) {}

QList<Suggestion> Suggestions::didYouMean(const QString& query)
{
    if (m_lastQuery && *m_lastQuery == query)
        return m_lastAnswer;
    QList<Suggestion> answer = compute(query);
    m_lastQuery = query;
    m_lastAnswer = answer;
    return answer;
}

QList<Suggestion> Suggestions::compute(const QString& query)
{
    QList<Suggestion> suggestions;
    if (m_edition.charMode())
        return suggestions;
    const TypedWords typed = typedWords(query);
    for (const QString& word : typed.words) {
        QString bare = word;
        bare.remove(QLatin1Char('"'));
        const QString folded = foldAccentsLite(bare.toLower());
        const QList<uint> points = folded.toUcs4();
        const int n = int(points.size());
        if (n < kShortestWord)
            continue;
        // Asked before the vocabulary is touched, so a query of known words never causes the
        // vocabulary to be read.
        if (beginsSomeWord(bare))
            continue;
        const Vocabulary& words = vocabulary();
        // The size is the same for every word, so this exit is taken before any suggestion has
        // been added.
        if (words.size < kMinimumVocabulary)
            return {};
        // Words of 4 to 6 code points allow one edit, longer ones two. "shepard" has 7, so the
        // buckets for lengths 5 to 9 are searched.
        const int tolerance = n <= 6 ? 1 : 2;

        QList<Candidate> kept;
        const QString first = firstCodePoint(folded);
        const bool byLetter = words.size > kSplitByFirstLetter;
        for (int length = n - tolerance; length <= n + tolerance; ++length) {
            // Has to match what vocabKey builds: "7" in a smaller vocabulary, "s7" in a large one.
            // With the letter in the key, only words that share the typed first letter are
            // compared.
            const QString key = (byLetter ? first : QString()) + QString::number(length);
            const auto bucket = words.buckets.constFind(key);
            if (bucket == words.buckets.constEnd())
                continue;
            for (const VocabWord& entry : *bucket) {
                const int distance = editDistance(folded, entry.folded, tolerance);
                if (distance <= tolerance)
                    kept.append(Candidate{&entry, distance, sharedStart(points, entry.folded)});
            }
        }
        // For "lave", both "love" and "have" are one edit away, but "love" shares the first letter
        // and goes first. After that the word found in more verses wins, and full ties keep the
        // bucket order, shorter words first.
        std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
            if (a.distance != b.distance)
                return a.distance < b.distance;
            // Equally near: the word that sounds closest, the one that begins as typed, first.
            if (a.shared != b.shared)
                return a.shared > b.shared;
            return a.word->doc > b.word->doc;
        });
        // Scripts without case never count as capitalised, because lower-casing leaves their first
        // code point unchanged.
        const bool capital = !bare.isEmpty() && firstCodePoint(bare).toLower() != firstCodePoint(bare);
        for (qsizetype i = 0; i < kept.size() && i < kPerWord; ++i) {
            // Each call queries the database, so it is made only for the candidates that survive
            // the cut.
            QString printed = printedForm(*kept[i].word);
            if (capital && !printed.isEmpty()) {
                const QString head = firstCodePoint(printed);
                printed = head.toUpper() + printed.mid(head.size());
            }
            suggestions.append(Suggestion{word, printed});
        }
    }
    return suggestions;
}

QString Suggestions::vocabKey(const QString& folded) const
{
    const QString length = QString::number(folded.toUcs4().size());
    // Before the vocabulary exists the size counts as 0 and the key is the length alone.
    const int size = m_vocabulary ? m_vocabulary->size : 0;
    if (size > kSplitByFirstLetter && !folded.isEmpty())
        return firstCodePoint(folded) + length;
    return length;
}

QList<VocabWord> Suggestions::readVocabulary(SqlDatabase& db)
{
    QList<VocabWord> read;
    // The vocabulary table lives in temp, so "main" has to say where verse_fts is. The "row" type
    // gives one row per term, with doc counting the rows that hold it.
    db.exec(QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS temp.verse_vocab USING fts5vocab(main, 'verse_fts', 'row')"));
    SqlStatement rows = db.prepare(QStringLiteral("SELECT term, doc FROM temp.verse_vocab"));
    while (rows.next()) {
        const QString term = rows.textOr(0);
        read.append(VocabWord{term, foldAccentsLite(term), int(rows.integerOr(1, 0))});
    }
    return read;
}

const Vocabulary& Suggestions::vocabulary()
{
    if (m_vocabulary)
        return *m_vocabulary;
    QList<VocabWord> read;
    try {
        read = readVocabulary(m_edition.db());
    } catch (const SqlError& error) {
        read.clear();
        reportFailure(QStringLiteral("vocabulary failed: sqlite "), error.extendedCode());
    }
    // After a failure an empty vocabulary is stored. That prevents another read, makes
    // adoptVocabulary do nothing, and keeps compute silent because 0 is under the minimum size.
    fillVocabulary(std::move(read));
    return *m_vocabulary;
}

void Suggestions::adoptVocabulary(QList<VocabWord> words)
{
    if (!m_vocabulary)
        fillVocabulary(std::move(words));
}

void Suggestions::fillVocabulary(QList<VocabWord> words)
{
    m_vocabulary.emplace();
    // The key depends on the size, so bucket only once everything is read.
    m_vocabulary->size = int(words.size());
    for (VocabWord& word : words) {
        // Taken before the word is moved into its bucket, which may leave its folded text empty.
        const QString key = vocabKey(word.folded);
        m_vocabulary->buckets[key].append(std::move(word));
    }
}

bool Suggestions::beginsSomeWord(const QString& word)
{
    try {
        SqlStatement rows =
            m_edition.db().prepare(QStringLiteral("SELECT 1 FROM verse_fts WHERE verse_fts MATCH ? LIMIT 1"),
                                   ftsQuoted(searchStem(word)) + QLatin1Char('*'));
        return rows.next();
    } catch (const SqlError& error) {
        reportFailure(QStringLiteral("search failed: sqlite "), error.extendedCode());
        // Counting the word as known makes compute skip it, so an error yields no suggestion.
        return true;
    }
}

QString Suggestions::printedForm(const VocabWord& word)
{
    try {
        SqlStatement rows = m_edition.db().prepare(
            QStringLiteral(
                "SELECT u.text FROM verse_fts f JOIN unit u ON u.seq=f.rowid WHERE verse_fts MATCH ? LIMIT 1"),
            ftsQuoted(word.term));
        if (!rows.next())
            return word.term;
        const QStringList pieces = plainText(rows.textOr(0)).split(notWordChar());
        for (const QString& piece : pieces) {
            const QString lower = piece.toLower();
            // The piece gets the same light accent folding as the vocabulary word, so a printed
            // form with accents can be found from a term without them.
            if (!lower.isEmpty() && foldAccentsLite(scriptFold(lower)) == word.folded)
                return lower;
        }
        return word.term;
    } catch (const SqlError& error) {
        reportFailure(QStringLiteral("search failed: sqlite "), error.extendedCode());
        return word.term;
    }
}

void Suggestions::reportFailure(const QString& message, int code) const
{
    reportError(ReportKind::Data, message + QString::number(code), QStringLiteral("did you mean ") + m_edition.lang());
}

} // namespace qf
