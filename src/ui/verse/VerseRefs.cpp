/*
 * Turns King James references into the units of an edition that hold them, and those units into
 * text. A range within one chapter goes verse by verse through the first unit covering each verse,
 * while a span over chapters and books takes its verses from the edition's place map and keeps
 * every covering unit. Both drop repeats by the unit's sequence number, since one unit can hold
 * several verses. The hover text walks its range like the single-chapter lookup, with limits of
 * its own.
 */
#include "ui/verse/VerseRefs.h"

#include <algorithm>

#include <QSet>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Counts units rather than verses, so a unit holding several verses uses up one line.
constexpr int kHoverLines = 4;
constexpr int kHoverChars = 700;

std::optional<Unit> firstCovering(LangDb& db, const Ref& kjv)
{
    const QList<Unit> units = db.covering(kjv);
    if (units.isEmpty())
        return std::nullopt;
    return units.first();
}

} // namespace

LangDb* editionFor(const DatabaseKeeper& databases, const Reading& reading, const QString& lang)
{
    if (LangDb* open = databases.lang(lang))
        return open;
    return reading.lang();
}

QString unitPlainText(LangDb& db, const Unit& unit)
{
    const QString joiner = db.meta().value(u"word_join"_s, u" "_s);
    if (joiner == u" "_s)
        return plainText(unit.text);
    return plainJoined(unit.text, joiner);
}

QList<Unit> refUnits(LangDb& db, const Ref& ref, int end, int max)
{
    QList<Unit> result;
    QSet<qint64> seen;
    // With verse 16 and an end of 0 this gives 16, so the loop still runs for the start verse.
    const int last = std::max(ref.verse, end);
    for (int verse = ref.verse; verse <= last && result.size() < max; ++verse) {
        const auto unit = firstCovering(db, Ref{ref.book, ref.chapter, verse});
        // When one unit holds verses 3 and 4, the range 3 to 5 gives two units. A verse without a
        // unit is passed over and does not count toward the cap.
        if (!unit || seen.contains(unit->seq))
            continue;
        seen.insert(unit->seq);
        result.append(*unit);
    }
    return result;
}

QList<Unit> spanUnits(LangDb& db, const Ref& start, const Ref& end, std::optional<int> max)
{
    QList<Unit> result;
    QSet<qint64> seen;
    for (int book = start.book; book <= end.book; ++book) {
        QList<Ref> verses;
        for (const Ref& kjv : db.kjvPlaces(book).native.keys())
            if (kjv >= start && kjv <= end)
                verses.append(kjv);
        // Sorted so that the units come out in verse order and a cap keeps the earliest ones.
        std::sort(verses.begin(), verses.end());
        // Every unit of a verse counts: a verse split over two units is copied whole.
        for (const Ref& kjv : verses) {
            for (const Unit& unit : db.covering(kjv)) {
                if (max && result.size() >= *max)
                    return result;
                if (seen.contains(unit.seq))
                    continue;
                seen.insert(unit.seq);
                result.append(unit);
            }
        }
    }
    return result;
}

QString refKey(const Ref& ref, int end)
{
    return u"%1:%2:%3-%4"_s.arg(ref.book).arg(ref.chapter).arg(ref.verse).arg(end);
}

QString refHoverTextOf(LangDb& db, const Ref& ref, int verseEnd)
{
    QStringList lines;
    QSet<qint64> seen;
    const int last = std::max(ref.verse, verseEnd);
    for (int verse = ref.verse; verse <= last && lines.size() < kHoverLines; ++verse) {
        const auto unit = firstCovering(db, Ref{ref.book, ref.chapter, verse});
        if (!unit || seen.contains(unit->seq))
            continue;
        seen.insert(unit->seq);
        // The number is the unit's own verse, which can differ from the King James verse looked
        // up.
        lines.append(QString::number(unit->ref.verse) + u' ' + unitPlainText(db, *unit));
    }
    if (lines.isEmpty())
        return {};
    QString text =
        db.labels().kjvRangeLabel(ref, verseEnd) + u"  ("_s + db.versionOf(ref.book) + u")\n"_s + lines.join(u'\n');
    // The label line counts toward the limit and the ellipsis comes on top, so the result has at
    // most 701 characters.
    if (text.size() > kHoverChars)
        text = text.left(kHoverChars) + u"…"_s;
    return text;
}

} // namespace qf
