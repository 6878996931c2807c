#pragma once
// The seven copy switches; their text form is the setting "copy_format".

#include <QString>

namespace qf {

struct QuoteOptions
{
    bool numbers = true; // verse numbers when the quote has more than one unit
    bool refFirst = false;
    bool together = false; // several editions share one reference line
    bool quoted = false;   // the whole text wrapped in first-level marks
    bool brackets = false; // supplied words in square brackets
    bool rich = false;     // an HTML form too
    bool skipFirst = false;

    // Reads "numbers=1;ref_first=0;..."; missing keys take their defaults, a later item wins.
    static QuoteOptions parse(const QString& text);
    QString encode() const;

    friend bool operator==(const QuoteOptions&, const QuoteOptions&) = default;
};

} // namespace qf
