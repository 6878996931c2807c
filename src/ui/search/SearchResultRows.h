#pragma once
// The rows of the search results list, laid out from one SearchResults without widgets: the
// reference row, the Strong's tiles, the main edition's verse hits, the other editions' groups
// and the user's own notes. Each row says what a click on it opens.

#include <optional>

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "state/search/SearchResults.h"

namespace qf {

class LangDb;

struct SearchResultRow
{
    enum class Kind
    {
        heading,   // a group's title, not clickable
        reference, // opens the recognised place
        strongs,   // a lexicon entry of the query
        verse,     // a verse hit of an edition
        note,      // one of the user's notes
        message,   // nothing found, a pattern message, a failure
    };
    Kind kind = Kind::message;
    QString key;   // the element key
    QString lang;  // the edition a verse or reference row opens in
    QString title; // the place label, the heading or the message
    QString text;  // the verse's plain text, the note's text, the entry's gloss
    std::optional<Unit> unit;
    std::optional<Ref> kjv; // the King James verse a note row opens
    std::optional<Ref> reference;
    QString strongsId;

    friend bool operator==(const SearchResultRow&, const SearchResultRow&) = default;
};

// Texts the rows need, looked up by the screen.
using RowText = std::function<QString(const QString& key, const QList<std::pair<QString, QVariant>>& values)>;
using EditionLookup = std::function<LangDb*(const QString& code)>;

QList<SearchResultRow> searchResultRows(const SearchResults& results, const EditionLookup& edition,
                                        const RowText& text);

} // namespace qf
