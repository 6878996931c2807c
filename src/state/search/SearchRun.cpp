/*
 * Turns the fields and the place of a search into one filled SearchResults. runSearch picks the
 * main edition, recognises what the query is and works out the scope; searchMain then collects
 * hits, applyFilters and count trim and total them, searchOthers adds the other editions and
 * workOutExtras the rest. The order matters, since each step reads what earlier ones wrote into
 * the results, such as text, mode, scope and total. A database error inside searchStep marks the
 * results as failed and the run goes on. The groups of other editions are kept in OtherGroups
 * between runs, so a later run can continue an unfinished one.
 */
#include "state/search/SearchRun.h"

#include <algorithm>
#include <chrono>

#include <QRegularExpression>

#include "data/records/Folding.h"
#include "data/records/TaggedText.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/scripture/SoundsLike.h"
#include "data/search/LangSearch.h"
#include "data/search/StrongsSearch.h"
#include "data/search/WordFamilies.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "state/search/NoteMatch.h"
#include "state/search/QueryRecognition.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression& spaces()
{
    static const QRegularExpression pattern(u"\\s+"_s);
    return pattern;
}

// Counts a surrogate pair once by skipping a low surrogate that follows a high one, so a character
// that takes two UTF-16 units gives 1. A lone surrogate still counts.
qsizetype codePoints(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

// A steady clock, so a change of the system time cannot distort the measured spans.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QList<Unit> unitsOf(const QList<SearchHit>& hits)
{
    QList<Unit> units;
    units.reserve(hits.size());
    for (const SearchHit& hit : hits)
        units.append(hit.unit);
    return units;
}

// Runs one database step of the run; an error is reported and marks the run as failed.
template <class Step> void searchStep(SearchResults& results, const QString& where, Step&& step)
{
    // What the step had written before the error stays in the results, and the caller goes on with
    // its next step. Exceptions of other types pass through.
    try {
        step();
    } catch (const SqlError& error) {
        reportError(ReportKind::Data, u"search failed: sqlite "_s + QString::number(error.extendedCode()), where);
        results.failed = true;
    } catch (const QfError& error) {
        reportException(error, where);
        results.failed = true;
    }
}

// The offer order is the primary, the parallel editions in their own order, then the rest sorted
// by code. With primary en, parallel de and en, and readable fr, de and en, the result is en, de,
// fr. Codes that are not readable are dropped.
QStringList candidatesOf(const SearchPlace& place)
{
    QStringList out;
    auto add = [&](const QString& code) {
        if (place.readable.contains(code) && !out.contains(code))
            out.append(code);
    };
    add(place.primary);
    for (const QString& code : place.parallel)
        add(code);
    QStringList rest = place.readable;
    rest.sort();
    for (const QString& code : rest)
        add(code);
    return out;
}

// The result is never an empty list: when no chosen edition is a candidate, the first candidate
// stands in, or the primary when nothing is readable. It keeps the candidates' order, not the
// order of choice.
QStringList searchedOf(const QStringList& candidates, const SearchFields& fields, const QString& primary)
{
    QStringList out;
    for (const QString& code : candidates) {
        if (fields.bibles ? fields.bibles->contains(code) : code == primary)
            out.append(code);
    }
    if (out.isEmpty())
        out.append(candidates.isEmpty() ? primary : candidates.front());
    return out;
}

// A scope without a book set covers all books, so every count is added.
int scopedTotal(const BookCounts& counts, const SearchScope& scope)
{
    int total = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (!scope.books || scope.books->contains(it.key()))
            total += it.value();
    }
    return total;
}

