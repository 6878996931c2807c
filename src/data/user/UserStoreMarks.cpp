// Marked places and own-verse scores of UserStore: read-only summaries for search and the examples
// of the word study.
#include <algorithm>
#include <utility>

#include "data/user/UserStore.h"
#include "data/user/UserTransaction.h"

namespace qf {

namespace {

constexpr int kStarredScore = 3;
constexpr int kVisitRows = 300;

const QString kSingleVerse = QStringLiteral("kind='verse' AND book_to=book AND kchapter_to=kchapter AND "
                                            "kverse_to=kverse");

// A place as book * 1000000 + chapter * 1000 + verse. A value of another type in a place column
// (which the store never writes) packs into a place no verse has, so it marks nothing.
const QString kPacked = QStringLiteral("book * 1000000 + kchapter * 1000 + kverse");

void addPacked(QSet<Ref>& refs, SqlStatement rows)
{
    while (rows.next())
        if (const auto packed = rows.maybeInteger(0))
            refs.insert(Ref::fromPacked(*packed));
}

} // namespace

MarkedPlaces UserStore::verseMarks(std::optional<qint64> tagId)
{
    MarkedPlaces places;
    // One plain scan: each entry's two ends come packed in one integer each, so a single verse costs
    // two column reads and goes into the hash set; only the few ranges are read whole, then sorted.
    // Walking the place index instead would look up every entry it holds.
    QString sql = QStringLiteral("SELECT %1, book_to * 1000000 + kchapter_to * 1000 + kverse_to, %2 FROM tagged "
                                 "NOT INDEXED WHERE kind='verse'")
                      .arg(kPacked, entryColumns());
    SqlStatement rows = tagId ? m_db.prepare(sql + QStringLiteral(" AND tag_id=?"), *tagId) : m_db.prepare(sql);
    while (rows.next()) {
        const auto from = rows.maybeInteger(0);
        const auto to = rows.maybeInteger(1);
        if (from && to && *from == *to) {
            places.singles.insert(Ref::fromPacked(*from));
        } else if (auto entry = entryOf(rows, 2)) {
            if (entry->isRange())
                places.ranges.append(std::move(*entry));
        }
    }
    std::sort(places.ranges.begin(), places.ranges.end(), [](const TaggedVerse& x, const TaggedVerse& y) {
        if (const int order = x.from.compareTo(y.from))
            return order < 0;
        return x.id < y.id;
    });
    return places;
}

UserStore::MarksCache& UserStore::marksCache()
{
    // Inside an open transaction the rows may still roll back, which moves no stamp: read afresh.
    const std::pair<qint64, qint64> stamp =
        UserTransaction::inTransaction(m_db) ? std::pair<qint64, qint64>{-1, -1} : m_db.changeStamp();
    if (stamp.first < 0 || stamp != m_marks.stamp) {
        m_marks = {};
        m_marks.stamp = stamp;
    }
    return m_marks;
}

MarkedPlaces UserStore::taggedPlaces(std::optional<qint64> tagId)
{
    MarksCache& cache = marksCache();
    const qint64 key = tagId.value_or(kAnyTag);
    if (const auto kept = cache.tagged.constFind(key); kept != cache.tagged.constEnd())
        return *kept;
    MarkedPlaces places;
    UserTransaction::run(m_db, [&] { places = verseMarks(tagId); });
    cache.tagged.insert(key, places);
    return places;
}

MarkedPlaces UserStore::notedRefs()
{
    MarksCache& cache = marksCache();
    if (cache.noted)
        return *cache.noted;
    MarkedPlaces places;
    UserTransaction::run(m_db, [&] {
        places = verseMarks(std::nullopt);
        addPacked(places.singles,
                  m_db.prepare(QStringLiteral("SELECT ") + kPacked +
                               QStringLiteral(" FROM outbox WHERE level='verse' AND status != 'removed'")));
    });
    cache.noted = places;
    return places;
}

QHash<Ref, int> UserStore::ownVerseScores()
{
    QHash<Ref, int> scores;
    UserTransaction::run(m_db, [&] {
        {
            SqlStatement rows =
                m_db.prepare(QStringLiteral("SELECT book, kchapter, kverse, COUNT(*) FROM tagged WHERE ") +
                             kSingleVerse + QStringLiteral(" GROUP BY book, kchapter, kverse"));
            while (rows.next()) {
                const auto book = rows.maybeInteger(0);
                const auto chapter = rows.maybeInteger(1);
                const auto verse = rows.maybeInteger(2);
                const auto n = rows.maybeInteger(3);
                if (book && chapter && verse && n)
                    scores[Ref{int(*book), int(*chapter), int(*verse)}] += kStarredScore * int(*n);
            }
        }
        // Visits are numbered as the edition does, entries as King James does; they add up unconverted.
        SqlStatement rows = m_db.prepare(
            QStringLiteral("SELECT book, chapter, verse, n FROM heat WHERE level=2 AND n >= 2 ORDER BY n DESC LIMIT ?"),
            kVisitRows);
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
