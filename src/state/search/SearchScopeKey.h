#pragma once
// A search scope in the text form stored with search history lines: "all", "ot", "nt", "book:43",
// "chapter:43:3" or "picked:5,6", optionally followed by ";b=" and the editions searched ("en,de").
// parse(encode(key)) == key for every key parse gives.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "state/search/SearchWidth.h"

namespace qf {

struct SearchScopeKey
{
    Width kind = Width::All;
    std::optional<int> book;
    std::optional<int> chapter;
    QList<int> picked;                 // chosen book numbers; empty unless kind is Picked
    std::optional<QStringList> bibles; // none: the default editions; never an empty list when parsed

    // The key of a stored scope text; nothing for text that is not one (not an error).
    static std::optional<SearchScopeKey> parse(const QString& text);
    QString encode() const;

    friend bool operator==(const SearchScopeKey&, const SearchScopeKey&) = default;
};

} // namespace qf
