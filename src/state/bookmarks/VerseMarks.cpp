/*
 * Translates between an edition's units and the user's tag entries, which are stored by King James
 * verse. Reading and untagging both go through each King James verse of the unit and describe
 * multi-verse entries in the edition's own numbers through spanNumbers.
 */
#include "state/bookmarks/VerseMarks.h"

#include <QMap>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A verse the edition does not hold keeps its King James number, so a range can still be labelled.
Ref nativeOf(LangDb& db, const Ref& kjv)
{
    const auto unit = db.holder(kjv);
    return unit ? unit->ref : kjv;
}

} // namespace

QString spanNumbers(LangDb& db, const Ref& from, const Ref& to)
{
    const Ref a = nativeOf(db, from);
    const Ref b = nativeOf(db, to);
    const QString start = QString::number(a.chapter) + u':' + QString::number(a.verse);
    // Compared after conversion: a range of two King James verses held by one native unit 3:16
    // reads just "3:16".
    if (a == b)
        return start;
    if (a.book == b.book && a.chapter == b.chapter)
        return start + u'-' + QString::number(b.verse);
    return start + u'-' + QString::number(b.chapter) + u':' + QString::number(b.verse);
}

VerseSheetMarks verseMarksOf(UserStore& user, LangDb& db, const Unit& unit)
{
    VerseSheetMarks marks;
    QMap<qint64, QStringList> ranges;
    for (const Ref& kjv : unit.kjv) {
        for (const TaggedVerse& entry : user.marksCovering(kjv)) {
            marks.tagIds.insert(entry.tagId);
            if (entry.from == entry.to)
                continue;
            const QString text = spanNumbers(db, entry.from, entry.to);
            QStringList& list = ranges[entry.tagId];
            // A range covering two of the unit's verses comes up once for each, but its text is
            // listed once.
            if (!list.contains(text))
                list.append(text);
        }
    }
    for (auto it = ranges.cbegin(); it != ranges.cend(); ++it)
        marks.spanLabels.insert(it.key(), it.value().join(u", "_s));
    return marks;
}

QStringList setVerseMark(UserStore& user, LangDb& db, const Unit& unit, qint64 tagId, bool on)
{
    QStringList removed;
    for (const Ref& kjv : unit.kjv) {
        if (on) {
            user.setTagged(tagId, kjv, true);
            continue;
        }
        for (const TaggedVerse& entry : user.untagCovering(tagId, kjv)) {
            if (entry.from == entry.to)
                continue;
            const QString text = spanNumbers(db, entry.from, entry.to);
            // Different entries can give the same text, which is reported once though each is
            // deleted.
            if (!removed.contains(text))
                removed.append(text);
        }
    }
    return removed;
}

} // namespace qf
