/*
 * Answers verse searches for one edition: hits, counts per book, a ladder of ever looser queries,
 * and pairs of neighbouring units that hold the words only together. A query is folded, turned
 * into a full-text expression and first offered to quickPass, which works on bare sequence numbers
 * and the runs of numbers that belong to each book. When the scope or a short word rules that out,
 * a SQL statement joins the index to the unit table or scans the units instead. The runs, the
 * prepared statements and the helper objects are shared by all searches of the edition, and
 * warm-up can load part of this beforehand on a worker. Most database errors are reported here and
 * turned into empty answers.
 */
#include "data/search/LangSearch.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <vector>

#include <QFutureWatcher>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

#include "data/scripture/LangDb.h"
#include "data/search/ShortWordScan.h"
#include "data/user/UserTransaction.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"

namespace qf {

namespace {

// The most pairs searchSpanning accepts before it stops reading.
constexpr int kSpanningLimit = 100;
// The expression is the first parameter, so the scope's values start at 2. The text ends in a
// space because further conditions are appended directly.
const QString kFtsFrom = QStringLiteral(" FROM verse_fts f JOIN unit u ON u.seq=f.rowid WHERE verse_fts MATCH ? ");

// Binds the scan's values, or else the full-text expression, from ?1; gives the next index.
int bindMatch(SqlStatement& rows, const std::optional<SqlCondition>& scan, const QString& expression)
{
    if (scan)
        return bindValues(rows, scan->values, 1);
    rows.bind(1, expression);
    return 2;
}

// size() would count a character outside the basic plane as two; the UCS-4 form counts it as one.
int codePointCount(const QString& text)
{
    return int(text.toUcs4().size());
}

} // namespace

// Subtracts the rung's count from the all-words count for each book: 12 against 9 gives 3, and a
// book missing from the rung keeps its full count. Books with no difference are left out.
BookCounts Ladder::closeCounts() const
{
    BookCounts close;
    for (auto it = allCounts.cbegin(); it != allCounts.cend(); ++it) {
        const int difference = it.value() - rungCounts.value(it.key(), 0);
        if (difference >= 1)
            close.insert(it.key(), difference);
    }
    return close;
}

// The content and pattern searchers receive *this before construction has ended, so their
// constructors should do no more than keep the reference, as ContentSearch's does.
LangSearch::LangSearch(LangDb& edition)
    : m_edition(edition), m_scan(std::make_unique<ShortWordScan>(edition)),
      m_sets(std::make_unique<WordSets>(edition.db())), m_suggestions(std::make_unique<Suggestions>(edition)),
      m_content(std::make_unique<ContentSearch>(edition, *this)),
      m_patterns(std::make_unique<PatternSearcher>(edition, *this))
{
}

// Defined here, where ShortWordScan is a complete type, since a unique_ptr cannot destroy an
// incomplete one.
LangSearch::~LangSearch() = default;

LangSearch& LangSearch::of(LangDb& edition)
{
    // Only the address of this static matters, as a key no other object shares. What is kept under
    // it was put there by this function, which is what makes the casts hold.
    static const char key = 0;
    if (EditionPart* kept = edition.part(&key))
        return static_cast<LangSearch&>(*kept);
    return static_cast<LangSearch&>(edition.keepPart(&key, std::make_unique<LangSearch>(edition)));
}

QString LangSearch::foldQuery(const QString& query)
{
    return LangDb::foldChars(query, m_edition.charFold());
}

// The place word brings its own trailing space, as the language is appended directly. The failure
// is counted as well as reported.
void LangSearch::reportFailure(const SqlError& error, const QString& placeWord) const
{
    ++m_failures;
    reportError(ReportKind::Data, QStringLiteral("search failed: sqlite ") + QString::number(error.extendedCode()),
                placeWord + m_edition.lang());
}

QList<Ref> LangSearch::kjvOf(int book, int chapter, int verse)
{
    // Sorted here, not by the query: an ORDER BY on the King James columns lets the planner of a
    // pack without statistics walk the whole book through the King James index.
    if (!m_covStatement) {
        // Prepared on first use and then kept, because this runs once for each unit read;
        // resetting before binding readies it for the next verse.
        m_covStatement = m_edition.db().prepare(
            QStringLiteral("SELECT kchapter, kverse FROM cov WHERE book=? AND chapter=? AND verse=?"));
    }
    SqlStatement& rows = *m_covStatement;
    rows.reset();
    rows.bind(1, book);
    rows.bind(2, chapter);
    rows.bind(3, verse);
    QList<Ref> refs;
    while (rows.next())
        refs.append(Ref{book, int(rows.integer(0)), int(rows.integer(1))});
    rows.reset();
    std::sort(refs.begin(), refs.end());
    return refs;
}

std::optional<Unit> LangSearch::unitBySeq(qint64 seq)
{
    if (!m_unitStatement) {
        m_unitStatement = m_edition.db().prepare(QStringLiteral("SELECT ") + m_edition.unitColumns() +
                                                 QStringLiteral(" FROM unit WHERE seq=?"));
    }
    SqlStatement& rows = *m_unitStatement;
    rows.reset();
    rows.bind(1, seq);
    if (!rows.next())
        return std::nullopt;
    const int book = int(rows.integer(0));
    const int chapter = int(rows.integer(1));
    const int verse = int(rows.integer(2));
    // kjvOf steps a statement of its own, so the current row here stays readable during the call.
    Unit unit = m_edition.unitFromRow(rows, kjvOf(book, chapter, verse));
    // Only one row was stepped, so without this the kept statement would stay open on it and hold
    // its read.
    rows.reset();
    return unit;
}

// Gives the first and last sequence number of each book, in ascending order, or an empty list if
// the numbers cannot stand for books. It takes the database as a parameter so that the worker can
// run it on its own connection.
QList<LangSearch::SeqRun> LangSearch::readSeqRuns(SqlDatabase& db)
{
    QList<SeqRun> runs;
    bool unbroken = true;
    SqlStatement rows = db.prepare(
        QStringLiteral("SELECT book, MIN(seq), MAX(seq), COUNT(*) FROM unit GROUP BY book ORDER BY MIN(seq)"));
    while (rows.next()) {
        const SeqRun run{rows.integer(1), rows.integer(2), int(rows.integer(0))};
        // Units 10 to 14 must count 5, which is 14 - 10 + 1; a count of 4 means a hole. Each run
        // must also start after the one before it ends, or a number could fall into two books.
        unbroken =
            unbroken && rows.integer(3) == run.last - run.first + 1 && (runs.isEmpty() || runs.last().last < run.first);
        runs.append(run);
    }
    // An empty list is the signal for canPassQuickly to send every search through SQL.
    return unbroken ? runs : QList<SeqRun>();
}

// Loads the runs on first use and may therefore throw SqlError. Gives 0 for a number in no run.
int LangSearch::bookOfSeq(qint64 seq)
{
    if (!m_seqRuns)
        m_seqRuns = readSeqRuns(m_edition.db());
    const QList<SeqRun>& runs = *m_seqRuns;
    // Finds the first run that starts after seq, so the one before it is the only candidate. With
    // runs 1-50 and 51-90, 60 lands in the second, while 95 is past its end and gives 0.
    auto after = std::upper_bound(runs.cbegin(), runs.cend(), seq,
                                  [](qint64 value, const SeqRun& run) { return value < run.first; });
    if (after == runs.cbegin())
        return 0;
    --after;
    return seq <= after->last ? after->book : 0;
}

// A quick pass knows a row only by its number and book, so a scope that looks at red text, a
// single chapter or required text needs SQL, and a short word needs the scan. The bookOfSeq call
// is made to load the runs: after true, m_seqRuns is set and not empty, and callers rely on that.
bool LangSearch::canPassQuickly(const QString& expression, const SearchScope& scope)
{
    if (scope.redOnly || (scope.book && scope.chapter) || m_scan->hasShortWord(expression))
        return false;
    for (const QString& needle : scope.mustContain) {
        if (!needle.isEmpty())
            return false;
    }
    (void)bookOfSeq(0);
    return !m_seqRuns->isEmpty();
}

// The in-scope rows of one expression in sequence order, read only as far as asked.
class LangSearch::SeqStream
{
public:
    // Runs and scope are kept as pointers and must outlive the stream. The statement must deliver
    // ascending rowids, since both the run position and the sorted list depend on it.
    SeqStream(SqlStatement rows, const QList<SeqRun>& runs, const SearchScope& scope)
        : m_rows(std::move(rows)), m_runs(&runs), m_scope(&scope)
    {
    }
    // A list read already, sorted.
    explicit SeqStream(QList<qint64> sorted) : m_seqs(std::move(sorted)), m_done(true) {}
    // The same, with its units as bits too: a common word is asked about every unit.
    SeqStream(QList<qint64> sorted, bool withBits) : SeqStream(std::move(sorted))
    {
        if (!withBits || m_seqs.isEmpty())
            return;
        // One bit per unit in words of 64: unit 130 is bit 2 of word 2. The list is sorted, so its
        // last number gives the size.
        m_bits.assign(size_t(m_seqs.last() >> 6) + 1, 0);
        for (qint64 seq : m_seqs)
            m_bits[size_t(seq >> 6)] |= quint64(1) << (seq & 63);
    }

