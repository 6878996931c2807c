#pragma once
// The verse text as a list of styled runs, before any painting: the number and the marks after it,
// each word with its highlight, italics, red letters and dotted underline, joiners, paragraph breaks,
// the pieces of a word being read aloud, the line of a left-out verse and the edition marks; and
// what a tap on each run does. VerseText lays these out with QTextLayout.

#include <functional>
#include <optional>
#include <utility>

#include <QColor>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/audio/lighting/KjvLight.h"
#include "data/records/Records.h"

namespace qf {

class LangDb;

// Word indexes of a superscription start here wherever they are handed on.
constexpr int kSuperscriptionOffset = 100000;

// Background of a word, in falling priority.
enum class WordHighlight
{
    None,
    Family,  // the same word family as the chosen word
    Strongs, // carries every Strong's number of the chosen word
    Chosen,  // the chosen word (or its run)
    Picked,  // inside the picked word range
};

enum class SpanRole
{
    Leading,
    Number,
    Mark,
    Comments,
    Word,
    Joiner,
    Break,
    Anchor, // zero-size: where the word being read aloud starts
    Absent,
    EditionMarks,
};

enum class SpanTap
{
    None,
    Number,    // verse number or comment count
    Word,      // a word with Strong's numbers: index of its run's head
    PlainWord, // a word without them
    Toggle,    // selecting verses
    Pick,      // selecting words
};

struct VerseTextSpan
{
    QString text;
    SpanRole role = SpanRole::Word;
    double size = 1; // × the Bible font size
    bool italic = false;
    bool bold = false;
    bool red = false;
    bool muted = false; // a supplied word's colour
    bool underline = false;
    bool favourite = false; // gold underline
    bool lit = false;
    WordHighlight highlight = WordHighlight::None; // a joiner's: the light of both words it joins
    std::optional<QColor> color;                   // marks, the number's shade
    std::optional<QColor> background;              // the number's shade
    SpanTap tap = SpanTap::None;
    int index = -1; // the word handed to the tap (offset included)
    QString tip;    // edition marks: one line per mark
    QString key;    // the element key a tour or test finds it by; empty for most spans

    friend bool operator==(const VerseTextSpan&, const VerseTextSpan&) = default;
};

// What a verse shows and how; the reader fills it (the verse page leaves most of it empty).
struct VerseSetup
{
    Unit unit;
    QString lang;
    bool rtl = false;
    QString wordJoin = QStringLiteral(" ");
    bool current = false;
    // (fill, on-fill) of the bookmark the verse lies in: the number's colours.
    std::optional<std::pair<QColor, QColor>> shade;
    std::optional<int> chosenWord;
    std::optional<QString> leading;
    std::optional<QString> numberLabel;
    QList<QColor> markColors;
    QList<bool> markStars;
    int commentCount = 0;
    bool tagMarks = true;
    QSet<QString> favorites;
    bool redLetters = true;
    QSet<QString> chosenIds;
    std::optional<QString> chosenFold;
    std::function<QString(const QString&)> fold;
    bool printedBrackets = false;
    bool phraseSpans = false;
    QSet<int> spanHold;
    QMap<int, QString> paraMarks; // word index -> mark kind
    QList<std::pair<QString, QString>> editionMarks;
    std::optional<QString> absentLine;
    std::function<QString(const QString&)> forms;
    bool selecting = false;
    bool wordsMode = false;
    bool chosen = false;
    std::optional<std::pair<int, int>> pickRange;
    bool canToggle = false;
    bool canPick = false;
    bool canPlainWord = false;
    KjvLight light; // the word being read aloud
    bool lightKey = false;
};

struct VerseSpanList
{
    QList<VerseTextSpan> body;
    QList<VerseTextSpan> superscription;
};

// The words of a unit as the verse shows them (red ranges only when red letters are on).
QList<Word> verseWords(const VerseSetup& setup);
std::optional<QList<Word>> superscriptionWords(const VerseSetup& setup);

// The spans of one list of words; `offset` is 0 for the verse text and kSuperscriptionOffset for
// the superscription (`title`).
QList<VerseTextSpan> wordSpans(const VerseSetup& setup, const QList<Word>& words, int offset, bool title);
// The spans of a whole verse.
// How each word is lit (picked, chosen, of the chosen numbers or word family), as wordSpans lights it.
QList<WordHighlight> wordLights(const VerseSetup& setup, const QList<Word>& words, int offset, bool title);
VerseSpanList verseSpans(const VerseSetup& setup, const QList<Word>& words, const std::optional<QList<Word>>& supWords);
// A word cut where the heard characters [from, to) begin and end; only the heard pieces are lit.
QList<VerseTextSpan> litPieces(const VerseSetup& setup, const Word& word, int from, int to, const VerseTextSpan& style);

// What a screen reader says for the whole verse: the superscription, the leading label, the
// number, the words (in the edition's script forms) and the line of a left-out verse; joined by
// spaces unless the edition writes no spaces, and a space after the number always.
QString spokenVerseLabel(const VerseSetup& setup, const QList<Word>& words, const std::optional<QList<Word>>& supWords);

// (symbol, label) of each mark of the unit; an unknown mark shows "*".
QList<std::pair<QString, QString>> editionMarkItems(const Unit& unit, const std::function<QString(const QString&)>& t);
// Two folded words of one family: equal, or sharing a prefix of at least 4 and all but one
// character of the shorter, with lengths less than 4 apart.
bool sameWordFamily(const QString& a, const QString& b);
// The King James address of a left-out verse in the edition's book names ("John 5:4").
QString absentRef(LangDb& edition, const Unit& unit);
// The text the word study shows for a tapped word: in an edition without word spaces the words of
// its tag run run together.
QString tappedWordText(LangDb& edition, const Unit& unit, int index, const Word& word);

} // namespace qf
