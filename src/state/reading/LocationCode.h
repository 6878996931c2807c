#pragma once
// Location codes: one line of text naming a place ("qf:en/john/3/16?with=de&layout=columns") or a
// search ("qf:q/en/love%20one%20another?mode=phrase"), and the web links that wrap them. Reading is
// total: any text gives a parsed code or a refusal, and nothing is applied before the whole code has
// been read, so a refused code changes nothing.
//
// Reading formats the codes (locationCode, locationCodeAt, locationLink) with the book slugs, and
// Reading::applyLocationCode parses one: for a place it switches the language (when open, else the
// primary stays) without undo, keeps the `with` editions that are open, sets the layout when given,
// opens the place and shows the reader; for a search it hands the code to the search facet
// (takeSearchCode) and shows the search tab.

#include <functional>
#include <optional>
#include <variant>

#include <QHash>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/user/MirrorFields.h"
#include "platform/Result.h"

namespace qf {

// Book number of a core-database slug (exact match, first book), or nothing.
using BookOfSlug = std::function<std::optional<int>(const QString& slug)>;
// Slug of a book number, or nothing (an empty slug counts as none).
using SlugOfBook = std::function<std::optional<QString>(int book)>;

struct PlaceCode
{
    QString lang; // two lower-case letters a-z
    int book = 0; // read codes: not checked against 1-66 (arrival clamps it)
    int chapter = 0;
    std::optional<int> verse;             // 1 or more; a verse 0 or none is not written and not read
    QStringList with;                     // parallel codes in the given order, repeats kept, empty ones dropped
    std::optional<ParallelLayout> layout; // read only from "auto", "columns" or "stacked"; written unless Auto

    friend bool operator==(const PlaceCode&, const PlaceCode&) = default;
};

struct SearchCode
{
    QString lang;                      // two lower-case letters a-z
    QString query;                     // decoded text
    QString mode;                      // match mode word; empty: none
    QString in;                        // scope kind word; empty: none
    std::optional<QStringList> bibles; // none: the parameter was absent; read codes are 1-32 of A-Za-z0-9_-

    friend bool operator==(const SearchCode&, const SearchCode&) = default;
};

using ParsedCode = std::variant<PlaceCode, SearchCode>;

class LocationCode
{
public:
    // Reads a place or search code, alone or inside a web link (anything before a literal "#qf:" is
    // dropped), with white space around it. Each part is percent-decoded exactly once: the query, the
    // slug and the parameter values (a value that does not decode stays as written). Refused, with an
    // Error of kind Format: text matching neither grammar, a query or slug that does not decode, a book
    // that is neither a known slug nor a number, a chapter or book number too large for an int.
    static Result<ParsedCode> parse(const QString& text, const BookOfSlug& bookOfSlug);

    // "qf:" lang "/" slug-or-number "/" chapter ["/" verse] ["?" "with=" codes "&" "layout=" layout],
    // every parameter value percent-encoded so that it reads back as written.
    // A slug that could not be read back (empty, or holding "/", "?", "%" or white space) is replaced
    // by the number; a layout other than Columns or Stacked is not written.
    static QString format(const PlaceCode& code, const SlugOfBook& slugOf);
    // "qf:q/" lang "/" the query encoded as a URI component ["?" mode= & in= & bibles=], each only when
    // not empty and each encoded like the query.
    static QString format(const SearchCode& code);

    // The application's fixed web address that links begin with (the maker's site; not a setting).
    static QString webAddress();
    // webAddress() + "/app/#" + code; the code itself when the build names no site.
    static QString link(const QString& code);

    // The language and then the "with" codes a code or link names, in order, without repeats; empty
    // when the text is not a code. Nothing is checked against what is installed.
    static QStringList linkLanguages(const QString& text);

    // Parameter text "a=1&b=2": a later key replaces an earlier one; pieces without "=" or with an
    // empty key are skipped; values are percent-decoded ("+" stays "+"), or kept when they don't decode.
    static QHash<QString, QString> parameters(const QString& text);

    // encodeURIComponent: UTF-8, everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) escaped as %XX.
    static QString encodeComponent(const QString& text);
    // decodeURIComponent: nothing on a bad escape or escaped bytes that are not well-formed UTF-8.
    static std::optional<QString> decodeComponent(const QString& text);
};

} // namespace qf
