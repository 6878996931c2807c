#pragma once
// Turns the raw OSIS markup of one SWORD verse into the program's tagged verse form: Strong's
// tags after their words, supplied words in brackets, red-letter word ranges beside the text,
// paragraph and section marks by word index, the superscription and the margin notes apart.
#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

struct OsisVerse
{
    QString text;          // tagged form, words separated by single spaces
    QString sup;           // tagged superscription (a psalm title); empty when none
    QString red;           // word ranges "0-4,9" of the words of Christ; empty when none
    QString note;          // the margin notes as plain text, one per line; empty when none
    QList<ParaMark> marks; // word -1: the mark stands before the verse
    int wordCount = 0;     // the words the tagged text holds, as its parser counts them

    friend bool operator==(const OsisVerse&, const OsisVerse&) = default;
};

// Never throws: unknown elements keep their text, unbalanced markup is tolerated.
OsisVerse renderOsisVerse(const QString& raw);

// The Strong's ids of an OSIS lemma attribute ("strong:H0430 lemma.TR:x" gives H430), in order.
QStringList strongsOfLemma(const QString& lemma);

} // namespace qf
