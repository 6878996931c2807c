#pragma once
// Everything a search run reads: the search screen's own choices (SearchFields) and what it reads
// of the application state (SearchPlace). Plain values, so a run can be handed to a worker.

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/search/ContentSearch.h"
#include "data/search/QueryForms.h"
#include "state/search/SearchHandOver.h"
#include "state/search/SearchWidth.h"

namespace qf {

struct SearchFields
{
    QString query;                       // as last applied, untrimmed
    QString narrow;                      // the narrow box
    std::optional<QSet<QString>> bibles; // editions chosen; none: the primary alone
    Width width = Width::All;
    QSet<int> pickedBooks; // the books of width picked
    MatchMode mode = MatchMode::All;
    bool redOnly = false;
    bool favoritesOnly = false;
    bool taggedOnly = false;
    bool matchCase = false;
    bool bestFirst = false;
    int pages = 1;                   // pages of 300 verse hits asked for
    std::optional<ContentKind> kind; // content kind the results are narrowed to
    QList<ContentKind> openKinds;    // content sections shown in full
    bool composing = false;          // an input method is composing in the query box

    friend bool operator==(const SearchFields&, const SearchFields&) = default;
};

struct SearchPlace
{
    QString primary;
    QStringList parallel;
    QStringList readable;           // installed editions, open or not
    std::optional<SearchFrom> from; // the origin handed over
    int readerBook = 43;            // the scope's book without an origin

    friend bool operator==(const SearchPlace&, const SearchPlace&) = default;
};

} // namespace qf
