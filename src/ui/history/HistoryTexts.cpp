/*
 * Turns a stored history entry into the strings that lists, the clipboard and links need. The
 * public functions wrap private workers in a guard, and the workers switch on the entry's kind.
 * Titles use the entry's own edition, while verse lines first convert the place into the reading
 * edition's numbering, with the KJV place as the bridge between the two. Book names and Strong's
 * numbers fall back step by step, so a closed edition or core gives a plainer text instead of
 * none. Nothing is kept between calls.
 */
#include "ui/history/HistoryTexts.h"

#include "data/quote/CopyFormat.h"
#include "data/scripture/BookNames.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserRecords.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/LocationCode.h"
#include "state/reading/QuoteInput.h"
#include "state/reading/Reading.h"
#include "state/search/SearchScopeKey.h"
#include "state/settings/Settings.h"
#include "ui/history/HistoryLookups.h"
#include "ui/history/words/HistoryGloss.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

const QString kHistorySeparator = u"  ·  "_s;

namespace {

// The open edition of `lang`, else the reading edition; null while none is open.
LangDb* editionOf(const HistoryLookups& lookups, const QString& lang)
{
    // Because of the fallback the result may be in another language than asked for; a caller about
    // to use the entry's native numbers in it has to compare the languages first, as copyTextOf
    // does.
    if (LangDb* open = lookups.databases.lang(lang))
        return open;
    return lookups.reading.lang();
}

CoreDb* openCore(const HistoryLookups& lookups)
{
    // Null both without core data and without a reader, so callers make one check for the two
    // cases.
    CoreData* core = lookups.databases.core();
    return core ? core->reader() : nullptr;
}

std::optional<StrongsEntry> strongsOf(const HistoryLookups& lookups, const QString& id)
{
    CoreDb* core = openCore(lookups);
    if (!core || id.isEmpty())
        return std::nullopt;
    try {
        return core->strongs(id);
    } catch (...) {
        // A failed read counts as an unknown number, so one bad lookup costs the lemma but not the
        // whole title or copied text.
        return std::nullopt;
    }
}

QString acrossJoin(const HistoryLookups& lookups, const QString& from, const QString& to)
{
    // The joining words come from the translated texts with named places, so each language can set
    // its own order of the two ends.
    return lookups.texts.t(u"app.range_across"_s, TextParams{{u"from"_s, from}, {u"to"_s, to}});
}

// The part after the last "|".
QString topicName(const QString& extra)
{
    // "a|b" gives "b"; an extra without a bar comes back whole.
    return extra.section(u'|', -1);
}

QString numbers(const Ref& ref)
{
    return QString::number(ref.chapter) + u':' + QString::number(ref.verse);
}

// The edition's book name when not blank, else the full name.
std::function<QString(int)> editionOrFullName(const HistoryLookups& lookups, LangDb* db)
{
    // The function returned keeps a reference to the lookups and the bare edition pointer, so use
    // it only while both are alive; the callers here use it up within their own call.
    return [&lookups, db](int book) {
        if (db) {
            const QString name = db->names().value(book);
            if (!name.trimmed().isEmpty())
                return name;
        }
        return fullBookName(lookups, book);
    };
}

// The line's place as the reading edition numbers it.
Ref readingPlace(const HistoryLookups& lookups, const QString& lang, const Ref& native, std::optional<Ref> kjv,
                 bool chapterOnly)
{
    // Already in the reading language, so the place goes back untouched, verse included, even when
    // only the chapter was asked for.
    if (lang == lookups.fields.primary)
        return native;
    // Without a stored KJV place, the line's own edition is asked for one; a unit covering several
    // KJV verses counts by its first. If that edition is closed or has no such unit, the native
    // numbers are all there is.
    if (!kjv) {
        if (LangDb* own = lookups.databases.lang(lang))
            if (std::optional<Unit> unit = own->unitAt(native); unit && !unit->kjv.isEmpty())
                kjv = unit->kjv.first();
        if (!kjv)
            return native;
    }
    LangDb* reading = lookups.reading.lang();
    if (chapterOnly) {
        // A KJV chapter can fall into several chapters of the reading edition, and the first is
        // taken. Verse 0 marks the result as a whole chapter.
        const QList<int> chapters = reading ? reading->nativeChaptersForKjv(kjv->book, kjv->chapter) : QList<int>();
        return Ref{kjv->book, chapters.isEmpty() ? native.chapter : chapters.first(), 0};
    }
    if (reading)
        if (std::optional<Unit> holder = reading->holder(*kjv))
            return holder->ref;
    return native;
}

QString placeLink(const HistoryLookups& lookups, const QString& lang, const Ref& place)
{
    PlaceCode code;
    code.lang = lang;
    code.book = place.book;
    code.chapter = place.chapter;
    // Verse 0 means a whole chapter, so the code's verse stays unset and the link names the
    // chapter alone.
    if (place.verse >= 1)
        code.verse = place.verse;
    return LocationCode::link(
        LocationCode::format(code, [&lookups](int book) { return lookups.reading.slugOf(book); }));
}

QString searchLink(const QString& lang, const QString& query, const QString& in,
                   const std::optional<QStringList>& bibles)
{
    SearchCode code;
    code.lang = lang;
    code.query = query;
    code.in = in;
    code.bibles = bibles;
    return LocationCode::link(LocationCode::format(code));
}

QString titleOf(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    LangDb* db = editionOf(lookups, entry.lang);
    switch (entry.kind) {
    case HistoryKind::Read:
        // Relies on isRange being true only when both KJV ends are set, since they are
        // dereferenced without another check.
        if (db && entry.isRange())
            return db->labels().spanLabel(*entry.kjv, *entry.kjvTo, [&lookups](const QString& from, const QString& to) {
                return acrossJoin(lookups, from, to);
            });
        if (entry.native) {
            if (db)
                return db->labels().refLabel(*entry.native);
            return fullBookName(lookups, entry.native->book) + u' ' + numbers(*entry.native);
        }
        return entry.extra;
    case HistoryKind::Strongs: {
        // The split keeps empty parts, so first() has an element even for an empty extra. With a
        // place, "G25;G26|x|loved" gives "loved", the place, then G25 with its lemma and sound;
        // G26 appears only in the verse line and the copied text.
        const QStringList parts = entry.extra.split(u'|');
        QString first = parts.first().section(u';', 0, 0);
        if (std::optional<StrongsEntry> known = strongsOf(lookups, first))
            first = first + u"  "_s + known->lemma + u"  "_s + known->translit;
        if (entry.native && parts.size() >= 3) {
            const QString place = db ? db->labels().refLabel(*entry.native)
                                     : fullBookName(lookups, entry.native->book) + u' ' + numbers(*entry.native);
            return parts.mid(2).join(u'|') + kHistorySeparator + place + kHistorySeparator + first;
        }
        return first;
    }
    case HistoryKind::Topic:
        return topicName(entry.extra);
    case HistoryKind::Original:
        return olHistoryTitle(OlTitleSources{openCore(lookups), lookups.reading.lang(),
                                             [&lookups](int book) { return fullBookName(lookups, book); },
                                             [&lookups](const QString& key) { return lookups.texts.t(key); }},
                              entry.extra);
    case HistoryKind::Trail:
        return trailSpan(entry, editionOrFullName(lookups, db),
                         [&lookups](const QString& from, const QString& to) { return acrossJoin(lookups, from, to); });
    case HistoryKind::Search: {
        const QString scope = historySearchScope(lookups, entry);
        return scope.isEmpty() ? entry.extra : entry.extra + kHistorySeparator + scope;
    }
    }
    // Reached by a kind that no case names; the stored text is shown as it is.
    return entry.extra;
}

QString verseLineOf(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    auto name = [&lookups](int book) { return fullBookName(lookups, book); };
    switch (entry.kind) {
    case HistoryKind::Read: {
        if (!entry.native)
            return entry.extra;
        // Only an extra of exactly "v" marks a single verse or range; any other value makes the
        // line a chapter visit.
        const bool chapterOnly = entry.extra != u"v"_s;
        const Ref place = readingPlace(lookups, entry.lang, *entry.native, entry.kjv, chapterOnly);
        // Both tests are needed: a line already in the reading language keeps its verse in `place`
        // even for a chapter visit.
        if (chapterOnly || place.verse < 1)
            return name(place.book) + u' ' + QString::number(place.chapter);
        // The span is labelled from its KJV ends, not from `place`. With no reading edition open
        // the line falls through to its start verse alone.
        if (entry.isRange())
            if (LangDb* reading = lookups.reading.lang())
                return reading->labels().spanLabel(
                    *entry.kjv, *entry.kjvTo,
                    [&lookups](const QString& from, const QString& to) { return acrossJoin(lookups, from, to); }, name);
        return name(place.book) + u' ' + numbers(place);
    }
    case HistoryKind::Strongs: {
        const HistoryStrongsParts parts = historyStrongsParts(entry);
        QStringList names;
        for (const QString& id : parts.ids) {
            const std::optional<StrongsEntry> known = strongsOf(lookups, id);
            const QString lemma = known ? known->lemma : QString();
            names.append(lemma.isEmpty() ? id : id + u' ' + lemma);
        }
        const QString joined = names.join(u", "_s);
        if (!parts.place)
            return joined;
        // No KJV place is passed, so readingPlace looks it up in the line's own edition and keeps
        // the native numbers when that is closed.
        const Ref place = readingPlace(lookups, entry.lang, *parts.place, std::nullopt, false);
        return name(place.book) + u' ' + numbers(place) + kHistorySeparator + parts.word + kHistorySeparator + joined;
    }
    case HistoryKind::Topic:
        return topicName(entry.extra);
    case HistoryKind::Original:
        return titleOf(lookups, entry);
    case HistoryKind::Trail:
        return trailSpan(entry, name,
                         [&lookups](const QString& from, const QString& to) { return acrossJoin(lookups, from, to); });
    case HistoryKind::Search:
        return entry.extra;
    }
    return entry.extra;
}

QString copyTextOf(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    LangDb* db = editionOf(lookups, entry.lang);
    if (entry.kind == HistoryKind::Read && entry.kjv && db) {
        // Without an end the span is the one start verse.
        QList<Unit> units = spanUnits(*db, *entry.kjv, entry.kjvTo.value_or(*entry.kjv), std::nullopt);
        // The native place is tried only when `db` really is the line's edition; in a fallback
        // edition the same numbers could be another verse.
        if (units.isEmpty() && entry.native && db->lang() == entry.lang)
            if (std::optional<Unit> unit = db->unitAt(*entry.native))
                units.append(*unit);
        if (!units.isEmpty()) {
            const QString text = formatVerses(lookups.settings, lookups.fields.charForms, *db, units).text;
            if (!text.trimmed().isEmpty())
                return text;
        }
        // With no units, or a quote that is blank, the copy is the reference alone.
        return verseLineOf(lookups, entry);
    }
    if (entry.kind == HistoryKind::Strongs) {
        // Builds up to three sorts of lines: place and word, then the whole verse, then one line
        // per number, such as "G25 ἀγαπάω agapaō: " followed by its gloss. A piece that cannot be
        // found is left out without leaving an empty line.
        const HistoryStrongsParts parts = historyStrongsParts(entry);
        QStringList lines;
        QStringList head;
        if (parts.place)
            head.append(db ? historyPlaceIn(lookups, *db, *parts.place)
                           : fullBookName(lookups, parts.place->book) + u' ' + numbers(*parts.place));
        if (!parts.word.isEmpty())
            head.append(parts.word);
        if (!head.isEmpty())
            lines.append(head.join(kHistorySeparator));
        if (std::optional<QString> verse = historyStrongsVerse(lookups, entry))
            lines.append(*verse);
        for (const QString& id : parts.ids) {
            const QString gloss = historyGloss(lookups, id);
            const QString name = historyNumberName(lookups, id, true);
            lines.append(gloss.isEmpty() ? name : name + u": "_s + gloss);
        }
        return lines.join(u'\n');
    }
    return verseLineOf(lookups, entry);
}

QString linkOf(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    const QString lang = lookups.databases.readableLangs().contains(entry.lang) ? entry.lang : lookups.fields.primary;
    // Comes before the tests on kind: a word study or trail span with a place links to that place,
    // and the branches below serve entries without one.
    if (entry.native)
        return placeLink(lookups, lang, *entry.native);
    if (entry.kind == HistoryKind::Original)
        if (std::optional<Ref> kjv = olHistoryKjv(openCore(lookups), entry.extra)) {
            // The KJV place is only the fallback; the link should carry the numbers of the edition
            // it names, so the holder's own place replaces it when found.
            Ref place = *kjv;
            if (LangDb* db = editionOf(lookups, lang))
                if (std::optional<Unit> holder = db->holder(*kjv))
                    place = holder->ref;
            return placeLink(lookups, lang, place);
        }
    // value(0) gives an empty query when the entry has no numbers, where first() would fail on the
    // empty list.
    if (entry.kind == HistoryKind::Strongs)
        return searchLink(lang, historyStrongsParts(entry).ids.value(0), {}, std::nullopt);
    if (entry.kind == HistoryKind::Topic)
        return searchLink(lang, topicName(entry.extra), {}, std::nullopt);
    QString in;
    std::optional<QStringList> bibles;
    if (const std::optional<SearchScopeKey> scope = SearchScopeKey::parse(entry.scope)) {
        // Only these three widths are named in the link. A book, chapter or picked scope leaves
        // `in` empty, yet its chosen Bibles are still passed on.
        if (scope->kind == Width::All || scope->kind == Width::Ot || scope->kind == Width::Nt)
            in = widthName(scope->kind);
        bibles = scope->bibles;
    }
    return searchLink(lang, entry.extra, in, bibles);
}

} // namespace

