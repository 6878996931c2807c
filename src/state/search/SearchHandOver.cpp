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
    return qHashMulti(seed, from.lang, from.book, from.chapter.has_value(), from.chapter.value_or(0));
}

void SearchHandOver::handOverFrom(std::optional<SearchFrom> from, QString scope)
{
    searchFrom = std::move(from);
    searchScope = std::move(scope);
    ++searchFromVersion;
}

void SearchHandOver::takeSearchCode(const SearchCode& code, bool langOpen)
{
    searchQuery = code.query;
    searchLang = langOpen ? code.lang : QString();
    searchBibles = code.bibles;
    searchMode = code.mode;
    searchIn = code.in;
}

void SearchHandOver::replay(const QString& query, const QString& lineLang, const QString& storedScope,
                            const QString& lang, bool langOpen)
{
    const std::optional<SearchScopeKey> key = SearchScopeKey::parse(storedScope);
    searchQuery = query;
    searchLang = langOpen ? lang : QString();
    searchBibles = key ? key->bibles : std::nullopt;
    searchMode.clear();
    searchIn.clear();
    searchPicked = {}; // released, not emptied: Qt 6.4 compares an emptied QList<int> with memcmp on null
    if (!key)
        return;
    if (key->kind == u"book"_s || key->kind == u"chapter"_s) {
        const std::optional<int> chapter = key->kind == u"chapter"_s ? key->chapter : std::nullopt;
        handOverFrom(SearchFrom{lineLang, key->book.value_or(0), chapter}, key->kind);
    } else if (key->kind == u"picked"_s) {
        searchIn = key->kind;
        searchPicked = key->picked;
    } else {
        searchIn = key->kind;
    }
}

void SearchHandOver::clearQuery()
{
    searchQuery.clear();
    searchMode.clear();
    searchIn.clear();
    searchLang.clear();
    searchBibles.reset();
    searchPicked = {};
}

} // namespace qf
