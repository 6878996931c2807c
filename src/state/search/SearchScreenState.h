#pragma once
// The search screen's own state apart from its widgets: the fields a run reads, the taking over of
// what other screens hand to the search, the remembered width, mode and order, and the history
// lines a search writes. Lives on the interface thread with its screen.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "data/search/Suggestions.h"
#include "state/search/SearchFields.h"

namespace qf {

class DatabaseKeeper;
class LangDb;
class Reading;
class Settings;
class UserStore;
struct MirrorFields;
struct SearchHandOver;

// What the search screen's state reads and changes; all outlive it.
struct SearchStateParts
{
    // The saved width, mode and order.
    Settings& settings;
    // What other screens hand to the search; emptied as it is taken over.
    SearchHandOver& handOver;
    const DatabaseKeeper& databases;
    // The reader's book and edition.
    const Reading& reading;
    // The primary and parallel editions.
    const MirrorFields& fields;
    // The user store at the moment of a history line; null before the start made it.
    std::function<UserStore*()> user;
};

class SearchScreenState
{
public:
    explicit SearchScreenState(SearchStateParts parts);

    // What taking over the hand-over asks of the screen.
    struct TakeOver
    {
        bool focusQuery = false;   // the query box takes the focus after this frame
        bool queryChanged = false; // the query box shows fields().query
    };
    // The steps at the top of every build: the saved settings once, a new origin, the focus
    // request and a pending query. Empties what it took from the hand-over.
    TakeOver takeOver();
    // Restores "search_width", "search_mode" and "search_order" the first time only.
    void remember();

    const SearchFields& fields() const { return m_fields; }
    // What a run reads of the editions and the reader now.
    SearchPlace place() const;
    // The editions the fields choose now, in offer order.
    QStringList searched() const;
    // The main edition: the first searched that is open, else the primary (or any open one).
    LangDb* mainEdition() const;

    // Each of these starts a new search when it changes something; false when nothing changed.
    bool setQuery(const QString& text);
    void clear();
    bool setNarrow(const QString& text);
    void setComposing(bool composing);
    void setWidth(Width width);
    void setPickedBooks(const QSet<int>& books);
    void setOrder(bool bestFirst);
    void setMode(MatchMode mode);
    void setRedOnly(bool on);
    void setFavoritesOnly(bool on);
    void setTaggedOnly(bool on);
    void setMatchCase(bool on);
    void setBibles(std::optional<QSet<QString>> bibles);
    void setKind(std::optional<ContentKind> kind);
    // The kind's section lists every hit from now until the query changes.
    void openKind(ContentKind kind);
    // The primary alone for the primary's code, else that edition alone.
    void narrowTo(const QString& code);
    // One more page of verse hits.
    void more();

    // Writes a "search" history line for the edition: the text, the scope key and the editions
    // searched. Nothing for an empty text or before the user store exists.
    void record(LangDb& db, const QString& text);
    // The query box was submitted: records the trimmed query for the main edition.
    void submit();
    // Records the current query, then the target, and makes the target the query.
    void goTo(LangDb& db, const QString& target);
    // The same for the main edition; false, changing nothing, without one.
    bool goTo(const QString& target);
    // Records the trimmed query shown for the main edition unless it reads as a verse reference.
    void recordShown();
    // The query with the first word equal to the typed word replaced by the suggested one.
    void useSuggestion(const Suggestion& suggestion);

private:
    void storeSetting(const QString& key, const QString& value);

    SearchStateParts m_parts;
    SearchFields m_fields;
    bool m_remembered = false;
    int m_handoverSeen = -1;
};

} // namespace qf
