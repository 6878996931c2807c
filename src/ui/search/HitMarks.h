#pragma once
// Which printed words of a verse row are marked as hits of the search, and the styled spans of a
// verse text with those marks: by Strong's tag for a Strong's query, by matched position for a
// pattern, else by the folded query words and their stems. Pure; no widget.

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "state/search/SearchResults.h"

namespace qf {

struct HitMarks
{
    QStringList words;                // folded query words
    QStringList stems;                // their stems, in the same order
    bool phrase = false;              // only whole words are marked
    std::optional<QString> strongsId; // marks words tagged with it
    bool pattern = false;             // marks the matched positions
    QHash<qint64, QSet<int>> positions;

    static HitMarks of(const SearchResults& results);
    // Whether a printed word is a hit of the query words: folded, stripped of leading and trailing
    // marks that are neither letters nor digits, equal to a query word or (outside phrases)
    // beginning with a stem of four or more characters, or a stem of three with "s", "es" or "'s".
    bool isHit(const QString& word) const;
    // Whether word `index` of the unit is marked.
    bool marks(const Word& word, qint64 seq, int index) const;
};

// One styled piece of a verse row's text.
struct VerseSpan
{
    enum class Style
    {
        Plain,
        Superscription,
        Marked,
        Red,
        MarkedRed,
        Supplied,
    };
    QString text;
    Style style = Style::Plain;

    friend bool operator==(const VerseSpan&, const VerseSpan&) = default;
};

// The superscription (when any) and a space, then each word with the joiner between words.
QList<VerseSpan> verseSpans(const Unit& unit, const QString& joiner, bool redLetters, const HitMarks& marks);

} // namespace qf
