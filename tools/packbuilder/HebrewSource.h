#pragma once
// Reads the Westminster Leningrad Codex in the Open Scriptures Hebrew Bible markup: the words of
// a book with their lemma and morphology, moved into King James places through the verse map
// and the "KJV:" notes that mark where a King James verse begins inside a Hebrew one.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include "OriginalText.h"

namespace qf {

// Hebrew verse ("Mal.3.19") -> King James chapter and verse.
using HebrewVerseMap = QHash<QString, std::pair<int, int>>;

// The map of VerseMap.xml: where each listed Hebrew verse begins. Of a verse listed in parts
// only the first part counts.
// Throws QfError (Format) on malformed XML.
HebrewVerseMap parseVerseMap(const QByteArray& xml);

// The Strong's ids of an augmented lemma ("c/m/6529", "1254 a", "1008+"): prefix letters are
// dropped, each number becomes "H" + number, with its homograph letter only where the lexicon
// keys the number so; several are joined by a space. Empty when the lemma holds no number.
QString strongsOfLemma(const QString& lemma, const QSet<QString>& lexiconIds);

// The words and running texts of one book (1 to 39) in King James places, each verse's words
// numbered from 0. In a psalm whose King James verse 1 begins after the first word, the words
// before it are the title, at verse 0. Words of notes (the read forms of the margin) are not
// the printed text and are skipped. Throws QfError (Format) on malformed XML.
OriginalBook readHebrewBook(const QByteArray& xml, int book, const HebrewVerseMap& map,
                            const QSet<QString>& lexiconIds);

} // namespace qf