    // The i-th unit, or nothing past the last.
    std::optional<qint64> at(qsizetype i)
    {
        // readOne may drop a row, so the loop watches the length of the list rather than counting
        // reads.
        while (!m_done && m_seqs.size() <= i)
            readOne();
        return i < m_seqs.size() ? std::optional<qint64>(m_seqs[i]) : std::nullopt;
    }

    // Whether the expression matches the unit.
    bool has(qint64 seq)
    {
        if (!m_bits.empty())
            return hasRow(m_bits, seq);
        // Once a number at or past seq has been read, later rows can only be larger, so the search
        // in the list is final.
        while (!m_done && (m_seqs.isEmpty() || m_seqs.last() < seq))
            readOne();
        return std::binary_search(m_seqs.cbegin(), m_seqs.cend(), seq);
    }

private:
    void readOne()
    {
        if (!m_rows.next()) {
            // Remembered so that neither at nor has asks the statement for another row after its
            // end.
            m_done = true;
            return;
        }
        const qint64 seq = m_rows.integer(0);
        const QList<SeqRun>& runs = *m_runs;
        // The position never moves back, so finding the book costs next to nothing over the whole
        // stream.
        while (m_run < runs.size() && runs[m_run].last < seq)
            ++m_run;
        if (m_run == runs.size() || runs[m_run].first > seq)
            return; // a row without its unit
        if (m_scope->books && !m_scope->books->contains(runs[m_run].book))
            return;
        m_seqs.append(seq);
    }

