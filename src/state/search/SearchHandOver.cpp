/*
 * Fills and empties the hand-over of a query with its options and its origin. A search code and a
 * replayed history line both overwrite the query, language, editions, mode and width, but only the
 * replay can also hand over an origin, through handOverFrom. Clearing the query leaves the origin
 * and its version as they are.
 */
#include "state/search/SearchHandOver.h"

#include <utility>

#include <QHash>

#include "state/reading/LocationCode.h"
#include "state/search/SearchScopeKey.h"

namespace qf {

using namespace Qt::StringLiterals;

QString SearchFrom::toString() const
{
    return u"SearchFrom("_s + lang + u", "_s + QString::number(book) + u", "_s +
           (chapter ? QString::number(*chapter) : u"null"_s) + u')';
}

size_t qHash(const SearchFrom& from, size_t seed) noexcept
{
    // The presence flag is hashed beside the value because no chapter and chapter 0 both give 0 in
    // the last place.
    return qHashMulti(seed, from.lang, from.book, from.chapter.has_value(), from.chapter.value_or(0));
}

void SearchHandOver::handOverFrom(std::optional<SearchFrom> from, std::optional<Width> scope)
{
    searchFrom = std::move(from);
    searchScope = scope;
    // Rises even when the same place is handed over again, so a repeat can be told from no change.
    ++searchFromVersion;
}

void SearchHandOver::takeSearchCode(const SearchCode& code, bool langOpen)
{
    searchQuery = code.query;
    searchLang = langOpen ? code.lang : QString();
    searchBibles = code.bibles;
    searchMode = matchModeFromName(code.mode);
    searchIn = widthFromName(code.in);
}

void SearchHandOver::replay(const QString& query, const QString& lineLang, const QString& storedScope,
                            const QString& lang, bool langOpen)
{
    const std::optional<SearchScopeKey> key = SearchScopeKey::parse(storedScope);
    searchQuery = query;
    searchLang = langOpen ? lang : QString();
    searchBibles = key ? key->bibles : std::nullopt;
    // Options of an earlier hand-over are dropped before the early return, so a scope text that
    // does not parse cannot run this query with an old mode, width or book list.
    searchMode.reset();
    searchIn.reset();
    searchPicked = {}; // released, not emptied: Qt 6.4 compares an emptied QList<int> with memcmp on null
    if (!key)
        return;
    if (key->kind == Width::Book || key->kind == Width::Chapter) {
        // A book scope passes no chapter on, whatever the key holds.
        const std::optional<int> chapter = key->kind == Width::Chapter ? key->chapter : std::nullopt;
        handOverFrom(SearchFrom{lineLang, key->book.value_or(0), chapter}, key->kind);
    } else if (key->kind == Width::Picked) {
        searchIn = key->kind;
        searchPicked = key->picked;
    } else {
        searchIn = key->kind;
    }
}

void SearchHandOver::clearQuery()
{
    searchQuery.clear();
    searchMode.reset();
    searchIn.reset();
    searchLang.clear();
    searchBibles.reset();
    searchPicked = {};
}

} // namespace qf
