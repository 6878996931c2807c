#include "state/reading/ChapterAlignment.h"

#include <algorithm>
#include <utility>

#include <QHash>
#include <QSet>

#include "data/scripture/LangDb.h"

namespace qf {

namespace {

// Per edition and King James chapter: does the edition hold King James verse 0 of it?
using Verse0Answers = QHash<QString, bool>;

// The unit's King James verses, with verse 0 of the chapter in front when the unit covers verse 1
// and its edition has no unit of its own for verse 0 (a psalm title folded into verse 1).
QList<Ref> alignedRefs(LangDb& edition, const Unit& unit, Verse0Answers& answers)
{
    const QList<Ref>& kjv = unit.kjv;
    const auto first = std::find_if(kjv.cbegin(), kjv.cend(), [](const Ref& ref) { return ref.verse == 1; });
    if (first == kjv.cend())
        return kjv;
    const QString key = edition.lang() + QLatin1Char('.') + QString::number(first->book) + QLatin1Char('.') +
                        QString::number(first->chapter);
    auto answer = answers.constFind(key);
    if (answer == answers.constEnd())
        answer = answers.insert(key, edition.holder(Ref{first->book, first->chapter, 0}).has_value());
    if (*answer)
        return kjv;
    QList<Ref> refs{Ref{first->book, first->chapter, 0}};
    refs.append(kjv);
    return refs;
}

struct ParallelSide
{
    QString code;
    QHash<Ref, QList<Unit>> holders; // per King James verse, the units claiming it in reading order
    QSet<qint64> placed;             // sequence numbers already shown in a row
    QHash<Ref, int> asked;           // per King James verse, how many primary units asked so far
};

ParallelSide readSide(LangDb& edition, int book, const QList<int>& kjvChapters, Verse0Answers& answers)
{
    ParallelSide side;
    side.code = edition.lang();
    QSet<qint64> read;
    for (int kchapter : kjvChapters) {
        for (int native : edition.nativeChaptersForKjv(book, kchapter)) {
            for (const Unit& unit : edition.chapter(book, native)) {
                if (read.contains(unit.seq))
                    continue;
                read.insert(unit.seq);
                for (const Ref& ref : alignedRefs(edition, unit, answers))
                    side.holders[ref].append(unit);
            }
        }
    }
    return side;
}

} // namespace

QList<Unit> AlignedRow::primaries() const
{
    QList<Unit> units{unit};
    units.append(merged);
    return units;
}

QList<AlignedRow> ChapterAlignment::rowsFor(LangDb& primary, const QList<LangDb*>& parallels, int book, int chapter)
{
    const QList<Unit> units = primary.chapter(book, chapter);
    if (units.isEmpty())
        return {};

    Verse0Answers answers;
    QList<QList<Ref>> unitRefs;
    unitRefs.reserve(units.size());
    QHash<Ref, int> claims;
    QList<int> kjvChapters;
    for (const Unit& unit : units) {
        unitRefs.append(alignedRefs(primary, unit, answers));
        for (const Ref& ref : unitRefs.last()) {
            ++claims[ref];
            if (!kjvChapters.contains(ref.chapter))
                kjvChapters.append(ref.chapter);
        }
    }

    // A map holds one entry per code, so a code listed twice is aligned once.
    QList<ParallelSide> sides;
    QSet<QString> seen;
    for (LangDb* edition : parallels) {
        if (edition == nullptr || seen.contains(edition->lang()))
            continue;
        seen.insert(edition->lang());
        sides.append(readSide(*edition, book, kjvChapters, answers));
    }

    QList<AlignedRow> rows;
    for (qsizetype i = 0; i < units.size(); ++i) {
        QMap<QString, QList<Unit>> entries;
        bool placedAny = false;
        bool alreadyShown = false;
        for (ParallelSide& side : sides) {
            QList<Unit> out;
            for (const Ref& ref : unitRefs[i]) {
                const QList<Unit> holders = side.holders.value(ref);
                QList<Unit> candidates;
                for (const Unit& unit : holders) {
                    if (!side.placed.contains(unit.seq))
                        candidates.append(unit);
                }
                const int asked = ++side.asked[ref];
                const int claimed = claims.value(ref, 1);
                // While other primary units still claim the verse, leave them the rest.
                if (asked < claimed && candidates.size() > 1)
                    candidates.resize(1);
                bool took = false;
                for (const Unit& unit : std::as_const(candidates)) {
                    if (side.placed.contains(unit.seq))
                        continue;
                    side.placed.insert(unit.seq);
                    out.append(unit);
                    took = true;
                }
                if (!took && !holders.isEmpty())
                    alreadyShown = true;
            }
            if (!out.isEmpty())
                placedAny = true;
            entries.insert(side.code, out);
        }
        if (!rows.isEmpty() && !sides.isEmpty() && !placedAny && alreadyShown)
            rows.last().merged.append(units[i]);
        else
            rows.append(AlignedRow{units[i], {}, entries});
    }
    return rows;
}

} // namespace qf