QString historyTitle(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    // The stored extra is the fallback, so a title that cannot be made still shows something.
    return guardedOr(
        u"history title"_s, [&] { return titleOf(lookups, entry); }, entry.extra);
}

QString historySearchScope(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    const std::optional<SearchScopeKey> scope = SearchScopeKey::parse(entry.scope);
    if (!scope)
        return {};
    const auto name = editionOrFullName(lookups, editionOf(lookups, entry.lang));
    // A book or chapter width lacking its numbers matches none of the tests below either and ends
    // as an empty scope.
    if (scope->kind == Width::Book && scope->book)
        return name(*scope->book);
    if (scope->kind == Width::Chapter && scope->book && scope->chapter)
        return name(*scope->book) + u' ' + QString::number(*scope->chapter);
    if (scope->kind == Width::Picked) {
        QStringList names;
        for (int book : scope->picked)
            names.append(name(book));
        return names.join(u", "_s);
    }
    if (scope->kind == Width::Ot)
        return lookups.texts.t(u"app.scope_ot"_s);
    if (scope->kind == Width::Nt)
        return lookups.texts.t(u"app.scope_nt"_s);
    return {};
}

QString trailSpan(const HistoryEntry& entry, const std::function<QString(int book)>& name,
                  const std::function<QString(const QString& from, const QString& to)>& across)
{
    if (!entry.native)
        return {};
    const Ref a = *entry.native;
    const Ref b = entry.nativeTo.value_or(a);
    const QString start = name(a.book) + u' ' + numbers(a);
    // The order matters: book, then chapter, then verse. From 1:5 to 2:5 the verses are equal, so
    // testing the verse first would lose the end; the chapter test gives "1:5-2:5".
    if (a.book != b.book)
        return across(start, name(b.book) + u' ' + numbers(b));
    if (a.chapter != b.chapter)
        return start + u'-' + numbers(b);
    if (a.verse != b.verse)
        return start + u'-' + QString::number(b.verse);
    return start;
}

