/*
 * Gives the search screen the data it shows and carries out what it opens, through the parts
 * handed to the constructor. Editions, the core and the user store are looked up afresh on each
 * call, and the reads answer with an empty value when the one they need is closed. Calls that may
 * throw mostly run inside guarded() or guardedOr() under a label, while gloss() and entry() catch
 * QfError themselves because the tile can do without either one. The open methods change the view
 * and reading state and return nothing.
 */
#include "state/search/SearchScreenData.h"

#include <utility>

#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/ContentTarget.h"
#include "state/settings/Settings.h"
#include "state/view/Tabs.h"
#include "state/view/ViewState.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// Null in two cases: there is no core data, or it has no reader.
CoreDb* coreOf(const DatabaseKeeper& databases)
{
    CoreData* core = databases.core();
    return core ? core->reader() : nullptr;
}

} // namespace

SearchScreenData::SearchScreenData(SearchDataParts parts) : m_parts(std::move(parts)) {}

UserStore* SearchScreenData::store() const
{
    // The store comes from a callable that may itself be unset, and the pointer is not kept
    // between calls.
    return m_parts.user ? m_parts.user() : nullptr;
}

LangDb* SearchScreenData::edition(const QString& code) const
{
    return m_parts.databases.lang(code);
}

bool SearchScreenData::openEdition(const QString& code)
{
    // An edition that is already open never reaches ensureOpen(); false is the fallback for a
    // failed opening.
    if (edition(code))
        return true;
    return guardedOr(
        u"search open edition"_s, [&] { return m_parts.databases.ensureOpen(code); }, false);
}

QMap<int, QString> SearchScreenData::bookNames(const QString& code) const
{
    const LangDb* db = edition(code);
    return db ? db->names() : QMap<int, QString>();
}

std::optional<SearchScreenData::VerseLook> SearchScreenData::verseLook(const QString& code) const
{
    const LangDb* db = edition(code);
    if (!db)
        return std::nullopt;
    // An edition that names no word_join, or an empty one, has its words joined with a space.
    const QString join = db->meta().value(u"word_join"_s);
    return VerseLook{join.isEmpty() ? u" "_s : join, m_parts.settings.redFor(code), db->rtl()};
}

QString SearchScreenData::gloss(const QString& code, const QString& id) const
{
    LangDb* db = edition(code);
    if (!db)
        return {};
    try {
        // No gloss and a failed read look the same to the caller: an empty string.
        return db->lexicon().gloss(id).value_or(QString());
    } catch (const QfError&) {
        return {}; // the tile shows the definition instead
    }
}

std::optional<StrongsEntry> SearchScreenData::entry(const QString& id) const
{
    CoreDb* core = coreOf(m_parts.databases);
    if (!core)
        return std::nullopt;
    try {
        return core->strongs(id);
    } catch (const QfError&) {
        return std::nullopt; // the tile shows the gloss alone
    }
}

SearchScreenData::Marks SearchScreenData::marks() const
{
    Marks marks;
    UserStore* user = store();
    if (!user)
        return marks;
    guarded(u"search marks"_s, [&] {
        // Both reads share one guard, and favorites is filled first, so a failure in notedRefs()
        // comes after the favorites are already in place.
        marks.favorites = user->favoriteKeys();
        marks.noted = user->notedRefs();
    });
    return marks;
}

QSet<QString> SearchScreenData::favorites() const
{
    UserStore* user = store();
    if (!user)
        return {};
    return guardedOr(u"search marks"_s, [user] { return user->favoriteKeys(); });
}

std::optional<ContentTarget> SearchScreenData::contentTarget(const ContentHit& hit, LangDb& edition) const
{
    // The qf:: is needed: inside this method the plain name finds the member itself, not the free
    // function.
    return guardedOr(
        u"search open"_s, [&] { return std::optional<ContentTarget>(qf::contentTarget(hit, edition)); },
        std::optional<ContentTarget>());
}

QString SearchScreenData::topicSource(const QString& topic) const
{
    return guardedOr(u"search open"_s, [&] {
        if (CoreDb* core = coreOf(m_parts.databases)) {
            // Walks the whole topic list and takes the first exact match. The result is empty both
            // for an unknown topic and for a closed core.
            for (const TopicRef& known : core->allTopics()) {
                if (known.topic == topic)
                    return known.source;
            }
        }
        return QString();
    });
}

void SearchScreenData::recordTopic(const QString& lang, const QString& source, const QString& topic)
{
    guarded(u"search open"_s, [&] { m_parts.history.recordTopic(lang, source, topic); });
}

void SearchScreenData::openVerse(const Ref& kjv, const QString& lang)
{
    guarded(u"search open"_s, [&] {
        m_parts.view.setTab(Tab::Reader);
        // The verse is passed on in King James numbering together with the edition code, so the
        // primary edition is not set here, unlike in openReference().
        m_parts.reading.openKjv(kjv, std::nullopt, lang);
    });
}

void SearchScreenData::openReference(const QString& lang, const Ref& place)
{
    guarded(u"search open"_s, [&] {
        // Must come before open(), which is given only numbers and no edition: the place is
        // counted in the numbering of lang. Nothing is switched when lang is already the primary
        // edition of the search.
        if (lang != m_parts.fields.primary)
            m_parts.reading.setPrimary(lang);
        m_parts.view.setTab(Tab::Reader);
        // A verse below 1 stands for the chapter as a whole: 43:3:0 opens chapter 3 with no verse,
        // 43:3:16 opens it at verse 16.
        m_parts.reading.open(place.book, place.chapter,
                             place.verse >= 1 ? std::optional<int>(place.verse) : std::nullopt);
    });
}

} // namespace qf
