#pragma once
// What one edition does with one Strong's number, for the word-study sheet: the heading word, a
// short gloss in the primary language, the renderings and their counts, the books it occurs in,
// three example verses, other numbers rendered with the same words and the topics it touches.
// Computed once per sheet by synchronous reads of the open packs; nothing is written.

#include <functional>
#include <utility>

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/SearchScope.h"

namespace qf {

class LangDb;

struct WordStudy
{
    QString word;  // the tapped word without non-letter edges, else the commonest rendering; may be empty
    QString gloss; // single-spaced; may be empty
    RenderingTable renderings;
    BookCounts counts;         // book -> tagged units carrying the number
    QList<Unit> examples;      // at most three, best first, no unit twice
    QList<WordFamily> related; // at most six other numbers, most sample hits first
    QList<TopicCount> topics;  // most verses first, then by name

    int books() const { return int(counts.size()); }
    int verses() const;

    // The study of `number` in the edition `lang`, with the gloss taken from `glossLang` (the
    // primary language; its own lexicon, then its gloss table, then the core definition; English
    // goes straight to the core). `own` weighs the user's verses (may be empty); `word` is the
    // tapped word as printed or empty. Anything not found reads as empty; database errors pass on.
    static WordStudy read(CoreDb& core, LangDb& lang, const QString& number, LangDb& glossLang, const VerseWeights& own,
                          const QString& word);
};

// The units of the edition where the number stands: the edition's units covering each King James
// verse the core lists for it (each unit once, in verse order), else the edition's own tagged units.
QList<Unit> occurrenceUnits(CoreDb& core, LangDb& lang, const QString& number);
// Every run of white space as one space, trimmed.
QString wholeGloss(const QString& text);
// The word families of a typed word; empty means wordFamilies over the edition.
using FamiliesOf = std::function<QList<WordFamily>(const QString& word)>;
// At most six families the edition renders with the number's two commonest words (never the number
// itself) whose own commonest rendering is one of its first three; most sample hits first. A pack
// that stores them gives them to the study instead (EditionLexicon::storedRelated).
QList<WordFamily> relatedNumbers(LangDb& lang, const QString& number, const RenderingTable& renderings,
                                 const FamiliesOf& familiesOf = {});

} // namespace qf
