#pragma once
// Lighting the words of an original-language line: its pieces (words, spacing, marks; a Hebrew word
// is cut after each maqaf) and whether its words line up one by one with a timed verse.

#include <QList>
#include <QString>

namespace qf {

struct LinePiece
{
    QString text;
    bool isWord = false; // can be lit; spacing and marks cannot

    friend bool operator==(const LinePiece&, const LinePiece&) = default;
};

// What the verse page lights.
struct VerseLight
{
    int word = -1; // index among the line's word pieces
    int row = -1;  // row of the original word table

    friend bool operator==(const VerseLight&, const VerseLight&) = default;
};

QList<LinePiece> originalLinePieces(const QString& line, bool hebrew);
int originalLineWordCount(const QString& line, bool hebrew);
// True when the line's words can light one by one from a timed verse of `wordCount` words; a Hebrew
// line holding "[" or "(" never does.
bool lineLights(const QString& line, bool hebrew, int wordCount);

} // namespace qf