    SqlStatement m_rows;
    const QList<SeqRun>* m_runs = nullptr;
    const SearchScope* m_scope = nullptr;
    QList<qint64> m_seqs;
    RowBits m_bits;
    qsizetype m_run = 0;
    bool m_done = false;
};

// Walks the matching sequence numbers once and collects hits, counts per book and the total in
// scope together. A negative limit keeps all hits and 0 keeps none but still counts. With hitsOnly
// the walk may end at the limit, and then counts and inScope are partial and must not be used.
// Gives nothing when canPassQuickly refuses, and throws SqlError.
std::optional<LangSearch::Pass> LangSearch::quickPass(const QString& expression, bool bestFirst, int limit,
                                                      const SearchScope& scope, bool hitsOnly)
{
    if (!canPassQuickly(expression, scope))
        return std::nullopt;

    // The ranks are the whole expression's, so best first always asks the index.
    const std::optional<WordSets::Split> known = bestFirst ? std::nullopt : m_sets->split(expression);
    // With nothing left to match, the known word sets are the whole answer and the index is not
    // asked.
    if (known && known->rest.isEmpty())
        return passOfRows(known->rows, limit, scope);
    SqlStatement rows = m_edition.db().prepare(
        bestFirst ? QStringLiteral("SELECT rowid, rank FROM verse_fts WHERE verse_fts MATCH ? ORDER BY rowid")
                  : QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ? ORDER BY rowid"),
        known ? known->rest : expression);
    Pass pass;
    QList<std::pair<double, qint64>> ranked;
    const qsizetype wanted = limit < 0 ? std::numeric_limits<qsizetype>::max() : qsizetype(limit);
    const bool stopAtLimit = hitsOnly && !bestFirst;
    // Counted in a plain array first: a map insert per row would cost more than the match.
    QVarLengthArray<int, 128> perBook;
    // Rows come in sequence order, so the book's run only moves forward.
    const QList<SeqRun>& runs = *m_seqRuns;
    qsizetype run = 0;
    // The limit is tested before next(), so no further row is stepped once enough hits are held.
    while (!(stopAtLimit && pass.seqs.size() >= wanted) && rows.next()) {
        const qint64 seq = rows.integer(0);
        // The index matched only the rest of the expression; the known sets decide the other part
        // for each row.
        if (known && !hasRow(known->rows, seq))
            continue;
        while (run < runs.size() && runs[run].last < seq)
            ++run;
        if (run == runs.size() || runs[run].first > seq)
            continue; // a row without its unit, which the join would drop too
        const int book = runs[run].book;
        if (book >= perBook.size())
            perBook.resize(book + 1, 0);
        // Counted before the filter by books, so counts also covers books outside the scope, while
        // inScope and the hits do not.
        ++perBook[book];
        if (scope.books && !scope.books->contains(book))
            continue;
        ++pass.inScope;
        if (bestFirst)
            ranked.append({rows.real(1), seq});
        else if (pass.seqs.size() < wanted)
            pass.seqs.append(seq);
    }
    for (int book = 0; book < perBook.size(); ++book) {
        if (perBook[book] > 0)
            pass.counts.insert(book, perBook[book]);
    }
    if (bestFirst) {
        const auto end = ranked.begin() + std::min(wanted, ranked.size());
        // Pairs compare by rank and then by number, the same order as "f.rank, u.seq" in
        // searchMatch. A smaller FTS5 rank is the better match, and only the wanted part is
        // sorted.
        std::partial_sort(ranked.begin(), end, ranked.end());
        for (auto it = ranked.begin(); it != end; ++it)
            pass.seqs.append(it->second);
    }
    return pass;
}

// Does the work of quickPass on a bit set alone. The runs must be loaded already, which
// canPassQuickly has seen to in both callers.
LangSearch::Pass LangSearch::passOfRows(const RowBits& rows, int limit, const SearchScope& scope) const
{
    Pass pass;
    const qsizetype wanted = limit < 0 ? std::numeric_limits<qsizetype>::max() : qsizetype(limit);
    const qint64 end = qint64(rows.size()) * 64;
    for (const SeqRun& run : *m_seqRuns) {
        // The set may end before the run does; numbers past its last word have no bits and are not
        // looked up.
        const qint64 last = std::min(run.last, end - 1);
        const bool inScope = !scope.books || scope.books->contains(run.book);
        int count = 0;
        for (qint64 seq = std::max<qint64>(run.first, 0); seq <= last;) {
            // A word at a time: most words of a rare term's set are empty.
            quint64 word = rows[size_t(seq >> 6)] >> (seq & 63);
            // Bit 0 of the shifted word is seq itself, and bits past the run's end belong to the
            // next book. For a run 60-70 the second word starts at 64 with 7 left, so the mask
            // keeps 64 to 70. From 64 upwards no mask is needed, and shifting by 64 would be
            // undefined.
            const qint64 left = last - seq + 1;
            if (left < 64)
                word &= (quint64(1) << left) - 1;
            const int inWord = std::popcount(word);
            count += inWord;
            if (inScope) {
                // bits & (bits - 1) clears the lowest set bit, whose place is the offset from seq:
                // bits 0 and 3 at seq 64 give 64 and 67. Only this collecting stops at the limit;
                // the count above goes on.
                for (quint64 bits = word; bits != 0 && pass.seqs.size() < wanted; bits &= bits - 1)
                    pass.seqs.append(seq + std::countr_zero(bits));
            }
            // Moves to the start of the next word, from 60 to 64 and from 64 to 128, so only the
            // first word of a run needs a shift.
            seq = (seq | 63) + 1;
        }
        if (count == 0)
            continue;
        pass.counts.insert(run.book, pass.counts.value(run.book) + count);
        if (inScope)
            pass.inScope += count;
    }
    return pass;
}

// Reads the units of hits already chosen. Errors end here as an empty list, so callers see no
// difference between a failed read and no hits.
QList<SearchHit> LangSearch::unitsOf(const QList<qint64>& seqs, const PlaceKeep& keep)
{
    QList<SearchHit> hits;
    try {
        // The place filter runs on the numbers, so units it turns down are not read.
        QList<Unit> units = m_edition.unitsBySeqs(keep ? m_edition.seqsKeptByPlace(seqs, keep) : seqs);
        hits.reserve(units.size());
        for (Unit& unit : units)
            hits.append(SearchHit{std::move(unit)});
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search "));
        return {};
    }
    return hits;
}

// The statement must select the edition's unit columns, whose first three are book, chapter and
// verse. Throws SqlError.
QList<SearchHit> LangSearch::hitsOf(SqlStatement& rows)
{
    QList<SearchHit> hits;
    while (rows.next()) {
        const int book = int(rows.integer(0));
        const int chapter = int(rows.integer(1));
        const int verse = int(rows.integer(2));
        hits.append(SearchHit{m_edition.unitFromRow(rows, kjvOf(book, chapter, verse))});
    }
    return hits;
}

QList<SearchHit> LangSearch::search(const QString& query, int limit, const SearchScope& scope, MatchMode mode,
                                    bool bestFirst, const PlaceKeep& keep)
{
    return searchMatch(ftsQuery(foldQuery(query), mode), bestFirst, limit, scope, keep);
}

SearchPage LangSearch::searchWithCounts(const QString& query, int limit, const SearchScope& scope, MatchMode mode,
                                        bool bestFirst)
{
    const QString expression = ftsQuery(foldQuery(query), mode);
    if (expression.isEmpty())
        return {};
    try {
        // hitsOnly stays off here, because the counts need the walk to go past the limit.
        if (std::optional<Pass> pass = quickPass(expression, bestFirst, limit, scope))
            return SearchPage{unitsOf(pass->seqs), pass->counts};
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search "));
        return {};
    }
    return SearchPage{searchMatch(expression, bestFirst, limit, scope), countsMatch(expression, scope)};
}

// Loads the vocabulary, plain verses, book runs and verse places on a pool thread, then adopts
// them in the thread that called. Nothing is written to this object while the worker runs, so
// searches can go on meanwhile.
void LangSearch::warmUpOnWorker(QObject* context, std::function<void()> done)
{
    const QString path = m_edition.db().fileName();
    // Without a file name the worker has nothing to open a second connection on, and without a
    // context nothing would own the watcher, so the loading is done in place.
    if (path.isEmpty() || !context) {
        warmUp();
        if (done)
            done();
        return;
    }
    struct Read
    {
        QList<VocabWord> words;
        QList<PlainVerse> verses;
        QList<SeqRun> runs;
        LangDb::CovRowsByBook places;
        bool ok = false;
    };
    // Being a child of the context, the watcher is deleted with it, and then neither the adoption
    // nor done takes place.
    auto* watcher = new QFutureWatcher<Read>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [this, watcher, alive = std::weak_ptr<const int>(m_alive), done = std::move(done)] {
                         Read read = watcher->result();
                         watcher->deleteLater();
                         // The search object may be gone by the time the worker ends. This has to
                         // come before any use of a member, and done is not called in that case.
                         if (alive.expired())
                             return;
                         if (read.ok) {
                             m_suggestions->adoptVocabulary(std::move(read.words));
                             m_patterns->adoptPlainVerses(std::move(read.verses));
                             // A search may have loaded the runs while the worker was reading;
                             // those are kept.
                             if (!m_seqRuns)
                                 m_seqRuns = std::move(read.runs);
                             m_edition.adoptCovRows(std::move(read.places));
                         }
                         // Also called after a failed read, so it means that the warm-up is over,
                         // not that the data is there.
                         if (done)
                             done();
                     });
    // Captures the path and not this, so the worker touches no member and reads through a
    // connection of its own.
    watcher->setFuture(QtConcurrent::run([path] {
        Read read;
        try {
            SqlDatabase db = SqlDatabase::openReadOnly(path);
            read.words = Suggestions::readVocabulary(db);
            read.verses = PatternSearcher::readPlainVerses(db);
            read.runs = readSeqRuns(db);
            read.places = LangDb::readAllCovRows(db);
            // Set last, so a read that broke off halfway is not adopted.
            read.ok = true;
        } catch (const std::exception&) {
            // The first use reads and reports as it would without the warm-up.
        }
        return read;
    }));
}

