#pragma once
// What the search options panel shows, worked out without widgets: its lines of toggle chips
// (words, where, filter, Bibles, sort), the grid of the Bible chips, the summary that stands in for
// the folded panel, and the choice of Bibles after a chip is toggled.

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "state/search/SearchFields.h"
#include "state/search/SearchResults.h"

namespace qf {

struct OptionChip
{
    QString key;
    QString shortText;
    QString longText; // the tooltip when it differs
    bool selected = false;

    friend bool operator==(const OptionChip&, const OptionChip&) = default;
};

struct OptionLine
{
    QString key;
    QString label;
    QList<OptionChip> chips;
    QList<OptionChip> compact; // used when the chips do not fit; may be empty
    bool grid = false;         // the Bible chips, laid out in equal cells

    friend bool operator==(const OptionLine&, const OptionLine&) = default;
};

struct OptionTexts
{
    std::function<QString(const QString& key)> text;
    std::function<QString(const QString& code)> langWords; // an edition's long name
    std::function<QString(int book)> bookName;             // the main edition's name, empty when none
};

QList<OptionLine> optionLines(const SearchFields& fields, const SearchResults& results, const OptionTexts& texts);

// Rows and cells per row of the grid of n Bible chips (at most eight to a row).
std::pair<int, int> bibleGrid(int count);

// The Bibles after toggling `code`: nothing when it is the only one searched (the last Bible stays);
// none inside for the primary alone.
std::optional<std::optional<QSet<QString>>> toggledBibles(const QStringList& searched, const QString& code,
                                                          const QString& primary);

// The summary items, short (joined by " · ") or long (joined by ", ").
QStringList summaryOf(const SearchFields& fields, const SearchResults& results, const OptionTexts& texts,
                      bool shortForm, const QString& primary);

} // namespace qf
