/*
 * Holds the fields a search run reads. They change from the saved settings once, from the
 * hand-over at the top of a build, and through the setters the screen calls. takeOver restores the
 * settings first, so a handed width or mode lands on top of the saved one. The setters for width,
 * order and mode also save their value, and a QfError from the store is reported there, so the
 * field keeps the new value even when saving fails. History lines go out through record alone;
 * submit, goTo and recordShown choose the text for it.
 */
#include "state/search/SearchScreenState.h"

#include <utility>

#include <QRegularExpression>

#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/QueryRecognition.h"
#include "state/search/SearchHandOver.h"
#include "state/search/SearchRun.h"
#include "state/search/SearchScopes.h"
#include "state/settings/Settings.h"

namespace qf {

using namespace Qt::StringLiterals;

SearchScreenState::SearchScreenState(SearchStateParts parts) : m_parts(std::move(parts)) {}

void SearchScreenState::remember()
{
    // The flag is set before anything is read, so a later build cannot put a saved value over a
    // width or mode chosen since.
    if (m_remembered)
        return;
    m_remembered = true;
    Width width =
        widthFromName(m_parts.settings.setting(Setting::SearchWidth).value_or(QString())).value_or(Width::All);
    // Only the name of the width is saved, not the set of books, so a restored "picked" would have
    // no books to go with it.
    if (width == Width::Picked)
        width = Width::All;
    if (width == Width::Chapter)
        width = Width::Book;
    m_fields.width = width;
    MatchMode mode =
        matchModeFromName(m_parts.settings.setting(Setting::SearchMode).value_or(QString())).value_or(MatchMode::All);
    // A phrase is carried by quotation marks in the query, as takeOver writes it, so the saved
    // phrase mode comes back as All.
    m_fields.mode = mode == MatchMode::Phrase ? MatchMode::All : mode;
    // A missing setting compares unequal to "best" and so gives Bible order.
    m_fields.bestFirst = m_parts.settings.setting(Setting::SearchOrder) == std::optional<QString>(u"best"_s);
}

SearchScreenState::TakeOver SearchScreenState::takeOver()
{
    remember();
    TakeOver taken;
    SearchHandOver& handOver = m_parts.handOver;

    bool tookScope = false;
    // A version is compared rather than the place, so a second hand-over from the same place still
    // counts once its version has moved on.
    if (handOver.searchFromVersion != m_handoverSeen) {
        m_handoverSeen = handOver.searchFromVersion;
        const std::optional<Width> scope = handOver.searchScope;
        // Reset even when the scope is neither Book nor Chapter, so that it cannot act on a later
        // build.
        handOver.searchScope.reset();
        if (scope == Width::Book || scope == Width::Chapter) {
            m_fields.width = *scope;
            m_fields.pickedBooks.clear();
            m_fields.pages = 1;
            // The editions chosen before stay when the origin's edition is not open.
            if (handOver.searchFrom && m_parts.databases.lang(handOver.searchFrom->lang))
                narrowTo(handOver.searchFrom->lang);
            tookScope = true;
        }
    }

    // Worked out before the flags are reset and the query is taken. An explicit focus request
    // always counts; merely entering the screen counts only when neither the box nor the hand-over
    // has a query.
    taken.focusQuery = handOver.searchFocus ||
                       (handOver.searchEntered && m_fields.query.trimmed().isEmpty() && handOver.searchQuery.isEmpty());
    handOver.searchFocus = false;
    handOver.searchEntered = false;

    if (handOver.searchQuery.isEmpty())
        return taken;
    m_fields.query = handOver.searchQuery;
    taken.queryChanged = true;
    // Phrase mode becomes quotation marks: living water turns into "living water" with mode All.
    // Text that already reads as a quoted phrase is not quoted twice.
    if (handOver.searchMode == MatchMode::Phrase) {
        m_fields.mode = MatchMode::All;
        const QString trimmed = m_fields.query.trimmed();
        if (!trimmed.isEmpty() && !quotedPhrase(trimmed))
            m_fields.query = u'"' + trimmed + u'"';
    } else if (handOver.searchMode) {
        m_fields.mode = *handOver.searchMode;
    }
    // Picked needs books. With an empty list the next branch is reached, which ignores Picked and
    // Chapter, so the width stays as it was.
    if (handOver.searchIn == Width::Picked && !handOver.searchPicked.isEmpty()) {
        m_fields.width = Width::Picked;
        m_fields.pickedBooks = QSet<int>(handOver.searchPicked.cbegin(), handOver.searchPicked.cend());
    } else if (const std::optional<Width> width = handOver.searchIn) {
        if (*width != Width::Picked && *width != Width::Chapter)
            m_fields.width = *width;
    } else if (!tookScope && m_fields.width == Width::Chapter) {
        // A Chapter width left over from an earlier search would confine the new query to one
        // chapter; it stays only when this same call took it from the origin's scope.
        m_fields.width = Width::Book;
    }
    if (m_fields.width != Width::Picked)
        m_fields.pickedBooks.clear();

    const QStringList readable = m_parts.databases.readableLangs();
    const QString& primary = m_parts.fields.primary;
    // A handed set of editions wins over a single handed language. Codes that are not readable are
    // dropped first.
    if (handOver.searchBibles) {
        QSet<QString> chosen;
        for (const QString& code : *handOver.searchBibles) {
            if (readable.contains(code))
                chosen.insert(code);
        }
        // Unset stands for the primary alone. With primary "en", the set {en} and a set with
        // nothing readable both become unset, while {en, de} is kept when both are readable.
        if (chosen.isEmpty() || (chosen.size() == 1 && chosen.contains(primary)))
            m_fields.bibles.reset();
        else
            m_fields.bibles = chosen;
    } else if (!handOver.searchLang.isEmpty()) {
        // The primary's code widens the search to every readable edition when there are at least
        // two; another code narrows it to that edition alone.
        if (handOver.searchLang == primary) {
            if (readable.size() >= 2)
                m_fields.bibles = QSet<QString>(readable.cbegin(), readable.cend());
            else
                m_fields.bibles.reset();
        } else {
            m_fields.bibles = QSet<QString>{handOver.searchLang};
        }
    }
    // Has to come after the branches above, which still read the handed query, mode, width and
    // editions.
    handOver.clearQuery();
    m_fields.pages = 1;
    m_fields.kind.reset();
    return taken;
}

SearchPlace SearchScreenState::place() const
{
    SearchPlace place;
    place.primary = m_parts.fields.primary;
    place.parallel = m_parts.fields.parallel;
    place.readable = m_parts.databases.readableLangs();
    place.from = m_parts.handOver.searchFrom;
    place.readerBook = m_parts.reading.book();
    return place;
}

QStringList SearchScreenState::searched() const
{
    return searchedEditions(m_fields, place());
}

LangDb* SearchScreenState::mainEdition() const
{
    // Follows the searched order and skips editions that are not open.
    for (const QString& code : searched()) {
        if (LangDb* db = m_parts.databases.lang(code))
            return db;
    }
    // May be null as well, so callers check the result before they record.
    return m_parts.reading.lang();
}

bool SearchScreenState::setQuery(const QString& text)
{
    // The same text again keeps the pages already loaded, the chosen kind and the opened sections.
    if (text == m_fields.query)
        return false;
    m_fields.query = text;
    m_fields.pages = 1;
    m_fields.kind.reset();
    m_fields.openKinds.clear();
    return true;
}

void SearchScreenState::clear()
{
    // Width, mode, order, editions and the filters stay; only the texts and what belongs to their
    // results go.
    m_fields.query.clear();
    m_fields.narrow.clear();
    m_fields.pages = 1;
    m_fields.kind.reset();
    m_fields.openKinds.clear();
}

bool SearchScreenState::setNarrow(const QString& text)
{
    if (text == m_fields.narrow)
        return false;
    // Unlike a new query, a new narrowing text leaves the page count and the chosen kind alone.
    m_fields.narrow = text;
    return true;
}

void SearchScreenState::setComposing(bool composing)
{
    m_fields.composing = composing;
}

void SearchScreenState::setWidth(Width width)
{
    m_fields.width = width;
    m_fields.pages = 1;
    if (width != Width::Picked)
        m_fields.pickedBooks.clear();
    // Picked and Chapter are saved like the others; remember turns them into All and Book when it
    // restores them.
    storeSetting(settingKey(Setting::SearchWidth), widthName(width));
}

void SearchScreenState::setPickedBooks(const QSet<int>& books)
{
    // Neither switches the width to Picked nor saves the books. It may come before or after
    // setWidth(Width::Picked), which leaves the set alone.
    m_fields.pickedBooks = books;
    m_fields.pages = 1;
}

void SearchScreenState::setOrder(bool bestFirst)
{
    m_fields.bestFirst = bestFirst;
    m_fields.pages = 1;
    storeSetting(settingKey(Setting::SearchOrder), bestFirst ? u"best"_s : u"bible"_s);
}

void SearchScreenState::setMode(MatchMode mode)
{
    m_fields.mode = mode;
    m_fields.pages = 1;
    storeSetting(settingKey(Setting::SearchMode), matchModeName(mode));
}

void SearchScreenState::setRedOnly(bool on)
{
    m_fields.redOnly = on;
    m_fields.pages = 1;
}

void SearchScreenState::setFavoritesOnly(bool on)
{
    m_fields.favoritesOnly = on;
    m_fields.pages = 1;
}

void SearchScreenState::setTaggedOnly(bool on)
{
    m_fields.taggedOnly = on;
    m_fields.pages = 1;
}

void SearchScreenState::setMatchCase(bool on)
{
    m_fields.matchCase = on;
    m_fields.pages = 1;
}

void SearchScreenState::setBibles(std::optional<QSet<QString>> bibles)
{
    m_fields.bibles = std::move(bibles);
    m_fields.pages = 1;
}

void SearchScreenState::setKind(std::optional<ContentKind> kind)
{
    m_fields.kind = kind;
}

void SearchScreenState::openKind(ContentKind kind)
{
    // Each kind is listed once, however often its section is opened.
    if (!m_fields.openKinds.contains(kind))
        m_fields.openKinds.append(kind);
}

void SearchScreenState::narrowTo(const QString& code)
{
    if (code == m_parts.fields.primary)
        m_fields.bibles.reset();
    else
        m_fields.bibles = QSet<QString>{code};
}

void SearchScreenState::more()
{
    ++m_fields.pages;
}

void SearchScreenState::record(LangDb& db, const QString& text)
{
    // Asked anew for each line, since the store may appear after this object was made.
    UserStore* user = m_parts.user ? m_parts.user() : nullptr;
    if (!user || text.trimmed().isEmpty())
        return;
    const SearchPlace now = place();
    const SearchScopes scopes{m_fields, now, [this](const QString& code) { return m_parts.databases.lang(code); }};
    try {
        // The editions searched end the key in their order: "en" and "de" add ";b=en,de".
        const QString scope = scopes.scopeKey(db) + u";b="_s + searched().join(u',');
        user->addOther(HistoryKind::Search, db.lang(), text, scope);
    } catch (const QfError& error) {
        reportException(error, u"search history"_s);
    }
}

void SearchScreenState::submit()
{
    if (LangDb* db = mainEdition())
        record(*db, m_fields.query.trimmed());
}

void SearchScreenState::goTo(LangDb& db, const QString& target)
{
    // The query being left is written first, while it is still in the fields, so the history holds
    // it before the target.
    if (!m_fields.query.trimmed().isEmpty())
        record(db, m_fields.query.trimmed());
    record(db, target);
    m_fields.query = target;
    m_fields.pages = 1;
    m_fields.kind.reset();
    m_fields.openKinds.clear();
}

bool SearchScreenState::goTo(const QString& target)
{
    LangDb* db = mainEdition();
    if (!db)
        return false;
    goTo(*db, target);
    return true;
}

void SearchScreenState::recordShown()
{
    const QString query = m_fields.query.trimmed();
    LangDb* db = mainEdition();
    // References are skipped only here; submit records them like any other query.
    if (query.isEmpty() || !db || parseReference(*db, query))
        return;
    record(*db, query);
}

void SearchScreenState::useSuggestion(const Suggestion& suggestion)
{
    static const QRegularExpression spaces(u"\\s+"_s);
    // Splitting at runs of white space and joining with single blanks also evens out the spacing.
    QStringList words = m_fields.query.trimmed().split(spaces, Qt::SkipEmptyParts);
    for (QString& word : words) {
        // Only the first exact match changes, upper and lower case counting as different: "grase
        // and grase" with "grace" suggested becomes "grace and grase".
        if (word == suggestion.typed) {
            word = suggestion.word;
            break;
        }
    }
    m_fields.query = words.join(u' ');
    m_fields.pages = 1;
    m_fields.kind.reset();
    m_fields.openKinds.clear();
}

void SearchScreenState::storeSetting(const QString& key, const QString& value)
{
    try {
        m_parts.settings.setSetting(key, value);
    } catch (const QfError& error) {
        reportException(error, u"search settings"_s);
    }
}

} // namespace qf
