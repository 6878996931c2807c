#pragma once
// The full-text search of one open edition: verse hits in a match mode, per-book counts, the
// relaxing ladder, verses whose words spread over two neighbouring units; and, through its parts,
// did-you-mean, content search and pattern search. One per edition (LangSearch::of), kept with its
// LangDb and living as long as it.
// Database errors inside a search are reported ("search failed: sqlite <code>") and give the
// empty answer.

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/SearchScope.h"
#include "data/search/ContentSearch.h"
#include "data/search/PatternSearch.h"
#include "data/search/QueryForms.h"
#include "data/search/Suggestions.h"
#include "data/search/WordSets.h"
#include "platform/sql/SqlStatement.h"

class QObject;

namespace qf {

class LangDb;
class SqlDatabase;
class ShortWordScan;

struct SearchHit
{
    Unit unit;

    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// The answer of the relaxing search.
struct Ladder
{
    int rung = 0;              // 1 adjacent, 2 near, 3 all words, 4 any word; 0 nothing found
    QList<SearchHit> hits;     // the rung's hits, at most the limit
    QList<SearchHit> broader;  // all-words units not in the rung's closer form, after `hits`
    BookCounts allCounts;      // units with all the words; on rung 4 units with any word
    BookCounts rungCounts;     // units matching the rung; on rung 4 equal to allCounts
    QList<SearchHit> spanning; // first units of neighbouring pairs holding the words only together

    // Per book of allCounts, its count less the rung's, where that is 1 or more.
    BookCounts closeCounts() const;

    friend bool operator==(const Ladder&, const Ladder&) = default;
};

// One page of a verse search with the per-book counts of the same match.
struct SearchPage
{
    QList<SearchHit> hits;
    BookCounts counts;

    friend bool operator==(const SearchPage&, const SearchPage&) = default;
};

// Decides on a unit by its places alone, before its text is read: a search that keeps only some
// places (the reader's starred or tagged verses) reads the texts of those units only. Empty keeps
// every unit.
using PlaceKeep = std::function<bool(const Unit& placesOnly)>;

class LangSearch : public EditionPart
{
public:
    // The search of an edition: made at first use, then kept with the edition.
    static LangSearch& of(LangDb& edition);

    explicit LangSearch(LangDb& edition);
    ~LangSearch() override;
    LangSearch(const LangSearch&) = delete;
    LangSearch& operator=(const LangSearch&) = delete;

    // The query through the edition's character folding table.
    QString foldQuery(const QString& query);

    // Verse hits of a typed query in a mode, Bible order or best first.
    QList<SearchHit> search(const QString& query, int limit, const SearchScope& scope = {},
                            MatchMode mode = MatchMode::All, bool bestFirst = false, const PlaceKeep& keep = {});
    // The hits of search() and the counts of searchCounts() together.
    SearchPage searchWithCounts(const QString& query, int limit, const SearchScope& scope = {},
                                MatchMode mode = MatchMode::All, bool bestFirst = false);
    // Per-book counts of a typed query; the scope's book set is left out.
    BookCounts searchCounts(const QString& query, MatchMode mode = MatchMode::All, const SearchScope& scope = {});
    // The closest rung with hits in the scope; the empty ladder when nothing matches. The rung and
    // the counts are those of every unit in the scope; `keep` only thins the units listed.
    Ladder ladder(const QString& query, bool bestFirst, int limit, const SearchScope& scope = {},
                  const PlaceKeep& keep = {});
    // First units of neighbouring pairs that hold every word only together (at most 100); minus
    // words in either unit remove the pair.
    QList<SearchHit> searchSpanning(const QString& query, const SearchScope& scope = {});

    // The building blocks, on ready FTS5 expressions; an empty expression gives the empty answer
    // without touching the database. A scan table that cannot be filled throws SqlError unreported.
    QList<SearchHit> searchMatch(const QString& expression, bool bestFirst, int limit, const SearchScope& scope = {},
                                 const PlaceKeep& keep = {});
    BookCounts countsMatch(const QString& expression, const SearchScope& scope = {});
    int countInScope(const QString& expression, const SearchScope& scope = {});

