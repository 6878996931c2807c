#pragma once
// Search of an edition's other indexed items (topic names, topic headings, lexicon entries, old
// words) in its optional content_fts table, with the character scan for short terms in folded
// packs, and the look-up of an old word in table archaic.

#include <optional>
#include <utility>

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include "data/search/QueryForms.h"

namespace qf {

class LangDb;
class LangSearch;

enum class ContentKind
{
    Topic,
    Heading,
    Strongs,
    Oldword,
};

QString contentKindName(ContentKind kind);
// Nothing for a kind text that is not one of the four.
std::optional<ContentKind> contentKindFromName(const QString& name);

struct ContentHit
{
    ContentKind kind = ContentKind::Topic;
    QString ref;   // topic key, Strong's id or the old word
    QString title; // empty for NULL
    QString text;  // empty for NULL

    friend bool operator==(const ContentHit&, const ContentHit&) = default;
};

// An entry of table archaic.
struct OldWord
{
    QString kind; // "meaning" is shown apart from the others
    QString note; // empty for NULL

    friend bool operator==(const OldWord&, const OldWord&) = default;
};

// The items of one content scan, in scan order.
using ContentRows = QList<std::pair<ContentKind, qint64>>;

class ContentSearch
{
public:
    ContentSearch(LangDb& edition, LangSearch& search);

    // Kind -> number of items; only kinds with hits. Empty without content_fts or for an empty
    // expression. A database error is reported ("content counts " + language) and gives empty.
    QMap<ContentKind, int> contentCounts(const QString& query, MatchMode mode = MatchMode::All);
    // Items of the chosen kinds, best first (scan order in a scan), at most `limit`. A database
    // error is reported ("search content " + language) and gives an empty list.
    QList<ContentHit> searchContent(const QString& query, const QSet<ContentKind>& kinds, int limit,
                                    MatchMode mode = MatchMode::All);
    // The expression run against content_fts: folded only in folded packs, else plain OR folded.
    QString contentMatch(const QString& query, MatchMode mode);
    // The scan's items, or nothing when the expression needs no scan (or the pack is not folded).
    // The last scan is remembered. Throws SqlError.
    std::optional<ContentRows> contentRows(const QString& expression);
    // The old word's kind and note; nothing without table archaic, for a word folding to nothing or
    // without a row. Throws SqlError.
    std::optional<OldWord> archaic(const QString& word);

private:
    LangDb& m_edition;
    LangSearch& m_search;
    std::optional<QString> m_lastScanExpression;
    ContentRows m_lastScanRows;
};

} // namespace qf
