/*
 * Turns tagged entries into keys, history lines and copy text, and works out list positions for a
 * dragged row. tagVerseAsEntry() produces the history line that tagTextLine() can then turn into
 * text. For a drag, dropIndexWithout() gives the index that movedIds() expects as its target. None
 * of these functions changes stored data.
 */
#include "ui/tags/TagEntries.h"

#include "data/quote/QuoteDepths.h"
#include "data/scripture/LangDb.h"
#include "platform/Guarded.h"
#include "state/reading/Reading.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

QString entryKey(const TaggedVerse& entry)
{
    if (entry.kind != u"verse"_s)
        return entry.kind + u'-' + entry.key;
    auto place = [](const Ref& r) {
        return QString::number(r.book) + u'.' + QString::number(r.chapter) + u'.' + QString::number(r.verse);
    };
    QString key = place(entry.from);
    if (!entry.isRange())
        return key;
    const Ref& a = entry.from;
    const Ref& b = entry.to;
    // The end repeats only what differs from the start: the verse alone in the same chapter,
    // chapter and verse in the same book, otherwise the full place.
    if (a.book == b.book && a.chapter == b.chapter)
        return key + u'-' + QString::number(b.verse);
    if (a.book == b.book)
        return key + u'-' + QString::number(b.chapter) + u'.' + QString::number(b.verse);
    return key + u'-' + place(b);
}

HistoryEntry tagVerseAsEntry(const Reading& reading, const QString& primary, const TaggedVerse& entry)
{
    HistoryEntry line;
    line.id = 0;
    line.time = entry.time;
    const QString lang = entry.lang.isEmpty() ? primary : entry.lang;
    if (entry.kind == u"strongs"_s) {
        line.kind = HistoryKind::Strongs;
        line.extra = entry.key;
        line.lang = lang;
        // Word studies and topics return without a King James place, which is why tagTextLine()
        // falls back to the verse line for them.
        return line;
    }
    if (entry.kind == u"topic"_s) {
        line.kind = HistoryKind::Topic;
        // The part after the bar is the label to show, or the key again when the entry has none.
        line.extra = entry.key + u'|' + (entry.label.isEmpty() ? entry.key : entry.label);
        line.lang = lang;
        return line;
    }
    line.kind = HistoryKind::Read;
    line.lang = primary;
    line.kjv = entry.from;
    // This value stands unless the primary edition is open and holds the verse; only then does
    // that edition's own place replace it.
    line.native = entry.from;
    guarded(u"tag entry place"_s, [&] {
        if (LangDb* edition = reading.lang())
            if (const std::optional<Unit> unit = edition->holder(entry.from))
                line.native = unit->ref;
    });
    line.extra = u"v"_s;
    if (entry.isRange())
        line.kjvTo = entry.to;
    return line;
}

QString tagTextLine(const Reading& reading, const TagEntryTexts& texts, const HistoryEntry& entry, const QString& note,
                    QuoteDepths& depths)
{
    // Prepared first as the fallback: the text below stays empty when there is no King James
    // place, no open edition or an empty quote.
    const QString line = texts.verseLine(entry);
    QString text;
    if (entry.kjv) {
        guarded(u"tag copy"_s, [&] {
            if (LangDb* edition = reading.lang()) {
                const QList<Unit> units =
                    spanUnits(*edition, *entry.kjv, entry.kjvTo.value_or(*entry.kjv), std::nullopt);
                text = texts.quote(*edition, units, depths);
            }
        });
    }
    if (!text.isEmpty())
        return note.isEmpty() ? text : text + u"\n("_s + note + u')';
    return note.isEmpty() ? line : line + u"  ("_s + note + u')';
}

std::optional<int> dropIndexWithout(int from, int dropRow)
{
    // Taking the row out shifts the rows after it up by one. From row 1, a drop before row 3 gives
    // 2, while drops before row 1 or row 2 both give 1, where the row already was.
    const int to = dropRow > from ? dropRow - 1 : dropRow;
    if (to == from)
        return std::nullopt;
    return to;
}

QList<qint64> movedIds(QList<qint64> ids, int from, int to)
{
    if (from < 0 || from >= ids.size())
        return ids;
    const qint64 id = ids.takeAt(from);
    // The clamp uses the size after removal, so the largest index appends. Moving from 1 to 2 in
    // 10, 20, 30, 40 leaves 10, 30, 40 and then gives 10, 30, 20, 40.
    ids.insert(std::clamp(to, 0, int(ids.size())), id);
    return ids;
}

} // namespace qf
