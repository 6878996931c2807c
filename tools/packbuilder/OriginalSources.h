#pragma once
// The original-language words of the core pack from the carried sources: the Hebrew Old
// Testament and the Greek New Testament in King James places, with transliterations, glosses
// from the Strong's dictionaries and the credit lines of both sources.
#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include "LexiconEntries.h"
#include "OriginalText.h"
#include "PackWriter.h"

namespace qf {

struct OriginalSources
{
    std::vector<OriginalWord> words;   // books 1 to 66, then by chapter, verse and position
    std::vector<OriginalVerse> verses; // in the same order
    QList<SourceCredit> credits;       // Hebrew, then Greek
    int unaligned = 0;                 // Greek verses matched by alignment
};

// Reads every book under `folder` (which holds "oshb-wlc" and "byzantine-rp2018"). `glosses`
// maps each lexicon id to its short gloss (possibly empty); its keys are the ids the lexicon
// has. Books are read on several threads. Throws QfError (Io, Format) when a file is missing
// or malformed.
OriginalSources readOriginalSources(const QString& folder, const QHash<QString, QString>& glosses);

// Fills what the dictionaries lack from the words: an entry without lemma or transliteration
// takes the commonest word form carrying its id and that form's transliteration; an id the
// words carry and the lexicon lacks gets an entry of its own, after the others in id order.
void fillLexiconGaps(QList<LexiconEntry>& lexicon, const std::vector<OriginalWord>& words);

} // namespace qf
