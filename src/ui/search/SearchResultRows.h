#pragma once
// The rows of the search results list, laid out from one SearchResults without widgets, in the
// fixed order of the page: the query's echo, pattern messages, the count line, suggestions, the
// content-kind chips, the book strip and narrowing box, the Strong's and reference tiles, the
// user's notes, the chip rows and word-study line, the verse hits grouped by book (with close
// matches and verses across two units), "More", the other editions' groups and the content
// sections. Rows that hold controls (chips, boxes, the strip) are slots that the screen fills with
// a widget of the same key. Each row says what a click on it does.

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "data/records/Records.h"
#include "data/search/ContentSearch.h"
#include "data/user/UserRecords.h"
#include "state/search/SearchResults.h"

namespace qf {

class LangDb;

struct SearchResultRow
{
    enum class Kind
    {
        Heading,    // a section title (language, close matches, spanning, my notes); not clickable
        CountLine,  // "Results: n" or "n verses in b books"
        BookHeader, // a book group's header; a click collapses or opens the group
        Reference,  // opens the recognised place
        Strongs,    // a lexicon entry: the query's, a bare number's or one that sounds like it
        Verse,      // a verse hit of an edition
        More,       // asks for 300 hits more, or (with contentKind) opens a content section
        OnlyLang,   // searches that edition alone
        Note,       // one of the user's notes
        Message,    // nothing found, a pattern message, a failure, the rung-4 line
        Content,    // a content hit
        Slot,       // holds the screen's widget of the same key
        Help,       // opens the search help
        WordStudy,  // opens the word study of the first word family
        Space,      // the empty end of the list
    };
    Kind kind = Kind::Message;
    QString key;   // the element key
    QString lang;  // the edition a verse, reference or only-this row belongs to
    QString title; // the place label, the heading or the message
    QString text;  // the verse's plain text, the note's text, the entry's second line
    QString count; // a book header's count
    std::optional<Unit> unit;
    std::optional<Ref> kjv; // the King James verse a note row opens
    std::optional<Ref> reference;
    QString strongsId;
    std::optional<ContentHit> content;
    std::optional<ContentKind> contentKind; // a content section's heading and more button
    int collapseKey = 0;                    // book + offset (0 hits, 1000 close matches, 2000 spanning)
    bool collapsed = false;
    bool noted = false; // a verse the user tagged or noted
    bool muted = false; // a heading in the outline colour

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
    QList<ContentKind> openKinds;                         // content sections opened in full
    QString narrow;                                       // the narrowing box's text
    QSet<QString> favorites;                              // favourite Strong's numbers
    std::optional<MarkedPlaces> noted;                    // tagged or noted verses
    // The main edition's gloss of a number (empty when none) and the lexicon's entry.
    std::function<QString(const QString& id)> gloss;
    std::function<std::optional<StrongsEntry>(const QString& id)> entry;
};

QList<SearchResultRow> searchResultRows(const SearchResults& results, const RowContext& context);

// The count line: "app.results_n" within one book, "app.results_books" over several, "app.no_results"
// when nothing at all was found, else empty.
QString countLineText(const SearchResults& results, const RowText& text);

// A Strong's number with a star after it when it is a favourite, then the label.
QString strongsLabel(const QString& id, const QString& label, const QSet<QString>& favorites);
// The chip text of a content kind.
QString kindShortKey(ContentKind kind);
// Its section heading.
QString kindHeadingKey(ContentKind kind);

} // namespace qf
