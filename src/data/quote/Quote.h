#pragma once
// Quoting: chosen units of one or more editions turned into the text a reader copies or shares
// (reference line, verse numbers, superscriptions, balanced quotation marks, partial-verse
// ellipses), in plain text and a small HTML form.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "data/quote/QuoteOptions.h"
#include "data/records/Records.h"

namespace qf {

// One edition's share of a quote, filled by the reading screen.
struct QuoteLang
{
    QString lang;
    std::function<QString(int book)> bookName; // "?" for a book the edition doesn't name
    QString version;
    bool rtl = false;
    QString wordJoin = QStringLiteral(" ");
    bool printedBrackets = false;
    QList<Unit> units;                            // reading order
    std::optional<int> firstWord;                 // first quoted word of the first unit
    std::optional<int> lastWord;                  // last quoted word of the last unit
    std::function<QString(const QString&)> forms; // script-form conversion; identity when unset
    std::function<int(const Unit&)> depthBefore;  // quotation depth at a unit's start; 0 when unset
    bool redLetters = false;

    QList<Word> parsedWords(const Unit& unit) const;
    QStringList wordsOf(const Unit& unit) const;
    // Neighbouring units (consecutive seq, same book) grouped.
    QList<QList<Unit>> runs() const;
    bool startsInside() const;
    bool endsInside() const;
};

// (word, before, core, after) -> the text of one word.
using QuoteWordFormatter =
    std::function<QString(const Word& word, const QString& before, const QString& core, const QString& after)>;

// "John 3:16b-18a"; empty without units.
QString quoteRef(const QuoteLang& lang);
// quoteRef + " (" + version + ")".
QString quoteRefLine(const QuoteLang& lang);
// The verse text. `word` defaults to joining before, core and after.
QString quoteBody(const QuoteLang& lang, const QuoteOptions& options, const QuoteWordFormatter& word = {});
// Body and reference line of one edition; empty when the body is empty.
QString quoteOne(const QuoteLang& lang, const QuoteOptions& options);
// The plain text over several editions; lines are wrapped in U+2068/U+2069 when directions mix.
QString quote(const QList<QuoteLang>& langs, const QuoteOptions& options);
// The HTML form; everything from the pack is escaped.
QString quoteHtml(const QList<QuoteLang>& langs, const QuoteOptions& options);
// Neighbouring italic and red runs merged, blanks moved in front of closing tags.
QString htmlRuns(const QString& html);

} // namespace qf
