/*
 * Gathers the original-language words behind a unit and derives numbers, renderings and running
 * text from them. originalRowsOf decides whether superscription rows belong to the unit, and
 * originalRunningTextOf reads that decision back from the rows, so it has to be given the rows
 * made for the same unit.
 */
#include "ui/verse/OriginalRows.h"

#include <algorithm>

#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"

using namespace Qt::StringLiterals;

namespace qf {

QList<OrigWord> originalRowsOf(CoreDb& core, LangDb& db, const Unit& unit)
{
    QList<OrigWord> rows;
    for (const Ref& kjv : unit.kjv) {
        const QList<OrigWord> words = core.origWords(kjv);
        const bool titled = kjv.verse == 1 &&
                            std::any_of(words.begin(), words.end(), [](const OrigWord& w) { return w.kind != u"w"_s; });
        // With its own verse-0 unit, the edition shows the superscription there. For verse 1 of
        // such a chapter only the rows of kind "w" are kept, or the title would appear under both
        // units.
        if (titled && db.holder(Ref{kjv.book, kjv.chapter, 0})) {
            for (const OrigWord& word : words)
                if (word.kind == u"w"_s)
                    rows.append(word);
            continue;
        }
        rows += words;
    }
    return rows;
}

QStringList originalRowIds(const OrigWord& row)
{
    QStringList ids = row.strongs.split(u' ', Qt::SkipEmptyParts);
    ids += row.strongsQere.split(u' ', Qt::SkipEmptyParts);
    return ids;
}

QString originalRowRendering(LangDb& db, const Ref& place, const OrigWord& row)
{
    if (db.lang() == u"en"_s)
        return {};
    QStringList texts;
    for (const QString& id : originalRowIds(row)) {
        const QString words = db.lexicon().renderingWords(place, id);
        // Two numbers that both render as "father" give it once; numbers without a rendering add
        // nothing.
        if (!words.isEmpty() && !texts.contains(words))
            texts.append(words);
    }
    return texts.join(u"; "_s);
}

QString originalRunningTextOf(CoreDb& core, const Unit& unit, const QList<OrigWord>& rows)
{
    // If originalRowsOf dropped the superscription, no row of kind "s" is left, and the verse-0
    // text stays out as well.
    const bool titled = std::any_of(rows.begin(), rows.end(), [](const OrigWord& w) { return w.kind == u"s"_s; });
    QStringList lines;
    for (const Ref& kjv : unit.kjv) {
        if (kjv.verse == 1 && titled) {
            const QString title = core.origVerse(Ref{kjv.book, kjv.chapter, 0}).value_or(QString());
            if (!title.isEmpty() && !lines.contains(title))
                lines.append(title);
        }
        const QString own = core.origVerse(kjv).value_or(QString());
        if (!own.isEmpty())
            lines.append(own);
    }
    return lines.join(u'\n');
}

} // namespace qf
