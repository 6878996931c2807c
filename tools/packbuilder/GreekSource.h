#pragma once
// Reads the Robinson–Pierpont Byzantine Greek New Testament: the accented verses and the same
// words with their Strong's numbers and parsings, matched word by word by their folded letters.
#include <QByteArray>
#include <QList>
#include <QString>

#include "OriginalText.h"

namespace qf {

struct CsvVerse
{
    int chapter = 0;
    int verse = 0;
    QString text;
};

// The rows of a "chapter,verse,text" file after its header; text fields may be quoted.
// Throws QfError (Format) on a row without numbers.
QList<CsvVerse> parseVerseCsv(const QByteArray& csv);

// The words and running texts of one book (40 to 66) in King James places, each verse's words
// numbered from 0: the printed (accented) word with the Strong's number(s) and parsing of its
// partner in the parsed file. A word one file has and the other lacks keeps what its own file
// gives. Verses are moved where the King James Version numbers them otherwise (the closing
// doxology of Romans). Throws QfError (Format) on a malformed file.
OriginalBook readGreekBook(const QByteArray& accented, const QByteArray& parsed, int book);

} // namespace qf
