#pragma once
// The rows of the search results list, laid out from one SearchResults without widgets: messages,
// the reference row, the Strong's tiles, the count line, the main edition's verse hits grouped by
// book (with close matches and verses across two units), "More", the other editions' groups and
// the user's own notes. Each row says what a click on it does.

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "state/search/SearchResults.h"

namespace qf {

class LangDb;

struct SearchResultRow
{
    enum class Kind
    {
        heading,    // a section title (language, close matches, spanning, my notes); not clickable
        countLine,  // "Results: n" or "n verses in b books"
        bookHeader, // a book group's header; a click collapses or opens the group
        reference,  // opens the recognised place
        strongs,    // a lexicon entry of the query
        verse,      // a verse hit of an edition
        more,       // asks for 300 hits more
        onlyLang,   // searches that edition alone
        note,       // one of the user's notes
        message,    // nothing found, a pattern message, a failure, the rung-4 line
    };
    Kind kind = Kind::message;
    QString key;   // the element key
    QString lang;  // the edition a verse, reference or only-this row belongs to
    QString title; // the place label, the heading or the message
    QString text;  // the verse's plain text, the note's text, the entry's definition
    QString count; // a book header's count
    std::optional<Unit> unit;
    std::optional<Ref> kjv; // the King James verse a note row opens
    std::optional<Ref> reference;
    QString strongsId;
    int collapseKey = 0; // book + offset (0 hits, 1000 close matches, 2000 spanning)
    bool collapsed = false;

    friend bool operator==(const SearchResultRow&, const SearchResultRow&) = default;
};

using RowText = std::function<QString(const QString& key, const QList<std::pair<QString, QVariant>>& values)>;
using EditionLookup = std::function<LangDb*(const QString& code)>;

struct RowContext
{
    EditionLookup edition;
    RowText text;
    std::function<QString(const QString& code)> langName; // the name shown for an edition
    QSet<int> collapsed;                                  // collapsed book groups
};

QList<SearchResultRow> searchResultRows(const SearchResults& results, const RowContext& context);

// The count line: "app.results_n" within one book, "app.results_books" over several, "app.no_results"
// when nothing at all was found, else empty.
QString countLineText(const SearchResults& results, const RowText& text);

} // namespace qf
