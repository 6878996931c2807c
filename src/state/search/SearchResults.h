#pragma once
// The answer of one search run: what was recognised in the query, the verse hits of the main
// edition with their counts, the other editions' groups and the extras. Every part of the search
// screen is drawn from one of these.

#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/SearchScope.h"
#include "data/search/ContentSearch.h"
#include "data/search/QueryForms.h"
#include "data/search/Suggestions.h"
#include "data/user/UserRecords.h"
#include "state/search/SearchWidth.h"

namespace qf {

// The small search of one edition besides the main one.
struct LangGroup
{
    QString lang;
    QList<Unit> units; // at most the first three hits
    int total = 0;     // matching units in scope
    int ms = 0;        // how long the search took

    friend bool operator==(const LangGroup&, const LangGroup&) = default;
};

struct SearchResults
{
    // Editions
    QStringList candidates; // readable editions in offer order
    QStringList searched;   // the chosen ones among them
    bool severalReadable = false;
    bool severalSearched = false;
    QString mainLang; // the main edition's code; empty when no edition is open
    QMap<QString, QString> chipLabels;

    // The query
    QString query; // trimmed
    bool patternMode = false;
    std::optional<QString> strongsId;
    std::optional<StrongsEntry> strongsEntry;
    QList<StrongsEntry> numberEntries;
    std::optional<Ref> reference;
    MatchMode mode = MatchMode::All; // phrase for a quoted phrase
    QString text;                    // the inside of a quoted phrase, else the query
    bool quoted = false;

    // Scope
    SearchScope scope;
    Width width = Width::All;
    int scopeBook = 0; // the origin's book, else the reader's
    std::optional<int> scopeChapter;
    QString scopeKey;
    bool searching = false;
    bool shortComposing = false;
    bool wordExtras = false;

    // Verse hits of the main edition
    QList<Unit> hits;
    QList<Unit> broader;  // all words, not the closer rung
    QList<Unit> spanning; // words spread over neighbouring units
    int rung = 0;         // 1 to 4; 0 without the ladder
    BookCounts counts;
    BookCounts rungCounts;
    BookCounts closeCounts;
    QHash<qint64, QSet<int>> patternWords; // unit sequence -> matched word positions
    std::optional<QString> patternError;
    bool patternTimedOut = false;
    bool ranked = false;
    QList<Suggestion> suggestions;
    QStringList narrowWords;
    int shown = 0;
    int total = 0;
    int bookCount = 0;
    bool more = false;
    int limit = 300;

    // Other editions
    QList<LangGroup> otherGroups; // with a hit, most hits first
    bool othersPending = false;

    // Extras
    QList<WordFamily> families;
    std::optional<WordFamily> studyFamily;
    QList<StrongsEntry> dictionary;
    QHash<QString, QString> topicLabels;
    QMap<ContentKind, int> contentCounts;
    QList<ContentKind> kinds;
    // The hits listed per kind with hits: 8, or 400 for an open kind; the topic kind lists the
    // headings after the topics.
    QMap<ContentKind, QList<ContentHit>> contentHits;
    bool versesShown = true;
    QList<TopicRef> topicChips;
    QList<StrongsEntry> soundsLike;
    QStringList markWords;
    QStringList markStems;
    QList<OutboxNote> myNotes;
    bool nothingFound = true;
    bool canCopy = false;
    bool plainSearch = true;
    QString bookName;
    QString bookShort;

    // A database error cut the run short: what was found may be incomplete, and an empty answer
    // does not mean that nothing matches.
    bool failed = false;

    // The verse hits to copy: hits, broader and spanning while verses are shown.
    QList<Unit> copyUnits() const;

    friend bool operator==(const SearchResults&, const SearchResults&) = default;
};

} // namespace qf

Q_DECLARE_METATYPE(qf::SearchResults)