QString historyVerseLine(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    return guardedOr(
        u"history verse line"_s, [&] { return verseLineOf(lookups, entry); }, entry.extra);
}

QString historyCopyText(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    return guardedOr(
        u"history copy"_s, [&] { return copyTextOf(lookups, entry); }, entry.extra);
}

QString historyLink(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    // No fallback here, unlike the other three: the stored text is not a link.
    return guardedOr(u"history link"_s, [&] { return linkOf(lookups, entry); });
}

HistoryStrongsParts historyStrongsParts(const HistoryEntry& entry)
{
    const QStringList parts = entry.extra.split(u'|');
    HistoryStrongsParts result;
    // "G25;;G26" gives two ids, so a stray semicolon makes no blank number.
    result.ids = parts.first().split(u';', Qt::SkipEmptyParts);
    if (entry.native && parts.size() >= 3) {
        result.place = entry.native;
        // Joined again with the bar, so a word that itself contains one survives: "G25|x|a|b"
        // gives "a|b".
        result.word = parts.mid(2).join(u'|');
    }
    return result;
}

QString historyNumberName(const HistoryLookups& lookups, const QString& id, bool sound)
{
    const std::optional<StrongsEntry> known = strongsOf(lookups, id);
    if (!known)
        return id;
    QStringList pieces{id, known->lemma};
    if (sound)
        pieces.append(known->translit);
    // An empty lemma or sound would otherwise leave a doubled or trailing space.
    pieces.removeAll(QString());
    return pieces.join(u' ');
}

