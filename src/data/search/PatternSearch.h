#pragma once
// Regular-expression search over the plain texts of every unit (held in memory after first use),
// with a refusal of pattern shapes that may backtrack without end and a 2500 ms budget. Hits carry
// the positions of the words the matches touch.

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/scripture/SearchScope.h"

class QRegularExpression;

namespace qf {

class SqlDatabase;

class LangDb;
class LangSearch;

// One unit prepared for pattern search.
struct PlainVerse
{
    qint64 seq = 0;
    int book = 0;
    int chapter = 0;
    bool red = false;  // the unit has red-letter ranges
    QString text;      // plain superscription + " " + plain text, or the plain text alone
    int bodyStart = 0; // where the verse body begins in `text`

    friend bool operator==(const PlainVerse&, const PlainVerse&) = default;
};

struct PatternHit
{
    Unit unit;
    QSet<int> words; // positions (in parseTagged's words) of the words some match overlaps

    friend bool operator==(const PatternHit&, const PatternHit&) = default;
};

// The answer of a pattern search.
struct PatternSearch
{
    QList<PatternHit> hits;
    BookCounts counts;            // every book, whatever the scope's book set
    std::optional<QString> error; // the engine's message for a pattern it rejects
    bool timedOut = false;        // refused as a runaway shape, or abandoned at the budget

    friend bool operator==(const PatternSearch&, const PatternSearch&) = default;
};

// Whether a repeated group holds a repeated item at any depth, or two repeated dots follow each
// other in one alternative with only optional or zero-width items between them.
bool patternMayRunAway(const QString& pattern);

class PatternSearcher
{
public:
    // Milliseconds from any fixed start.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kBudgetMs = 2500;

    // Without a clock, a monotonic one.
    PatternSearcher(LangDb& edition, LangSearch& search, Clock clock = {});

    // Matches the pattern (Unicode, case-sensitive when asked) over every unit in reading order;
    // counts every book, collects at most `limit` hits in the scope's books. The scope's required
    // substrings take no part. Database errors pass on (SqlError).
    PatternSearch searchPattern(const QString& pattern, bool caseSensitive, int limit, const SearchScope& scope = {});
    // Every unit's plain text in reading order, read once. Throws SqlError.
    const QList<PlainVerse>& plainVerses();
    // Every unit's plain text as a connection to the pack holds it, on any thread. Throws SqlError.
    static QList<PlainVerse> readPlainVerses(SqlDatabase& db);
    // Takes texts read elsewhere (by readPlainVerses), unless they are read already.
    void adoptPlainVerses(QList<PlainVerse> verses);
    // Positions of the unit's words that a match of `regex` in the plain verse overlaps.
    QSet<int> matchedWords(const QRegularExpression& regex, const PlainVerse& verse, const Unit& unit) const;

    void setClock(Clock clock);

private:
    LangDb& m_edition;
    LangSearch& m_search;
    Clock m_clock;
    std::optional<QList<PlainVerse>> m_plainVerses;
};

} // namespace qf
