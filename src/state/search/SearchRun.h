#pragma once
// One search run: the query recognised, the main edition searched with its filters and counts,
// the other chosen editions within a time budget, and the extras. A pure function of the fields,
// the place and the open editions; it touches no widget and writes nothing, so it can run on a
// worker over that worker's own connections.

#include <functional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/user/UserRecords.h"
#include "state/search/SearchFields.h"
#include "state/search/SearchResults.h"
#include "state/search/SearchScopes.h"

namespace qf {

class CoreDb;

// What a run reads of the user's data, read beforehand on the interface thread.
struct SearchUserData
{
    QList<OutboxNote> notes;             // every note, newest first
    std::optional<MarkedPlaces> starred; // needed with favoritesOnly
    std::optional<MarkedPlaces> tagged;  // needed with taggedOnly

    friend bool operator==(const SearchUserData&, const SearchUserData&) = default;
};

// The other editions' groups of one search key, kept between runs so that an edition is searched
// once per key.
struct OtherGroups
{
    QString key;
    QMap<QString, LangGroup> groups;
};

using GroupSearch = std::function<LangGroup(LangDb& edition, const QString& text, bool bestFirst, MatchMode mode,
                                            const QStringList& narrowWords, const SearchScope& scope)>;

struct SearchSources
{
    EditionOf edition;      // open editions by code
    CoreDb* core = nullptr; // null while the core is closed
    SearchUserData user;
    std::function<qint64()> clockMs; // monotonic milliseconds; default the steady clock
    GroupSearch groupSearch;         // default searchLangGroup
    QString scopeBookText;           // the name of a scope book the edition does not name
};

// Other editions are searched until this much time has gone in one run.
inline constexpr int kOtherEditionsBudgetMs = 250;
// Verse hits per page.
inline constexpr int kSearchPage = 300;
// Content hits listed per kind, until the kind is opened in full.
inline constexpr int kContentLimit = 8;
inline constexpr int kContentOpenLimit = 400;

SearchResults runSearch(const SearchFields& fields, const SearchPlace& place, SearchSources& sources,
                        OtherGroups& groups);

// The small search of one other edition: three units (300 to narrow), the total in scope.
LangGroup searchLangGroup(LangDb& edition, const QString& text, bool bestFirst, MatchMode mode,
                          const QStringList& narrowWords, const SearchScope& scope);

// The readable editions in offer order: the primary, the parallel ones, then the rest by code.
QStringList searchCandidates(const SearchPlace& place);
// The chosen candidates in offer order; never empty.
QStringList searchedEditions(const SearchFields& fields, const SearchPlace& place);

// The narrow words of a narrow box text: trimmed, lower case, split at white space.
QStringList narrowWordsOf(const QString& narrow);
// Whether a unit's plain superscription and text hold every narrow word (accents folded).
bool unitHoldsWords(const Unit& unit, const QStringList& narrowWords);

} // namespace qf