void LangSearch::warmUp()
{
    (void)m_suggestions->vocabulary(); // reports its own failures
    try {
        (void)bookOfSeq(0);
        m_edition.adoptCovRows(LangDb::readAllCovRows(m_edition.db()));
        (void)m_patterns->plainVerses();
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("warm-up "));
    }
}

BookCounts LangSearch::searchCounts(const QString& query, MatchMode mode, const SearchScope& scope)
{
    return countsMatch(ftsQuery(foldQuery(query), mode), scope);
}

// Tries the quick pass first and falls back to one SQL statement. An error in the quick pass ends
// the search rather than starting the slower way.
QList<SearchHit> LangSearch::searchMatch(const QString& expression, bool bestFirst, int limit, const SearchScope& scope,
                                         const PlaceKeep& keep)
{
    if (expression.isEmpty())
        return {};
    try {
        if (std::optional<Pass> pass = quickPass(expression, bestFirst, limit, scope, true))
            return unitsOf(pass->seqs, keep);
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search "));
        return {};
    }
    const std::optional<SqlCondition> scan = m_scan->scanWhere(expression);
    const SqlCondition where = scope.sql();
    const QString columns = m_edition.unitColumns(QStringLiteral("u"));
    try {
        QString sql;
        if (!scan) {
            // Ties in rank are settled by sequence number, which keeps the order the same from run
            // to run.
            sql = QStringLiteral("SELECT ") + columns + kFtsFrom + where.text + QStringLiteral(" ORDER BY ") +
                  (bestFirst ? QStringLiteral("f.rank, u.seq") : QStringLiteral("u.seq")) +
                  QStringLiteral(" LIMIT ? OFFSET ?");
        } else {
            // A scan reads the unit table without the index, so it has no rank, and bestFirst
            // makes no difference here.
            sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM unit u WHERE (") + scan->text +
                  QStringLiteral(") ") + where.text + QStringLiteral(" ORDER BY u.seq LIMIT ? OFFSET ?");
        }
        SqlStatement rows = m_edition.db().prepare(sql);
        // Each step hands on the next free index. With an expression and two scope values, these
        // take 1 to 3, the limit 4 and the offset 5.
        int index = bindMatch(rows, scan, expression);
        index = bindValues(rows, where.values, index);
        rows.bind(index++, limit);
        rows.bind(index, 0);
        QList<SearchHit> hits = hitsOf(rows);
        // Filters rows the limit has already cut, so fewer than limit hits can come back although
        // more would pass. The quick pass above behaves the same way.
        if (keep)
            hits.removeIf([&keep](const SearchHit& hit) { return !keep(hit.unit); });
        return hits;
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search "));
        return {};
    }
}

BookCounts LangSearch::countsMatch(const QString& expression, const SearchScope& scope)
{
    if (expression.isEmpty())
        return {};
    try {
        // Limit 0 collects no hits, but the pass still walks every match and so the counts are
        // complete.
        if (std::optional<Pass> pass = quickPass(expression, false, 0, scope))
            return pass->counts;
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search counts "));
        return {};
    }
    const std::optional<SqlCondition> scan = m_scan->scanWhere(expression);
    const SqlCondition where = scope.copyWith().sql();
    try {
        QString sql;
        if (!scan) {
            sql = QStringLiteral("SELECT u.book AS b, COUNT(*) AS n") + kFtsFrom + where.text +
                  QStringLiteral(" GROUP BY u.book");
        } else {
            sql = QStringLiteral("SELECT u.book AS b, COUNT(*) AS n FROM unit u WHERE (") + scan->text +
                  QStringLiteral(") ") + where.text + QStringLiteral(" GROUP BY u.book");
        }
        SqlStatement rows = m_edition.db().prepare(sql);
        bindValues(rows, where.values, bindMatch(rows, scan, expression));
        BookCounts counts;
        while (rows.next())
            counts.insert(int(rows.integer(0)), int(rows.integer(1)));
        return counts;
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search counts "));
        return {};
    }
}

// Counts the matches within the whole scope. An error gives 0, which climb takes as an empty rung
// and moves on.
int LangSearch::countInScope(const QString& expression, const SearchScope& scope)
{
    if (expression.isEmpty())
        return 0;
    try {
        if (std::optional<Pass> pass = quickPass(expression, false, 0, scope))
            return pass->inScope;
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("ladder count "));
        return 0;
    }
    const std::optional<SqlCondition> scan = m_scan->scanWhere(expression);
    const SqlCondition where = scope.sql();
    try {
        QString sql;
        if (!scan)
            sql = QStringLiteral("SELECT COUNT(*) AS n") + kFtsFrom + where.text;
        else
            sql = QStringLiteral("SELECT COUNT(*) AS n FROM unit u WHERE (") + scan->text + QStringLiteral(") ") +
                  where.text;
        SqlStatement rows = m_edition.db().prepare(sql);
        bindValues(rows, where.values, bindMatch(rows, scan, expression));
        return rows.next() ? int(rows.integer(0)) : 0;
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("ladder count "));
        return 0;
    }
}

