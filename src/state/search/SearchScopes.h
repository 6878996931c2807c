#pragma once
// The scope of a search in one edition: the width as it applies there, the origin's chapter in the
// edition's own numbering, the SearchScope its searches take and the scope key history stores.

#include <functional>
#include <optional>

#include <QString>

#include "data/scripture/SearchScope.h"
#include "state/search/SearchFields.h"

namespace qf {

class LangDb;

// The open edition of a code, or null.
using EditionOf = std::function<LangDb*(const QString& code)>;

struct SearchScopes
{
    const SearchFields& fields;
    const SearchPlace& place;
    EditionOf edition;

    // The origin's book, else the reader's.
    int scopeBook() const;
    // The origin's chapter as `db` numbers it: the first unit of `db` in the origin's book that
    // covers a King James verse of the origin chapter; nothing without an origin chapter or when
    // the origin's edition is closed.
    std::optional<int> scopeChapter(LangDb& db) const;
    // Chapter falls back to book when the edition has no scope chapter.
    Width widthIn(LangDb& db) const;
    SearchScope scope(LangDb& db) const;
    // "all", "ot", "nt", "book:B", "chapter:B:C" or "picked:…" ("all" with nothing picked).
    QString scopeKey(LangDb& db) const;
};

} // namespace qf
