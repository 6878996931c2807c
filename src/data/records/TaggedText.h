#pragma once
// The one reader of the tagged verse-text form: words separated by white space, Strong's tags in
// braces ("In{H7225}"), supplied words in square brackets, pilcrows and angle quotes. Pure
// functions without state; any text is accepted.

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "data/records/Records.h"

namespace qf {

// (first, last) word indices, both included.
using WordRange = std::pair<int, int>;

// White space of the tagged form (a wider set than ASCII: no-break spaces, ideographic space, BOM).
bool isTaggedSpace(QChar c);

// The words of a tagged text. printedBrackets: the edition prints its brackets, so no word is
// supplied. red: the unit's red-letter value ("all", "0-4,7") or nothing.
QList<Word> parseTagged(const QString& text, bool printedBrackets = false,
                        const std::optional<QString>& red = std::nullopt);

// Indices a red-letter value names for a text of `count` words; indices past the end are left out.
QSet<int> redSet(const std::optional<QString>& red, int count);

// Readable text: no tags, brackets, pilcrows or angle quotes; single spaces; trimmed.
QString plainText(const QString& text);

// Readable text with the words joined by the edition's word joiner.
QString plainJoined(const QString& text, const QString& joiner);

// For each word, the phrase it belongs to: untagged, unsupplied words before a tagged word join
// its phrase. Words in `alone` never take a phrase.
QList<WordRange> phraseRuns(const QList<Word>& words, const QSet<int>& alone = {});

// For each word, its run of neighbours carrying the same Strong's tags (broken after punctuation).
QList<WordRange> tagRuns(const QList<Word>& words);

// Neighbouring words with equal tags and flags merged into one (editions tokenised by characters).
QList<Word> runWords(const QList<Word>& words);

// At most 4 topics whose name (or translated name) contains the lower-case query; the first source
// of a topic name wins.
QList<TopicRef> topicChips(const QList<TopicRef>& topics, const QString& query,
                           const QHash<QString, QString>& translatedNames);

} // namespace qf