Ladder LangSearch::ladder(const QString& query, bool bestFirst, int limit, const SearchScope& scope,
                          const PlaceKeep& keep)
{
    // One read transaction for the rungs' many statements (see unitsOf).
    Ladder answer;
    try {
        // All statements of the climb see the same state of the database, so hits and counts agree
        // with each other. Errors the steps have already handled do not reach the catch below.
        UserTransaction::run(m_edition.db(), [&] { answer = climb(query, bestFirst, limit, scope, keep); });
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("ladder "));
        return {};
    }
    return answer;
}

// Tries the three stricter expressions in turn and answers with the first that has a match in the
// scope; if none has, it falls back to any word as rung 4. The answer carries the rung's hits,
// further all-words hits if there is room, counts for both, and the spanning pairs.
Ladder LangSearch::climb(const QString& query, bool bestFirst, int limit, const SearchScope& scope,
                         const PlaceKeep& keep)
{
    // searchSpanning takes no place filter, so its hits are filtered here.
    const auto kept = [&keep](QList<SearchHit> hits) {
        if (keep)
            hits.removeIf([&keep](const SearchHit& hit) { return !keep(hit.unit); });
        return hits;
    };
    const QString folded = foldQuery(query);
    const QString rungs[3] = {ladderQuery(folded, 1), ladderQuery(folded, 2), ladderQuery(folded, 3)};
    const QString& allWords = rungs[2];
    if (allWords.isEmpty())
        return {};

    for (int rung = 1; rung <= 3; ++rung) {
        const QString& expression = rungs[rung - 1];
        // The same expression has just failed to produce an answer, so asking again would only
        // repeat the work.
        if (rung > 1 && expression == rungs[rung - 2])
            continue;
        // One pass gives the rung's count in the scope, its hits and its counts where the pack
        // allows it; otherwise each is its own query, the hits only once the count is known.
        std::optional<Pass> pass;
        try {
            pass = quickPass(expression, bestFirst, limit, scope);
        } catch (const SqlError& error) {
            reportFailure(error, QStringLiteral("ladder count "));
            continue;
        }
        // Judged before the place filter, so a rung can be chosen even if keep then removes all
        // its hits.
        if ((pass ? pass->inScope : countInScope(expression, scope)) == 0)
            continue;
        Ladder answer;
        answer.rung = rung;
        answer.hits = pass ? unitsOf(pass->seqs, keep) : searchMatch(expression, bestFirst, limit, scope, keep);
        if (expression != allWords) {
            // With a limit of 50 and 30 hits left after the filter, up to 20 broader ones are
            // sought. A negative limit leaves no room and so gives none.
            const int room = limit - int(answer.hits.size());
            if (room > 0) {
                // Kept by places in Bible order, the all-words units less the rung's whole pass
                // cost one more pass: FTS5's NOT over two common words costs many.
                std::optional<Pass> all;
                // The walk below needs the rung complete and in ascending order: equal sizes show
                // that the limit cut nothing off, and best first would have sorted by rank.
                if (keep && pass && !bestFirst && pass->seqs.size() == pass->inScope) {
                    try {
                        all = quickPass(allWords, false, -1, scope);
                    } catch (const SqlError& error) {
                        // The error leaves all empty, so the NOT query below takes over.
                        reportFailure(error, QStringLiteral("ladder "));
                    }
                }
                if (all) {
                    // Both in ascending order: one walk along the two.
                    QList<qint64> rest;
                    auto inRung = pass->seqs.cbegin();
                    for (const qint64 seq : all->seqs) {
                        if (rest.size() >= room)
                            break;
                        // With all-words units 3, 5, 8, 9 and rung units 5, 9, the walk leaves 3
                        // and 8. Neither side is ever read backwards.
                        while (inRung != pass->seqs.cend() && *inRung < seq)
                            ++inRung;
                        if (inRung == pass->seqs.cend() || *inRung != seq)
                            rest.append(seq);
                    }
                    answer.broader = unitsOf(rest, keep);
                } else {
                    // The brackets make NOT apply to each expression as a whole, whatever
                    // operators it holds.
                    answer.broader = searchMatch(QLatin1Char('(') + allWords + QStringLiteral(") NOT (") + expression +
                                                     QLatin1Char(')'),
                                                 bestFirst, room, scope, keep);
                }
            }
        }
        answer.rungCounts = pass ? pass->counts : countsMatch(expression, scope);
        // When the rung is the all-words query itself, both counts are the same and closeCounts
        // comes out empty.
        answer.allCounts = pass && expression == allWords ? pass->counts : countsMatch(allWords, scope);
        answer.spanning = kept(searchSpanning(folded, scope));
        return answer;
    }

    const QString anyWord = ladderQuery(folded, 4);
    std::optional<Pass> pass;
    try {
        // The last rung is ranked whatever the caller asked for, as true is passed in place of
        // bestFirst.
        pass = quickPass(anyWord, true, limit, scope);
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("search counts "));
        return {};
    }
    const BookCounts counts = pass ? pass->counts : countsMatch(anyWord, scope);
    // A quick pass also counts books outside the scope, so an answer of rung 4 can carry counts
    // and yet no hits.
    if (counts.isEmpty())
        return {};
    Ladder answer;
    answer.rung = 4;
    answer.hits = pass ? unitsOf(pass->seqs, keep) : searchMatch(anyWord, true, limit, scope, keep);
    answer.allCounts = counts;
    answer.rungCounts = counts;
    answer.spanning = kept(searchSpanning(folded, scope));
    return answer;
}