std::optional<QString> historyStrongsVerse(const HistoryLookups& lookups, const HistoryEntry& entry)
{
    const HistoryStrongsParts parts = historyStrongsParts(entry);
    // Asks for the entry's own language without the usual fallback, because the place is in that
    // edition's numbering.
    if (!parts.place || !lookups.databases.lang(entry.lang))
        return std::nullopt;
    try {
        if (std::optional<VerseWords> verse = wholeVerse(lookups.databases, WordsAsk{entry.lang, *parts.place, false}))
            return verse->text;
    } catch (...) {
    }
    return std::nullopt;
}

QString historyPlaceIn(const HistoryLookups& lookups, LangDb& db, const Ref& ref)
{
    QString name = bookNameBoth(db, ref.book);
    if (name.trimmed().isEmpty())
        name = db.names().value(ref.book);
    if (name.trimmed().isEmpty())
        name = fullBookName(lookups, ref.book);
    if (ref.verse < 1)
        return name + u' ' + QString::number(ref.chapter);
    return name + u' ' + numbers(ref);
}

QString fullBookName(const HistoryLookups& lookups, int book)
{
    LangDb* primary = lookups.reading.lang();
    if (primary)
        if (std::optional<QString> common = commonBookName(*primary, book))
            return *common;
    // The primary may be null here, which the loop skips. Each edition's printed and plain names
    // are both tried before the next edition, so a plain name in the primary wins over a printed
    // English one.
    QList<LangDb*> editions{primary};
    if (LangDb* english = lookups.databases.lang(u"en"_s))
        editions.append(english);
    for (LangDb* db : std::as_const(editions)) {
        if (!db)
            continue;
        const QString printed = db->editionNames().value(book);
        if (!printed.trimmed().isEmpty())
            return printed;
        const QString name = db->names().value(book);
        if (!name.trimmed().isEmpty())
            return name;
    }
    if (CoreData* core = lookups.databases.core())
        for (const Book& known : core->books())
            if (known.id == book)
                return known.name;
    // Last resort: book 43 with no name found anywhere shows as "43".
    return QString::number(book);
}

} // namespace qf