BookCounts scopedCounts(const BookCounts& counts, const SearchScope& scope)
{
    if (!scope.books)
        return counts;
    BookCounts out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (scope.books->contains(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

// One marked place among the unit's references is enough; a unit without references never matches.
bool anyPlaceIn(const Unit& unit, const MarkedPlaces& places)
{
    return std::any_of(unit.kjv.cbegin(), unit.kjv.cend(), [&](const Ref& ref) { return places.contains(ref); });
}

void keepUnits(QList<Unit>& units, const std::function<bool(const Unit&)>& keep)
{
    units.erase(std::remove_if(units.begin(), units.end(), [&](const Unit& unit) { return !keep(unit); }), units.end());
}

QString boolText(bool on)
{
    return on ? u"true"_s : u"false"_s;
}

// Two or more code points are taken by any edition. A single one is taken only from 0x2E80 upwards
// and only by an edition in charMode, and an empty text by none.
bool otherEditionTakes(LangDb& edition, const QString& text)
{
    const QList<uint> points = text.toUcs4();
    if (points.size() > 1)
        return true;
    return points.size() == 1 && points.front() >= 0x2E80 && edition.charMode();
}

// The starred or tagged places a filtered search keeps, told before any text is read; nothing
// without such a filter.
PlaceKeep placeKeep(const SearchFields& fields, const SearchUserData& user)
{
    if (!fields.favoritesOnly && !fields.taggedOnly)
        return {};
    // Static because the returned function keeps a pointer to it after this call ends. The sets in
    // user are pointed to as well, so they must outlive the returned function. A missing set
    // counts as empty and lets no unit through.
    static const MarkedPlaces none;
    const MarkedPlaces* starred = user.starred ? &*user.starred : &none;
    const MarkedPlaces* tagged = user.tagged ? &*user.tagged : &none;
    return [favoritesOnly = fields.favoritesOnly, taggedOnly = fields.taggedOnly, starred, tagged](const Unit& unit) {
        return (!favoritesOnly || anyPlaceIn(unit, *starred)) && (!taggedOnly || anyPlaceIn(unit, *tagged));
    };
}

// The kinds of search are tried in a fixed order: pattern, Strong's number, all words by the
// ladder, then the other modes. Only the last two receive keep; the hits of the first two are
// sorted out later by applyFilters.
void searchMain(SearchResults& r, LangDb& main, const SearchFields& fields, const PlaceKeep& keep)
{
    LangSearch& search = LangSearch::of(main);
    if (r.patternMode) {
        // The pattern is passed as typed, while the other branches use the trimmed or unquoted
        // text.
        const PatternSearch found = search.searchPattern(fields.query, fields.matchCase, r.limit, r.scope);
        for (const PatternHit& hit : found.hits) {
            r.hits.append(hit.unit);
            r.patternWords.insert(hit.unit.seq, hit.words);
        }
        r.patternError = found.error;
        r.patternTimedOut = found.timedOut;
        r.counts = found.counts;
    } else if (r.strongsId) {
        r.hits = main.lexicon().occurrences(*r.strongsId, r.limit, r.scope);
        r.counts = main.lexicon().occurrenceCounts(*r.strongsId, r.scope);
    } else if (r.mode == MatchMode::All) {
        // Only this branch sets the rung. The others leave it at 0, and runSearch then uses the
        // plain counts as the rung's counts.
        const Ladder ladder = search.ladder(r.text, fields.bestFirst, r.limit, r.scope, keep);
        r.rung = ladder.rung;
        r.hits = unitsOf(ladder.hits);
        r.broader = unitsOf(ladder.broader);
        r.spanning = unitsOf(ladder.spanning);
        r.counts = ladder.allCounts;
        r.rungCounts = ladder.rungCounts;
        r.closeCounts = ladder.closeCounts();
    } else {
        r.hits = unitsOf(search.search(r.text, r.limit, r.scope, r.mode, fields.bestFirst, keep));
        r.counts = search.searchCounts(r.text, r.mode, r.scope);
    }
}

// Trims the three hit lists but not the book counts, which is why count must not use those counts
// after a filter. The place filter is applied here for all kinds of search, since not every one of
// them was given keep.
void applyFilters(SearchResults& r, const SearchFields& fields, const SearchUserData& user)
{
    auto filter = [&](const std::function<bool(const Unit&)>& keep) {
        keepUnits(r.hits, keep);
        keepUnits(r.broader, keep);
        keepUnits(r.spanning, keep);
    };
    if (!r.narrowWords.isEmpty())
        filter([&](const Unit& unit) { return unitHoldsWords(unit, r.narrowWords); });
    const MarkedPlaces none;
    const MarkedPlaces& starred = user.starred ? *user.starred : none;
    const MarkedPlaces& tagged = user.tagged ? *user.tagged : none;
    if (fields.favoritesOnly || fields.taggedOnly) {
        filter([&](const Unit& unit) {
            return (!fields.favoritesOnly || anyPlaceIn(unit, starred)) &&
                   (!fields.taggedOnly || anyPlaceIn(unit, tagged));
        });
    }
}

// With a filter, total and books come from the units at hand, because the counts per book still
// include units the filter removed. Without one they come from the counts: 300 hits listed of 512
// counted give shown 300 and total 512. The spanning units are in neither shown nor the filtered
// total.
void count(SearchResults& r, const SearchFields& fields)
{
    const bool filtered = !r.narrowWords.isEmpty() || fields.favoritesOnly || fields.taggedOnly;
    r.shown = int(r.hits.size() + r.broader.size());
    if (filtered) {
        r.total = r.shown;
        QSet<int> books;
        for (const Unit& unit : r.hits)
            books.insert(unit.ref.book);
        for (const Unit& unit : r.broader)
            books.insert(unit.ref.book);
        r.bookCount = int(books.size());
    } else {
        const BookCounts scoped = scopedCounts(r.counts, r.scope);
        r.total = 0;
        for (const int n : scoped)
            r.total += n;
        r.bookCount = int(scoped.size());
    }
    // More is offered only when the limit was reached: with a limit of 300, 300 shown of 512 gives
    // true, but 280 shown of 512 gives false.
    r.more = !filtered && r.shown < r.total && r.shown >= r.limit;
}

// Searches the other chosen editions within a time budget and keeps each group in groups, so that
// the next run with the same key skips the finished ones. It depends on text, mode, scope key and
// narrow words being set already.
void searchOthers(SearchResults& r, LangDb& main, const SearchFields& fields, const SearchScopes& scopes,
                  SearchSources& sources, OtherGroups& groups)
{
    if (!r.severalSearched || r.query.isEmpty() || r.patternMode || r.reference || r.shortComposing ||
        fields.favoritesOnly || fields.taggedOnly)
        return;
    // Kept groups are valid only for the same key; any change in it empties them. The control
    // character between the parts keeps neighbours apart, so that "ab" and "c" do not read like
    // "a" and "bc".
    const QString key = QStringList{r.text,
                                    matchModeName(r.mode),
                                    boolText(fields.redOnly),
                                    boolText(false),
                                    boolText(fields.matchCase),
                                    boolText(fields.bestFirst),
                                    fields.narrow.trimmed(),
                                    r.scopeKey}
                            .join(QChar(0x0001));
    if (key != groups.key) {
        groups.groups.clear();
        groups.key = key;
    }
    // A clock or group search given in the sources takes the place of the built-in one.
    const auto clock = sources.clockMs ? sources.clockMs : std::function<qint64()>(steadyMs);
    const GroupSearch search = sources.groupSearch ? sources.groupSearch : GroupSearch(searchLangGroup);
    const qint64 start = clock();
    QStringList taking;
    for (const QString& code : r.searched) {
        if (code == main.lang())
            continue;
        LangDb* edition = sources.edition ? sources.edition(code) : nullptr;
        if (!edition || !otherEditionTakes(*edition, r.text))
            continue;
        taking.append(code);
        // A group kept from an earlier run is reused and needs no budget.
        if (groups.groups.contains(code))
            continue;
        // The budget is checked before a search starts and does not interrupt one, so a run can
        // exceed it by the length of one search. The pending mark tells that editions are still to
        // be searched.
        if (clock() - start >= kOtherEditionsBudgetMs) {
            r.othersPending = true;
            break;
        }
        // A failure that LangSearch counts without throwing would pass searchStep unseen, so the
        // counter is compared as well. When the search throws, no group is stored and the next run
        // tries that edition again.
        const int failuresBefore = LangSearch::of(*edition).failures();
        searchStep(r, u"search "_s + code, [&] {
            groups.groups.insert(
                code, search(*edition, r.text, fields.bestFirst, r.mode, r.narrowWords, scopes.scope(*edition)));
        });
        if (LangSearch::of(*edition).failures() != failuresBefore)
            r.failed = true;
    }
    // Only editions taken in this run are listed, so a kept group of an edition no longer chosen
    // does not show.
    for (const QString& code : taking) {
        const auto it = groups.groups.constFind(code);
        if (it != groups.groups.cend() && it->total >= 1)
            r.otherGroups.append(*it);
    }
    // Equal totals fall back to the code, which keeps the order the same from run to run.
    std::sort(r.otherGroups.begin(), r.otherGroups.end(), [](const LangGroup& a, const LangGroup& b) {
        return a.total != b.total ? a.total > b.total : a.lang < b.lang;
    });
}

// Adds everything beside the verse hits. It must come after count and searchOthers, because it
// reads total and the other groups.
void workOutExtras(SearchResults& r, LangDb& main, const SearchFields& fields, SearchSources& sources)
{
    CoreDb* core = sources.core;
    const bool plainVerseSearch = r.searching && !r.strongsId && !r.patternMode;
    if (plainVerseSearch)
        searchStep(r, u"did you mean "_s + main.lang(),
                   [&] { r.suggestions = LangSearch::of(main).didYouMean(r.text); });
    if (r.wordExtras) {
        searchStep(r, u"word families "_s + main.lang(), [&] {
            // The first family becomes the study family only for a query of a single word.
            r.families = wordFamilies(main, r.text, 400, r.scope);
            if (!r.families.isEmpty() && !r.query.contains(spaces()))
                r.studyFamily = r.families.front();
        });
    }
    if (r.wordExtras && core) {
        searchStep(r, u"search dictionary"_s, [&] {
            // The edition's own gloss matches come first, then those of the core database that are
            // not yet listed. The stable sort by verse count keeps that order among equals, so
            // counts of 5, 9 and 5 give the 9, then the first 5, then the second. At most four ids
            // are looked up.
            QStringList ids = main.lexicon().searchGloss(r.text);
            for (const StrongsEntry& entry : searchStrongs(*core, r.text)) {
                if (!ids.contains(entry.id))
                    ids.append(entry.id);
            }
            const QHash<QString, int> counts = core->strongsVerseCounts(ids);
            QList<std::pair<QString, int>> counted;
            for (const QString& id : ids)
                counted.append({id, counts.value(id)});
            std::stable_sort(counted.begin(), counted.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            for (qsizetype i = 0; i < std::min<qsizetype>(4, counted.size()); ++i) {
                if (std::optional<StrongsEntry> entry = core->strongs(counted[i].first))
                    r.dictionary.append(*entry);
            }
        });
    }
    if (main.lang() != u"en"_s)
        searchStep(r, u"topic labels "_s + main.lang(), [&] { r.topicLabels = main.labels().topicLabels(); });
    if (plainVerseSearch) {
        QMap<ContentKind, int> counts = LangSearch::of(main).contentCounts(r.text, r.mode);
        // Headings are counted under the topic kind: 2 topics and 3 headings give a topic count of
        // 5. The heading count is removed, so headings never become a kind of their own in the
        // list below.
        const int topics = counts.value(ContentKind::Topic) + counts.value(ContentKind::Heading);
        counts.remove(ContentKind::Heading);
        if (topics > 0)
            counts.insert(ContentKind::Topic, topics);
        r.contentCounts = counts;
        for (const ContentKind kind :
             {ContentKind::Topic, ContentKind::Heading, ContentKind::Strongs, ContentKind::Oldword}) {
            if (counts.value(kind) > 0)
                r.kinds.append(kind);
        }
    }
    // Narrowing to a content kind hides the verses, which also makes copyUnits empty.
    r.versesShown = !fields.kind.has_value();
    for (const ContentKind kind : r.kinds) {
        if (fields.kind && *fields.kind != kind)
            continue;
        const int limit = fields.openKinds.contains(kind) ? kContentOpenLimit : kContentLimit;
        QList<ContentHit> hits = LangSearch::of(main).searchContent(r.text, {kind}, limit, r.mode);
        // Headings only fill the room the topics leave: with a limit of 8 and 5 topics, at most 3
        // headings follow.
        if (kind == ContentKind::Topic && hits.size() < limit)
            hits +=
                LangSearch::of(main).searchContent(r.text, {ContentKind::Heading}, int(limit - hits.size()), r.mode);
        r.contentHits.insert(kind, hits);
    }
    if (r.wordExtras && core) {
        searchStep(r, u"topic chips"_s, [&] {
            // Uses the topic labels loaded above, so that step has to run first.
            if (!main.hasContent())
                r.topicChips = topicChips(core->allTopics(), r.text.toLower(), r.topicLabels);
        });
    }
    // The whole query must be 2 to 30 letters or combining marks; a space, digit or hyphen rules
    // the lookup out.
    static const QRegularExpression letters(u"^[\\p{L}\\p{M}]{2,30}$"_s);
    if (!r.patternMode && !r.quoted && !r.strongsId && !r.reference && core && core->heardIndex() &&
        letters.match(r.query).hasMatch()) {
        searchStep(r, u"sounds like"_s, [&] {
            const QStringList ids = core->heardIndex()->lookup(
                r.query, [core](const QString& id) { return core->strongsVerseCount(id); }, r.total > 0 ? 1 : 3);
            for (const QString& id : ids) {
                if (r.strongsEntry && r.strongsEntry->id == id)
                    continue;
                if (std::optional<StrongsEntry> entry = core->strongs(id))
                    r.soundsLike.append(*entry);
            }
        });
    }
    // Prepares the words to mark. Words with a leading minus are skipped, quotation marks are
    // removed and accents folded, so "love -hate" leaves only love. Words and stems are appended
    // together and share their index.
    for (QString word : r.text.toLower().split(spaces(), Qt::SkipEmptyParts)) {
        if (word.startsWith(u'-'))
            continue;
        word.remove(u'"');
        word = foldAccentsLite(scriptFold(word));
        if (word.isEmpty())
            continue;
        r.markWords.append(word);
        r.markStems.append(searchStem(word));
    }
    if (plainVerseSearch)
        r.myNotes = notesMatching(sources.user.notes, r.text);
    // Looks at the extras and the other editions only. Verse hits, suggestions and word families
    // do not count here, so the flag can be true while verses were found.
    r.nothingFound = r.topicChips.isEmpty() && r.dictionary.isEmpty() && !r.strongsEntry && r.contentCounts.isEmpty() &&
                     r.numberEntries.isEmpty() && r.soundsLike.isEmpty() && r.otherGroups.isEmpty() &&
                     !r.othersPending && r.myNotes.isEmpty();
    // A group of another edition counts as copyable only if it has units and its edition can be
    // had from the sources now.
    r.canCopy = !r.copyUnits().isEmpty() ||
                std::any_of(r.otherGroups.cbegin(), r.otherGroups.cend(), [&](const LangGroup& group) {
                    return !group.units.isEmpty() && sources.edition && sources.edition(group.lang);
                });
}

} // namespace

QStringList searchCandidates(const SearchPlace& place)
{
    return candidatesOf(place);
}

QStringList searchedEditions(const SearchFields& fields, const SearchPlace& place)
{
    return searchedOf(candidatesOf(place), fields, place.primary);
}

QList<Unit> SearchResults::copyUnits() const
{
    if (!searching || !versesShown || reference)
        return {};
    return hits + broader + spanning;
}

// A blank box gives an empty list, which means no narrowing.
QStringList narrowWordsOf(const QString& narrow)
{
    return narrow.trimmed().toLower().split(spaces(), Qt::SkipEmptyParts);
}

// Words match as parts of words, so "love" is found in "beloved", and every one of them has to
// occur. The unit is put in lower case but the words are not, so they must come in lower case, as
// narrowWordsOf gives them. The space between the two texts stops a match from running across
// their border. An empty word list accepts every unit.
bool unitHoldsWords(const Unit& unit, const QStringList& narrowWords)
{
    const QString plain =
        foldAccentsLite((plainText(unit.sup.value_or(QString())) + u' ' + plainText(unit.text)).toLower());
    return std::all_of(narrowWords.cbegin(), narrowWords.cend(),
                       [&](const QString& word) { return plain.contains(foldAccentsLite(word)); });
}

LangGroup searchLangGroup(LangDb& edition, const QString& text, bool bestFirst, MatchMode mode,
                          const QStringList& narrowWords, const SearchScope& scope)
{
    const qint64 start = steadyMs();
    // Three units suffice for the group, but narrow words may drop many, so a whole page is
    // fetched for them to choose from.
    const int limit = narrowWords.isEmpty() ? 3 : kSearchPage;
    QList<Unit> units;
    BookCounts counts;
    // The text is tested for a Strong's number before the mode is looked at.
    if (const std::optional<QString> id = strongsIdOf(text)) {
        units = edition.lexicon().occurrences(*id, limit, scope);
        counts = edition.lexicon().occurrenceCounts(*id, scope);
    } else if (mode == MatchMode::All) {
        const Ladder ladder = LangSearch::of(edition).ladder(text, bestFirst, limit, scope);
        // Hits of rung 4 are not taken for another edition; the group then stays empty with a
        // total of 0, as it does in pattern mode.
        if (ladder.rung >= 1 && ladder.rung <= 3) {
            units = unitsOf(ladder.hits) + unitsOf(ladder.broader);
            counts = ladder.allCounts;
        }
    } else if (mode != MatchMode::Pattern) {
        units = unitsOf(LangSearch::of(edition).search(text, limit, scope, mode, bestFirst));
        counts = LangSearch::of(edition).searchCounts(text, mode, scope);
    }
    LangGroup group;
    group.lang = edition.lang();
    // The total comes from the counts and can exceed the units: counts of 40 and 2 in scope give
    // 42 beside three units. After narrowing, it is the number of fetched units that remain.
    group.total = scopedTotal(counts, scope);
    if (!narrowWords.isEmpty()) {
        keepUnits(units, [&](const Unit& unit) { return unitHoldsWords(unit, narrowWords); });
        group.total = int(units.size());
    }
    group.units = units.mid(0, 3);
    group.ms = int(steadyMs() - start);
    return group;
}

// A run without an open edition ends early with an empty mainLang and only the edition and query
// fields filled in.
SearchResults runSearch(const SearchFields& fields, const SearchPlace& place, SearchSources& sources,
                        OtherGroups& groups)
{
    SearchResults r;
    r.candidates = candidatesOf(place);
    r.searched = searchedOf(r.candidates, fields, place.primary);
    r.severalReadable = r.candidates.size() > 1;
    r.severalSearched = r.severalReadable && r.searched.size() > 1;
    r.chipLabels = bibleChipLabels(r.candidates);
    r.query = fields.query.trimmed();
    r.patternMode = fields.mode == MatchMode::Pattern;
    // Starred and tagged searches load far more than a page, because units are dropped after
    // loading and the total is taken from what remains. Otherwise the limit grows by pages, 2
    // pages of 300 giving 600, and a page number below 1 counts as 1.
    r.limit = fields.favoritesOnly || fields.taggedOnly ? 40000 : std::max(1, fields.pages) * kSearchPage;
    r.plainSearch = (!r.severalReadable || (r.searched.size() == 1 && r.searched.front() == place.primary)) &&
                    fields.width == Width::All && fields.mode == MatchMode::All && !fields.redOnly &&
                    !fields.favoritesOnly && !fields.taggedOnly && !fields.matchCase && !fields.bestFirst;

    LangDb* main = nullptr;
    if (sources.edition) {
        // The main edition is the first chosen one that opens, then the primary, then any
        // candidate that opens, so a chosen edition that cannot be opened does not stop the
        // search.
        for (const QString& code : r.searched) {
            if ((main = sources.edition(code)))
                break;
        }
        if (!main)
            main = sources.edition(place.primary);
        for (qsizetype i = 0; !main && i < r.candidates.size(); ++i)
            main = sources.edition(r.candidates[i]);
    }
    if (!main)
        return r;
    r.mainLang = main->lang();
    CoreDb* core = sources.core;

    // Recognition; a pattern is only a pattern.
    r.text = r.query;
    r.mode = fields.mode;
    if (!r.patternMode) {
        searchStep(r, u"search recognition"_s, [&] {
            r.strongsId = strongsIdOf(r.query);
            if (r.strongsId && core)
                r.strongsEntry = core->strongs(*r.strongsId);
            if (!r.strongsId && core) {
                // A bare number may belong to either numbering, so both are looked up: 430 tries
                // H430 and G430 and keeps the entries that exist.
                if (const std::optional<int> number = bareNumberOf(r.query)) {
                    for (const QChar letter : {u'H', u'G'}) {
                        if (std::optional<StrongsEntry> entry = core->strongs(letter + QString::number(*number)))
                            r.numberEntries.append(*entry);
                    }
                }
            }
            if (!r.query.isEmpty())
                r.reference = parseReference(*main, r.query);
        });
        // Quotation marks override the chosen mode. The text loses them while the query keeps
        // them, and later steps search for the text.
        if (const std::optional<QString> inside = quotedPhrase(r.query)) {
            r.text = *inside;
            r.mode = MatchMode::Phrase;
            r.quoted = true;
        }
    }

    const SearchScopes scopes{fields, place, sources.edition};
    searchStep(r, u"search scope "_s + main->lang(), [&] {
        r.scope = scopes.scope(*main);
        r.width = scopes.widthIn(*main);
        r.scopeChapter = scopes.scopeChapter(*main);
        r.scopeKey = scopes.scopeKey(*main);
    });
    const int scopeBook = scopes.scopeBook();
    r.scopeBook = scopeBook;
    r.bookName = main->names().value(scopeBook, sources.scopeBookText);
    const QString shortName = main->abbrevs().value(scopeBook);
    // A blank short name falls back to the full one.
    r.bookShort = shortName.trimmed().isEmpty() ? r.bookName : shortName;

    const qsizetype points = codePoints(r.query);
    // A single character still being composed is not searched, as the input method may yet replace
    // it.
    r.shortComposing = fields.composing && points < 2;
    // A pattern needs any text at all, other queries two code points, or one in an edition in
    // charMode. A recognised reference is not searched as words.
    r.searching = !r.reference && !r.shortComposing &&
                  (r.patternMode ? !r.query.isEmpty() : (points >= 2 || (points >= 1 && main->charMode())));
    r.wordExtras = !r.patternMode && r.query.size() >= 3 && !r.strongsId && !r.reference;
    r.narrowWords = narrowWordsOf(fields.narrow);

    // Taken before the first search and compared after the extras, so failures counted in either
    // of them mark the run.
    const int failuresBefore = LangSearch::of(*main).failures();
    if (r.searching)
        searchStep(r, u"search "_s + main->lang(),
                   [&] { searchMain(r, *main, fields, placeKeep(fields, sources.user)); });
    if (r.rung == 0)
        r.rungCounts = r.counts;
    r.ranked = r.rung == 4 || (fields.bestFirst && !r.strongsId && !r.patternMode);
    // Filters go before the count, because a filtered total is the number of units left.
    applyFilters(r, fields, sources.user);
    count(r, fields);

    searchOthers(r, *main, fields, scopes, sources, groups);
    workOutExtras(r, *main, fields, sources);
    if (LangSearch::of(*main).failures() != failuresBefore)
        r.failed = true;
    return r;
}

} // namespace qf
