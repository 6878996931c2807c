/*
 * Tells which words of a verse are hits and cuts the verse into styled spans. HitMarks::of copies
 * what it needs from the search results; verseSpans then parses a unit into words and asks marks()
 * about each, which tests by tag, by position or, through isHit, by spelling.
 */
#include "ui/search/HitMarks.h"

#include "data/records/Folding.h"
#include "data/records/TaggedText.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// Surrogate halves stop the stripping, since one half alone cannot be classed as a letter. A text
// of punctuation alone comes back empty.
QString stripEnds(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && !text[from].isLetterOrNumber() && !text[from].isSurrogate())
        ++from;
    while (to > from && !text[to - 1].isLetterOrNumber() && !text[to - 1].isSurrogate())
        --to;
    return text.mid(from, to - from);
}

} // namespace

HitMarks HitMarks::of(const SearchResults& results)
{
    HitMarks marks;
    marks.words = results.markWords;
    marks.stems = results.markStems;
    marks.phrase = results.mode == MatchMode::Phrase;
    marks.strongsId = results.strongsId;
    marks.pattern = results.patternMode;
    marks.positions = results.patternWords;
    return marks;
}

bool HitMarks::isHit(const QString& word) const
{
    const QString folded = foldAccentsLite(stripEnds(scriptFold(word.toLower())));
    if (folded.isEmpty())
        return false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (folded == words[i])
            return true;
        // A word without a stem of its own serves as its stem. With the stem "love", "loved" is a
        // hit; with "god", "gods" is one but "godly" is not.
        const QString& stem = i < stems.size() ? stems[i] : words[i];
        if (phrase || stem.size() < 3 || !folded.startsWith(stem))
            continue;
        // A stem of three letters begins too many other words ("the" in "they", "them"): only its
        // plural and possessive are the word itself.
        if (stem.size() >= 4)
            return true;
        const QStringView ending = QStringView(folded).mid(stem.size());
        if (ending == u"s" || ending == u"es" || ending == u"'s" || ending == u"\u2019s")
            return true;
    }
    return false;
}

// A Strong's id wins over a pattern, and a pattern over the words. `index` is the word's place in
// the list verseSpans parses, so the positions must count words the same way; a verse without
// positions gets no marks.
bool HitMarks::marks(const Word& word, qint64 seq, int index) const
{
    if (strongsId)
        return word.tags.contains(*strongsId);
    if (pattern)
        return positions.value(seq).contains(index);
    return isHit(word.text);
}

QList<VerseSpan> verseSpans(const Unit& unit, const QString& joiner, bool redLetters, const HitMarks& marks)
{
    QList<VerseSpan> spans;
    if (unit.sup && !unit.sup->isEmpty())
        spans.append({plainText(*unit.sup) + u' ', VerseSpan::Style::Superscription});
    const QList<Word> words = parseTagged(unit.text, false, redLetters ? unit.red : std::nullopt);
    const QString join = joiner.isEmpty() ? u" "_s : joiner;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        // One style per word: a hit outranks red and red outranks supplied, so a supplied word
        // that is hit loses its supplied look.
        VerseSpan::Style style = VerseSpan::Style::Plain;
        if (marks.marks(word, unit.seq, int(i)))
            style = word.red ? VerseSpan::Style::MarkedRed : VerseSpan::Style::Marked;
        else if (word.red)
            style = VerseSpan::Style::Red;
        else if (word.supplied)
            style = VerseSpan::Style::Supplied;
        spans.append({word.text, style});
        // Joiners stay plain even between two hits, and none follows the last word.
        if (i + 1 < words.size())
            spans.append({join, VerseSpan::Style::Plain});
    }
    return spans;
}

} // namespace qf
