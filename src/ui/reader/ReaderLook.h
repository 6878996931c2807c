#pragma once
// What every row of the reading list shares for one layout pass: the fonts and colours, whether the
// languages stand side by side, which editions show and the selected verse. The reading screen owns
// one and makes the rows anew whenever it changes.

#include <functional>
#include <optional>
#include <utility>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "state/reading/WordSelection.h"
#include "ui/reader/marks/VerseMarks.h"
#include "ui/reader/text/VerseSpans.h"

namespace qf {

struct ReaderLook
{
    double fontSize = 18; // the Bible text size in pixels
    QFont bible;          // at fontSize
    QFont label;          // the small label style of headings and the language line
    bool sideBySide = false;
    int languages = 1;     // the primary and every parallel code, open or not
    QString primary;       // language code
    QStringList parallels; // the open parallel codes in display order
    QHash<QString, bool> rtl;
    QHash<QString, QString> wordJoin; // text between words; empty for editions without spaces
    std::optional<Ref> current;       // the selected verse of the primary edition
    bool mirrored = false;            // the screen runs right to left: columns from the right
    bool tagMarks = true;
    QSet<QString> favorites; // favourite Strong's numbers
    std::optional<WordSelection> selectedWord;
    QHash<QString, bool> redLetters;
    QHash<QString, bool> printedBrackets;
    QHash<QString, bool> phraseSpans;

    QColor text;
    QColor muted;   // section lines
    QColor outline; // headings, rules and version labels
    QColor accent;  // verse numbers
    QColor currentFill;
    QColor chosenFill;  // the chosen word and a picked range
    QColor strongsFill; // words with the chosen word's Strong's numbers
    QColor familyFill;  // words of the chosen word's family
    QColor red;         // words of Jesus
    QColor litFill;     // what is being read aloud
    QColor gold;        // favourites and the star tag
    QColor editionMark;

    // The primary edition's name of a book; an edition's version label for a book.
    std::function<QString(int book)> bookName;
    std::function<QString(const QString& lang, int book)> versionOf;
    // An edition's paragraph marks of a chapter by verse (empty when it has none).
    std::function<QMap<int, QList<ParaMark>>(const QString& lang, int book, int chapter)> parasOf;

    std::function<QSet<int>(const QString& lang, const Ref& at)> spanHold;
    // The tag marks of a unit, with its community comments for a primary one.
    std::function<VerseMarks(const QString& lang, const Unit& unit, bool primary)> marksOf;
    // (fill, on-fill) of the bookmark a unit lies in.
    std::function<std::optional<std::pair<QColor, QColor>>(const Unit& unit)> shadeOf;
    std::function<QString(const QString& key)> t;
    std::function<QString(const QString& lang, const Unit& unit)> absentLine;

    // The reader's selection: whether it is on and picks words, a unit's chosen state and its
    // picked words; a long press or Ctrl+click (range false) and a Shift+click (range true).
    bool selecting = false;
    bool wordsMode = false;
    std::function<bool(const Unit& unit)> chosen;
    std::function<std::optional<std::pair<int, int>>(const QString& lang, qint64 seq)> pickRange;
    std::function<void(const QString& lang, const Unit& unit, bool range)> onPress;

    // The word of an edition's unit being read aloud now (no light: token -1 and not whole).
    std::function<KjvLight(const QString& lang, const Unit& unit)> lightOf;

    // A tap on a verse: on a span (its tap says what it asks for) and the word it names, if any.
    std::function<void(const QString& lang, const Unit& unit, SpanTap tap, int index, const Word* word)> onTap;

    // What laid-out verse texts depend on in this look (fonts and colours); made by lookKey().
    QString shapeKey;
    QString lookKey() const;

    // The Bible text's line height: 1.55 × the font size.
    double lineHeight() const { return fontSize * 1.55; }
};

} // namespace qf