    // Did-you-mean, content search and pattern search (see their components).
    QList<Suggestion> didYouMean(const QString& query);
    QMap<ContentKind, int> contentCounts(const QString& query, MatchMode mode = MatchMode::All);
    QList<ContentHit> searchContent(const QString& query, const QSet<ContentKind>& kinds, int limit,
                                    MatchMode mode = MatchMode::All);
    std::optional<OldWord> archaic(const QString& word);
    PatternSearch searchPattern(const QString& pattern, bool caseSensitive, int limit, const SearchScope& scope = {});

    // Reads now what the first search, the first did-you-mean and the first pattern search would read.
    void warmUp();
    // The same on a worker over its own read-only connection to the pack, handed over here on the
    // interface thread, then `done` (may be empty). Nothing reaches `context` or this search once
    // either is gone; a pack in memory is read here at once; a failed read leaves the first use to
    // read as usual.
    void warmUpOnWorker(QObject* context, std::function<void()> done = {});

    ShortWordScan& scan() { return *m_scan; }
    Suggestions& suggestions() { return *m_suggestions; }
    ContentSearch& content() { return *m_content; }
    PatternSearcher& patterns() { return *m_patterns; }

    // The unit with that sequence number and its King James places, or nothing. Throws SqlError.
    std::optional<Unit> unitBySeq(qint64 seq);

    // Reports a database error of a search: kind "data", "search failed: sqlite <code>", the place
    // word followed by the language code.
    void reportFailure(const SqlError& error, const QString& placeWord) const;
    // How many database errors have been reported so far, so a caller can tell an empty answer
    // from a failed one.
    int failures() const { return m_failures; }

private:
    // One pass over the rows of a full-text expression without the unit table, for scopes of books
    // alone, when every book's units are one unbroken run of sequence numbers (as packs store
    // them): its hits, its counts per book of every book, and how many rows are in the scope.
    struct Pass
    {
        QList<qint64> seqs; // the hits' units, in the asked order
        BookCounts counts;
        int inScope = 0;
    };
    // Nothing when the expression or the scope needs the unit table. With `hitsOnly` (and not best
    // first) reading stops at the limit, so the counts and inScope cover only the rows read.
    // Throws SqlError.
    std::optional<Pass> quickPass(const QString& expression, bool bestFirst, int limit, const SearchScope& scope,
                                  bool hitsOnly = false);
    bool canPassQuickly(const QString& expression, const SearchScope& scope);
    // quickPass over the rows of the pack's word sets alone.
    Pass passOfRows(const RowBits& rows, int limit, const SearchScope& scope) const;
    class SeqStream;
    // The book whose run holds the sequence number, or 0.
    int bookOfSeq(qint64 seq);
    QList<SearchHit> unitsOf(const QList<qint64>& seqs, const PlaceKeep& keep = {});
    Ladder climb(const QString& query, bool bestFirst, int limit, const SearchScope& scope, const PlaceKeep& keep);

    QList<SearchHit> hitsOf(SqlStatement& rows);
    QList<Ref> kjvOf(int book, int chapter, int verse);
    QList<qint64> seqsOf(const QString& expression, const SearchScope& scope);

    LangDb& m_edition;
    std::unique_ptr<ShortWordScan> m_scan;
    std::unique_ptr<WordSets> m_sets;
    std::unique_ptr<Suggestions> m_suggestions;
    std::unique_ptr<ContentSearch> m_content;
    std::unique_ptr<PatternSearcher> m_patterns;
    // Kept prepared: every hit reads its King James places, 300 per page.
    std::optional<SqlStatement> m_covStatement;
    std::optional<SqlStatement> m_unitStatement;
    mutable int m_failures = 0;
    // Each book's first and last sequence number, by first; empty when some book's units are not
    // one unbroken run (the unit table is then joined).
    struct SeqRun
    {
        qint64 first = 0;
        qint64 last = 0;
        int book = 0;
    };
    std::optional<QList<SeqRun>> m_seqRuns;
    // The runs as the pack holds them (a scan of every unit, the first search's largest cost).
    static QList<SeqRun> readSeqRuns(SqlDatabase& db);
    // Held while this search lives: a worker's hand-over checks it.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

} // namespace qf
