#pragma once
// The hand-over of a search to the search screen: where it starts from, and a query to run with its
// mode, scope and editions. The program's state keeps one SearchHandOver (its search* fields) and
// changes it only through the operations below; the search screen reads it on each build and
// empties what it took.
//
// ViewState::setTab(Tab::Search) hands over the reader's place from the reader tab and none from any
// other (handOverFrom, scope empty); ViewState::openSearch hands over a place (the reader's when none)
// with a scope and asks for the focus; Reading::applyLocationCode hands over a search code
// (takeSearchCode); ViewState::replaySearch shows the tab first, then replays the line.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/search/QueryForms.h"
#include "state/search/SearchWidth.h"

namespace qf {

struct SearchCode;

// The place a search starts from.
struct SearchFrom
{
    QString lang;
    int book = 0;
    std::optional<int> chapter; // none: the whole book

    // "SearchFrom(en, 43, 3)", "SearchFrom(en, 43, null)"; for diagnostics.
    QString toString() const;

    friend bool operator==(const SearchFrom&, const SearchFrom&) = default;
};

size_t qHash(const SearchFrom& from, size_t seed = 0) noexcept;

struct SearchHandOver
{
    std::optional<SearchFrom> searchFrom;
    std::optional<Width> searchScope; // comes with searchFrom: none, Book or Chapter
    int searchFromVersion = 0;        // rises at every hand-over of searchFrom
    bool searchFocus = false;         // the query box takes the focus once
    bool searchEntered = false;       // the search tab was just entered from another tab
    QString searchQuery;              // empty: no query to run
    QString searchLang;               // empty: the search screen's own choice
    std::optional<QStringList> searchBibles;
    std::optional<MatchMode> searchMode;
    std::optional<Width> searchIn; // Picked goes with searchPicked
    QList<int> searchPicked;

    // Hands over an origin: searchFrom and searchScope are replaced and searchFromVersion rises.
    void handOverFrom(std::optional<SearchFrom> from, std::optional<Width> scope);
    // A read search code: query, mode, scope kind and editions; the language only when `langOpen`.
    // A mode or scope word that names none is taken as none. searchPicked is left as it is.
    void takeSearchCode(const SearchCode& code, bool langOpen);
    // A search history line reopened: `query` is the line's extra text, `lineLang` its language,
    // `storedScope` its scope text (a text that does not parse hands over the query alone), `lang` the
    // language asked for (used only when `langOpen`). A book or chapter scope hands over an origin.
    void replay(const QString& query, const QString& lineLang, const QString& storedScope, const QString& lang,
                bool langOpen);
    // What the search screen empties once it has taken the query.
    void clearQuery();

    friend bool operator==(const SearchHandOver&, const SearchHandOver&) = default;
};

} // namespace qf
