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

UserStore::TagMarks UserStore::verseMarks()
{
    TagMarks marks;
    // One plain scan for every tag at once: each entry's two ends come packed in one integer each,
    // so a single verse costs two column reads and goes into the hash sets. Only the few other
    // entries are read whole, by id, then sorted. Walking the place index instead would look up
    // every entry it holds.
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT %1, book_to * 1000000 + kchapter_to * 1000 + kverse_to, tag_id, id FROM "
                                    "tagged NOT INDEXED WHERE kind='verse'")
                         .arg(kPacked));
    QByteArray others = "[";
    qint64 lastTag = 0;
    MarkedPlaces* ofTag = nullptr;
    while (rows.next()) {
        const auto from = rows.maybeInteger(0);
        const auto to = rows.maybeInteger(1);
        if (!from || !to || *from != *to) {
            others += QByteArray::number(rows.integerOr(3, 0)) + ',';
            continue;
        }
        const Ref ref = Ref::fromPacked(*from);
        marks.any.singles.insert(ref);
        const auto tag = rows.maybeInteger(2);
        if (!tag)
            continue; // asked for by no tag id
        if (!ofTag || *tag != lastTag) {
            ofTag = &marks.byTag[*tag];
            lastTag = *tag;
        }
        ofTag->singles.insert(ref);
    }
    if (others.size() > 1) {
        others.back() = ']';
        SqlStatement entries = m_db.prepare(
            QStringLiteral("SELECT %1 FROM tagged WHERE id IN (SELECT value FROM json_each(?))").arg(entryColumns()),
            QString::fromLatin1(others));
        while (entries.next()) {
            std::optional<TaggedVerse> entry = entryOf(entries);
            if (!entry || !entry->isRange())
                continue;
            marks.any.ranges.append(*entry);
            marks.byTag[entry->tagId].ranges.append(std::move(*entry));
        }
    }
    const auto inOrder = [](QList<TaggedVerse>& ranges) {
        std::sort(ranges.begin(), ranges.end(), [](const TaggedVerse& x, const TaggedVerse& y) {
            if (const int order = x.from.compareTo(y.from))
                return order < 0;
            return x.id < y.id;
        });
    };
    inOrder(marks.any.ranges);
    for (MarkedPlaces& places : marks.byTag)
        inOrder(places.ranges);
    return marks;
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

const UserStore::TagMarks& UserStore::tagMarks(MarksCache& cache)
{
    if (!cache.tagged)
        UserTransaction::run(m_db, [&] { cache.tagged = verseMarks(); });
    return *cache.tagged;
}

MarkedPlaces UserStore::taggedPlaces(std::optional<qint64> tagId)
{
    const TagMarks& marks = tagMarks(marksCache());
    return tagId ? marks.byTag.value(*tagId) : marks.any;
}

MarkedPlaces UserStore::notedRefs()
{
    MarksCache& cache = marksCache();
    if (cache.noted)
        return *cache.noted;
    MarkedPlaces places;
    UserTransaction::run(m_db, [&] {
        places = tagMarks(cache).any;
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
