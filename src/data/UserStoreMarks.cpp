// Marked places and own-verse scores of UserStore: read-only summaries for search and the examples
// of the word study.
#include "data/UserStore.h"
#include "data/UserTransaction.h"

namespace qf {

namespace {

// One tagged row of a single verse weighs as much as three visits: a verse tagged twice with n=5
// in heat scores 2*3 + 5 = 11.
constexpr int kStarredScore = 3;
// The visit query sorts by n descending before this cap, so the rows that fall off are those with
// the lowest n.
constexpr int kVisitRows = 300;

// Keeps tagged rows whose end equals their start. In SQL a comparison with NULL is not true, so a
// row with an empty end column is left out too.
const QString kSingleVerse = QStringLiteral("kind='verse' AND book_to=book AND kchapter_to=kchapter AND "
                                            "kverse_to=kverse");

// Reads the statement to its end. A row with no integer in one of its three columns is skipped,
// and the set folds a verse that comes up twice into one entry.
void addRefs(QSet<Ref>& refs, SqlStatement rows)
{
    while (rows.next()) {
        const auto book = rows.maybeInteger(0);
        const auto chapter = rows.maybeInteger(1);
        const auto verse = rows.maybeInteger(2);
        if (book && chapter && verse)
            refs.insert(Ref{int(*book), int(*chapter), int(*verse)});
    }
}

} // namespace

MarkedPlaces UserStore::taggedPlaces(std::optional<qint64> tagId)
{
    MarkedPlaces places;
    // Singles and ranges are read inside the same run call, so that both halves of the result
    // describe one state of the store.
    UserTransaction::run(m_db, [&] {
        const QString sql = QStringLiteral("SELECT DISTINCT book, kchapter, kverse FROM tagged WHERE ") + kSingleVerse;
        if (tagId) {
            addRefs(places.singles, m_db.prepare(sql + QStringLiteral(" AND tag_id=?"), *tagId));
            places.ranges = ranges(QStringLiteral("tag_id=?1"), *tagId);
        } else {
            addRefs(places.singles, m_db.prepare(sql));
            // The condition 1 holds for every row, so this asks for ranges without a tag filter
            // and has no value to bind.
            places.ranges = ranges(QStringLiteral("1"), std::nullopt);
        }
    });
    return places;
}

MarkedPlaces UserStore::notedRefs()
{
    MarkedPlaces places;
    UserTransaction::run(m_db, [&] {
        // UNION drops a verse that both tables name. The status test also leaves out outbox rows
        // whose status is NULL, since NULL != 'removed' is not true.
        addRefs(places.singles,
                m_db.prepare(QStringLiteral("SELECT DISTINCT book, kchapter, kverse FROM tagged WHERE ") +
                             kSingleVerse +
                             QStringLiteral(" UNION SELECT DISTINCT book, kchapter, kverse FROM outbox WHERE "
                                            "level='verse' AND status != 'removed'")));
        places.ranges = ranges(QStringLiteral("1"), std::nullopt);
    });
    return places;
}

QHash<Ref, int> UserStore::ownVerseScores()
{
    QHash<Ref, int> scores;
    UserTransaction::run(m_db, [&] {
        {
            // The inner block ends this statement before the visit query is prepared.
            SqlStatement rows =
                m_db.prepare(QStringLiteral("SELECT book, kchapter, kverse, COUNT(*) FROM tagged WHERE ") +
                             kSingleVerse + QStringLiteral(" GROUP BY book, kchapter, kverse"));
            while (rows.next()) {
                const auto book = rows.maybeInteger(0);
                const auto chapter = rows.maybeInteger(1);
                const auto verse = rows.maybeInteger(2);
                const auto n = rows.maybeInteger(3);
                // operator[] starts a missing verse at 0, so += works for the first tag count as
                // well as for visits added to it below.
                if (book && chapter && verse && n)
                    scores[Ref{int(*book), int(*chapter), int(*verse)}] += kStarredScore * int(*n);
            }
        }
        // Visits are numbered as the edition does, entries as King James does; they add up unconverted.
        SqlStatement rows = m_db.prepare(
            QStringLiteral("SELECT book, chapter, verse, n FROM heat WHERE level=2 AND n >= 2 ORDER BY n DESC LIMIT ?"),
            kVisitRows);
        // Rows with n=1 never get here, so a verse seen once and not tagged has no entry at all
        // instead of a score of 1.
        while (rows.next()) {
            const auto book = rows.maybeInteger(0);
            const auto chapter = rows.maybeInteger(1);
            const auto verse = rows.maybeInteger(2);
            const auto n = rows.maybeInteger(3);
            if (book && chapter && verse && n)
                scores[Ref{int(*book), int(*chapter), int(*verse)}] += int(*n);
        }
    });
    return scores;
}

} // namespace qf
