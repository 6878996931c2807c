/*
 * Works out what a search covers in one edition, from the search fields, the place it started from
 * and the open editions. widthIn() settles the width first, and both scope() and scopeKey() build
 * on it, so the search and its stored key agree on when a chapter search becomes a book search.
 * That depends on scopeChapter(), so the same fields can mean a chapter in one edition and the
 * whole book in another.
 */
#include "state/search/SearchScopes.h"

#include <algorithm>

#include <QRegularExpression>

#include "data/scripture/LangDb.h"
#include "state/search/QueryRecognition.h"
#include "state/search/SearchScopeKey.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

QSet<int> bookRange(int from, int to)
{
    QSet<int> books;
    for (int b = from; b <= to; ++b)
        books.insert(b);
    return books;
}

} // namespace

int SearchScopes::scopeBook() const
{
    return place.from ? place.from->book : place.readerBook;
}

std::optional<int> SearchScopes::scopeChapter(LangDb& db) const
{
    if (!place.from || !place.from->chapter)
        return std::nullopt;
    const SearchFrom& from = *place.from;
    if (from.lang == db.lang())
        return from.chapter;
    LangDb* origin = edition ? edition(from.lang) : nullptr;
    if (!origin)
        return std::nullopt;
    // King James verses link the two numberings. The first one whose first covering unit in db
    // lies in the same book decides: if the origin's chapter 23 begins with a verse that db holds
    // in chapter 22, the result is 22. Verses db does not cover are passed over.
    for (const Unit& unit : origin->chapter(from.book, *from.chapter)) {
        for (const Ref& kjv : unit.kjv) {
            const QList<Unit> covering = db.covering(kjv);
            if (!covering.isEmpty() && covering.front().ref.book == from.book)
                return covering.front().ref.chapter;
        }
    }
    return std::nullopt;
}

Width SearchScopes::widthIn(LangDb& db) const
{
    if (fields.width == Width::Chapter && !scopeChapter(db))
        return Width::Book;
    return fields.width;
}

SearchScope SearchScopes::scope(LangDb& db) const
{
    static const QRegularExpression spaces(u"\\s+"_s);
    SearchScope scope;
    const Width width = widthIn(db);
    switch (width) {
    case Width::All:
        break;
    case Width::Ot:
        scope.books = bookRange(1, 39);
        break;
    case Width::Nt:
        scope.books = bookRange(40, 66);
        break;
    case Width::Book:
    case Width::Chapter:
        scope.books = QSet<int>{scopeBook()};
        break;
    case Width::Picked:
        // With nothing picked the books stay unset as for All, in step with the "all" that
        // scopeKey() gives.
        if (!fields.pickedBooks.isEmpty())
            scope.books = fields.pickedBooks;
        break;
    }
    scope.redOnly = fields.redOnly;
    if (fields.matchCase && fields.mode != MatchMode::Pattern && fields.query.trimmed().size() >= 2) {
        const QString words = quotedPhrase(fields.query).value_or(fields.query);
        for (const QString& word : words.split(spaces, Qt::SkipEmptyParts)) {
            // Words with a leading minus are not required: "Lord -God" adds only "Lord".
            if (!word.startsWith(u'-'))
                scope.mustContain.append(word);
        }
    }
    if (width == Width::Chapter) {
        scope.book = scopeBook();
        // Has a value here, since widthIn() would have given Book otherwise.
        scope.chapter = scopeChapter(db);
    }
    return scope;
}

QString SearchScopes::scopeKey(LangDb& db) const
{
    SearchScopeKey key;
    const Width width = widthIn(db);
    key.kind = width;
    if (width == Width::Book) {
        key.book = scopeBook();
    } else if (width == Width::Chapter) {
        key.book = scopeBook();
        key.chapter = scopeChapter(db);
    } else if (width == Width::Picked) {
        if (fields.pickedBooks.isEmpty()) {
            // An empty pick would be encoded as "picked:", which SearchScopeKey::parse() refuses.
            key.kind = Width::All;
        } else {
            key.picked = QList<int>(fields.pickedBooks.cbegin(), fields.pickedBooks.cend());
            // A QSet has no fixed order; sorting gives the same pick the same key each time.
            std::sort(key.picked.begin(), key.picked.end());
        }
    }
    return key.encode();
}

} // namespace qf
