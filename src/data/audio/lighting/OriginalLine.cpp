/*
 * Cuts a line into pieces at whitespace and, for Hebrew, after each maqaf, and marks the pieces
 * that count as words. Joined in order, the pieces give the line back unchanged. The word count is
 * taken from these same pieces, and the check against a timed verse uses that count, so cutting
 * and lighting agree on what a word is.
 */
#include "data/audio/lighting/OriginalLine.h"

#include <QRegularExpression>

namespace qf {

namespace {

constexpr QChar kMaqaf = QChar(0x05BE);

// A piece without a letter from alef to tav is no word, nor is one that consists of exactly one of
// the three listed letters.
bool isHebrewWord(const QString& piece)
{
    static const QRegularExpression letter(QStringLiteral("[\\x{05D0}-\\x{05EA}]"));
    static const QStringList loneMarks = {QStringLiteral("\u05E4"), QStringLiteral("\u05E1"), QStringLiteral("\u05E3")};
    return letter.match(piece).hasMatch() && !loneMarks.contains(piece);
}

// With "-" standing for the maqaf, "ab-cd" gives "ab-" and "cd". A maqaf at the very end leaves no
// empty piece after it.
void addText(QList<LinePiece>& pieces, const QString& text, bool hebrew)
{
    if (!hebrew) {
        pieces.append(LinePiece{text, true});
        return;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kMaqaf) {
            pieces.append(LinePiece{text.mid(start, i + 1 - start), false});
            start = i + 1;
        }
    }
    if (start < text.size())
        pieces.append(LinePiece{text.mid(start), false});
}

} // namespace

QList<LinePiece> originalLinePieces(const QString& line, bool hebrew)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QList<LinePiece> pieces;
    qsizetype at = 0;
    QRegularExpressionMatchIterator runs = space.globalMatch(line);
    while (runs.hasNext()) {
        const QRegularExpressionMatch run = runs.next();
        if (run.capturedStart() > at)
            addText(pieces, line.mid(at, run.capturedStart() - at), hebrew);
        pieces.append(LinePiece{run.captured(), false});
        at = run.capturedEnd();
    }
    if (at < line.size())
        addText(pieces, line.mid(at), hebrew);
    if (hebrew) {
        for (LinePiece& piece : pieces) {
            if (!piece.text.trimmed().isEmpty())
                piece.isWord = isHebrewWord(piece.text);
        }
    }
    return pieces;
}

int originalLineWordCount(const QString& line, bool hebrew)
{
    int count = 0;
    for (const LinePiece& piece : originalLinePieces(line, hebrew)) {
        if (piece.isWord)
            ++count;
    }
    return count;
}

bool lineLights(const QString& line, bool hebrew, int wordCount)
{
    if (wordCount <= 0 || line.isEmpty())
        return false;
    if (hebrew && (line.contains(u'[') || line.contains(u'(')))
        return false;
    return wordCount == originalLineWordCount(line, hebrew);
}

} // namespace qf