// Gives every matching number in the scope. Only the quick pass guarantees ascending order; the
// query below states none, so the caller sorts. Throws SqlError.
QList<qint64> LangSearch::seqsOf(const QString& expression, const SearchScope& scope)
{
    if (std::optional<Pass> pass = quickPass(expression, false, -1, scope))
        return pass->seqs;
    const SqlCondition where = scope.sql();
    SqlStatement rows = m_edition.db().prepare(QStringLiteral("SELECT f.rowid AS s") + kFtsFrom + where.text);
    rows.bind(1, expression);
    bindValues(rows, where.values, 2);
    QList<qint64> seqs;
    while (rows.next())
        seqs.append(rows.integer(0));
    return seqs;
}

// Finds places where units c and c + 1 hold all the words between them but neither does alone, and
// gives the first unit of each pair. With one word in unit 6 and the other in 7, the hit is unit
// 6.
QList<SearchHit> LangSearch::searchSpanning(const QString& query, const SearchScope& scope)
{
    const TypedWords typed = typedWords(foldQuery(query));
    // A single word cannot be divided between two units.
    if (typed.words.size() < 2)
        return {};
    // In character mode one word under three code points ends the search, because a pair has to
    // hold every word and leaving one out would give false pairs.
    if (m_edition.charMode()) {
        for (const QString& word : typed.words) {
            if (codePointCount(word) < 3)
                return {};
        }
    }
    try {
        // Each word's units stream in sequence order and are read only as far as the candidates
        // reach: common words hold tens of thousands of units, and the first pairs are enough.
        const auto streamOf = [&](const QString& word) {
            const QString expression = wideTerm(word);
            if (canPassQuickly(expression, scope)) {
                // If the word's set is known in full, the stream is built from it with bits, and
                // no statement is opened.
                if (const std::optional<WordSets::Split> known =
                        m_sets->split(QLatin1Char('(') + expression + QLatin1Char(')'));
                    known && known->rest.isEmpty())
                    return std::make_unique<SeqStream>(passOfRows(known->rows, -1, scope).seqs, true);
                return std::make_unique<SeqStream>(
                    m_edition.db().prepare(
                        QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ? ORDER BY rowid"),
                        expression),
                    *m_seqRuns, scope);
            }
            // This way reads the whole list at once; it is sorted because the binary search and
            // the ascending candidates depend on it.
            QList<qint64> seqs = seqsOf(expression, scope);
            std::sort(seqs.begin(), seqs.end());
            return std::make_unique<SeqStream>(std::move(seqs));
        };
        std::vector<std::unique_ptr<SeqStream>> words;
        for (const QString& word : typed.words)
            words.push_back(streamOf(word));
        std::vector<std::unique_ptr<SeqStream>> minus;
        for (const QString& word : typed.minus)
            minus.push_back(streamOf(word));
        // An excluded word in either unit rules out the pair.
        const auto inMinus = [&](qint64 seq) {
            return std::any_of(minus.cbegin(), minus.cend(), [seq](const auto& stream) { return stream->has(seq); });
        };
        // Every pair holds each word in one of its units, so the units of any one word, here the
        // longest (likely the rarest), give every candidate, in ascending order.
        qsizetype driver = 0;
        for (qsizetype i = 1; i < typed.words.size(); ++i) {
            if (codePointCount(typed.words[i]) > codePointCount(typed.words[driver]))
                driver = i;
        }

        QList<qint64> accepted;
        for (qsizetype i = 0; accepted.size() < kSpanningLimit; ++i) {
            const std::optional<qint64> s = words[driver]->at(i);
            if (!s)
                break;
            // The driver's unit may be the second or the first of the pair. Units 7 and 8 give the
            // candidates 6, 7 and then 7, 8.
            for (qint64 c : {*s - 1, *s}) {
                // Candidates never go down, so comparing with the last accepted one is enough to
                // refuse a repeat such as 7. Below 0 there is no unit to start a pair.
                if (c < 0 || (!accepted.isEmpty() && accepted.last() >= c) || inMinus(c) || inMinus(c + 1))
                    continue;
                bool everyHas = true;
                bool someLacksFirst = false;
                bool someLacksSecond = false;
                for (const auto& stream : words) {
                    const bool first = stream->has(c);
                    const bool second = stream->has(c + 1);
                    if (!first && !second) {
                        everyHas = false;
                        break;
                    }
                    someLacksFirst = someLacksFirst || !first;
                    someLacksSecond = someLacksSecond || !second;
                }
                // If no word is missing from one of the units, that unit holds them all by itself
                // and is no spanning match. The limit is tested again because one driver unit can
                // add two pairs, taking 99 to 101.
                if (everyHas && someLacksFirst && someLacksSecond && accepted.size() < kSpanningLimit)
                    accepted.append(c);
            }
        }
        return unitsOf(accepted);
    } catch (const SqlError& error) {
        reportFailure(error, QStringLiteral("spanning "));
        return {};
    }
}

QList<Suggestion> LangSearch::didYouMean(const QString& query)
{
    return m_suggestions->didYouMean(query);
}

// The content search reports its errors back through reportFailure of this object, so they are
// counted with the verse searches' failures.
QMap<ContentKind, int> LangSearch::contentCounts(const QString& query, MatchMode mode)
{
    return m_content->contentCounts(query, mode);
}

QList<ContentHit> LangSearch::searchContent(const QString& query, const QSet<ContentKind>& kinds, int limit,
                                            MatchMode mode)
{
    return m_content->searchContent(query, kinds, limit, mode);
}

// Unlike the two content calls above, this one lets SqlError through to the caller.
std::optional<OldWord> LangSearch::archaic(const QString& word)
{
    return m_content->archaic(word);
}

PatternSearch LangSearch::searchPattern(const QString& pattern, bool caseSensitive, int limit, const SearchScope& scope)
{
    return m_patterns->searchPattern(pattern, caseSensitive, limit, scope);
}

} // namespace qf
