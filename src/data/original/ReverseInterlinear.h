#pragma once
// The content of one chapter of a tagged edition shown as a reverse interlinear: each verse cut into
// runs of the reader's words, each run set over the original words behind its Strong's numbers with
// a short gloss. The match takes the edition's exact word positions when it has them, then the
// number, the gloss and the order of the words, and finally the lexicon. Synchronous reads only.

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

class CoreDb;
class LangDb;

// One column: a run of the edition's words over its original words.
struct RilWord
{
    QString text;        // the run's words joined by the edition's word joiner
    QStringList strongs; // the ids of the run's last word; empty for an untagged run
    QString orig;        // shown original forms found for the ids, distinct, joined by " "
    QString gloss;       // short glosses found for the ids, distinct, joined by "; "
    bool hebrew = false; // the first id begins with "H"

    bool tagged() const { return !strongs.isEmpty(); }

    friend bool operator==(const RilWord&, const RilWord&) = default;
};

struct RilVerse
{
    Unit unit;
    QList<RilWord> columns;
    QList<RilWord> titleColumns; // of the superscription; empty without one
    bool titleOnly = false;      // a Psalms unit that covers only King James verse 0

    friend bool operator==(const RilVerse&, const RilVerse&) = default;
};

// One entry per unit of the native chapter, in text order. Errors of the word-position table are
// swallowed (the rows read before the error are used); other database errors pass on.
QList<RilVerse> reverseInterlinearChapter(LangDb& lang, CoreDb& core, int book, int chapter);
// Whether some verse has a tagged column in its text (titles do not count).
bool rilHasTags(const QList<RilVerse>& verses);
// Whether the edition has tagged words; a failing query counts as yes. The first answer per
// language code is kept for the process (process-wide).
bool rilLangHasTags(LangDb& lang);
// Forgets every kept answer of rilLangHasTags; for tests only.
void resetRilLangTags();
// The edition's chapter before (step -1) or after (step +1), across the books it names; nothing
// past either end.
std::optional<std::pair<int, int>> rilNeighbour(LangDb& lang, int book, int chapter, int step);

} // namespace qf
