/*
 * Turns one search answer into a flat list of rows, with no widgets involved. searchResultRows
 * finds the main edition, then goes through the answer once from top to bottom and appends to the
 * rows of a Planner, so the order of its statements is the order on the page. The Planner's
 * section methods turn groups of hits into headings, verse rows and buttons, reading the answer
 * and the screen's state through shared references. Slot rows carry little more than a key, by
 * which the screen finds the widget to put there. Without a main edition the list is empty.
 */
#include "ui/search/SearchResultRows.h"

#include <map>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/search/NoteMatch.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

using Kind = SearchResultRow::Kind;

SearchResultRow simpleRow(Kind kind, const QString& key, const QString& title)
{
    SearchResultRow row;
    row.kind = kind;
    row.key = key;
    row.title = title;
    return row;
}

// Gathers the rows for one call of searchResultRows. It holds references to the answer, the
// context and the main edition, so all three must outlive it.
class Planner
{
public:
    Planner(const SearchResults& r, const RowContext& c, LangDb& main) : m_r(r), m_c(c), m_main(main) {}

    // Public because searchResultRows also appends rows of its own between the calls of the
    // section methods; rows come out in the order they were appended.
    QList<SearchResultRow> rows;

    // The context's text function must be set: it is called without a check, unlike langName,
    // gloss and entry, and calling an empty std::function throws.
    QString t(const QString& key, const QList<std::pair<QString, QVariant>>& values = {}) const
    {
        return m_c.text(key, values);
    }

    void add(Kind kind, const QString& key, const QString& title) { rows.append(simpleRow(kind, key, title)); }

    void heading(const QString& key, const QString& title, bool muted = false)
    {
        SearchResultRow row = simpleRow(Kind::Heading, key, title);
        row.muted = muted;
        rows.append(row);
    }

    // The sequence number alone could occur in two editions, so rows of another edition put its
    // code into the key: unit 12 is "verse-hit-12" in the main edition and "verse-hit-xx-12" in an
    // edition with code xx. rowEndKey tells the two apart by that prefix.
    SearchResultRow verseRow(LangDb& edition, const Unit& unit, bool other) const
    {
        SearchResultRow row;
        row.kind = Kind::Verse;
        row.key = other ? u"verse-hit-"_s + edition.lang() + u'-' + QString::number(unit.seq)
                        : u"verse-hit-"_s + QString::number(unit.seq);
        row.lang = edition.lang();
        row.title = edition.labels().refLabel(unit.ref);
        row.text = plainText(unit.text);
        row.unit = unit;
        // The mark depends on the first King James verse of the unit. The isEmpty() test has to
        // come before front(), which must not be called on an empty list.
        row.noted = m_c.noted && !unit.kjv.isEmpty() && m_c.noted->contains(unit.kjv.front());
        return row;
    }

    void strongsTile(const StrongsEntry& entry, const QString& key, const QString& title, const QString& second)
    {
        SearchResultRow row = simpleRow(Kind::Strongs, key, title);
        row.strongsId = entry.id;
        row.text = second;
        row.lang = m_r.mainLang;
        rows.append(row);
    }

    QString entryLabel(const StrongsEntry& entry) const
    {
        return strongsLabel(entry.id, u"  "_s + entry.lemma + u"  "_s + entry.translit, m_c.favorites);
    }

    QString glossOf(const QString& id) const { return m_c.gloss ? m_c.gloss(id) : QString(); }

    // Ranked hits keep the order of the answer and get no book headers, so counts and offset play
    // no part for them. Otherwise the hits are grouped under one header per book.
    void verseGroup(const QList<Unit>& units, const BookCounts& counts, int offset)
    {
        if (m_r.ranked) {
            for (const Unit& unit : units)
                rows.append(verseRow(m_main, unit, false));
            return;
        }
        // The map's ordering puts the books in ascending number, while the verses inside a book
        // stay in the order of the answer.
        std::map<int, QList<Unit>> byBook;
        for (const Unit& unit : units)
            byBook[unit.ref.book].append(unit);
        for (const auto& [book, inBook] : byBook) {
            // The offset keeps the groups of one book apart when it occurs in several sections.
            // Book 40 has the collapse key 40 among the hits and 1040 among the close matches, so
            // collapsing one leaves the other open. This holds while book numbers stay below 1000.
            SearchResultRow header = simpleRow(Kind::BookHeader, u"book-group-"_s + QString::number(book + offset),
                                               m_main.names().value(book, QString::number(book)));
            header.collapseKey = book + offset;
            header.collapsed = m_c.collapsed.contains(book + offset);
            // The answer's own count for the book can be larger than the number of units at hand:
            // a count of 57 with 12 units loaded shows 57. With narrowing words set, or for a book
            // without a count, the header shows the 12 units that are there.
            const bool fromCounts = m_r.narrowWords.isEmpty() && counts.contains(book);
            header.count = QString::number(fromCounts ? counts.value(book) : inBook.size());
            rows.append(header);
            // The header of a collapsed book stays in the list so that a click can open it again;
            // its verses are left out.
            if (header.collapsed)
                continue;
            for (const Unit& unit : inBook)
                rows.append(verseRow(m_main, unit, false));
        }
    }

    // Counts the verses per book from the units themselves, so a header here shows the number of
    // rows in its group.
    void spanningSection()
    {
        heading(u"spanning-verses"_s, t(u"app.spanning_verses"_s), true);
        BookCounts perBook;
        for (const Unit& unit : m_r.spanning)
            ++perBook[unit.ref.book];
        verseGroup(m_r.spanning, perBook, 2000);
    }

    QString langName(const QString& code) const { return m_c.langName ? m_c.langName(code) : code; }

    void otherGroup(const LangGroup& group)
    {
        // An edition that can't be opened loses its whole group, heading included. The lookup
        // function itself is known to be set here, as searchResultRows returns early without it.
        LangDb* other = m_c.edition(group.lang);
        if (!other)
            return;
        const QString name = langName(group.lang);
        heading(u"lang-group-"_s + group.lang, name + u"  ·  "_s + t(u"app.results_n"_s, {{u"n"_s, group.total}}));
        // These units are listed as they come, without book headers. The heading above shows the
        // group's total, which need not equal the number of units listed.
        for (const Unit& unit : group.units)
            rows.append(verseRow(*other, unit, true));
        SearchResultRow only =
            simpleRow(Kind::OnlyLang, u"lang-only-"_s + group.lang, t(u"app.search_only_lang"_s, {{u"name"_s, name}}));
        only.lang = group.lang;
        rows.append(only);
    }

    void contentSection(ContentKind kind)
    {
        // The heading shows the full count of the kind, while the rows below come from the hits
        // that were loaded. A kind without an entry counts as 0.
        const int n = m_r.contentCounts.value(kind);
        SearchResultRow head = simpleRow(Kind::Heading, u"kind-section-"_s + contentKindName(kind),
                                         t(u"app.kind_count"_s, {{u"kind"_s, t(kindHeadingKey(kind))}, {u"n"_s, n}}));
        head.contentKind = kind;
        rows.append(head);
        const QList<ContentHit> hits = m_r.contentHits.value(kind);
        for (qsizetype i = 0; i < hits.size(); ++i) {
            const ContentHit& hit = hits[i];
            SearchResultRow row;
            row.kind = Kind::Content;
            // The key holds the position in the list, so it names a place in this answer and can
            // point to another hit after the next one.
            row.key = u"content-"_s + contentKindName(kind) + u'-' + QString::number(i);
            row.lang = m_r.mainLang;
            row.content = hit;
            row.contentKind = kind;
            // The second line depends on the hit's own kind: a heading names its topic, or shows
            // the raw reference when no label is known, and a Strong's hit prefers its title to
            // its text.
            switch (hit.kind) {
            case ContentKind::Topic:
            case ContentKind::Oldword:
                row.title = hit.title;
                row.text = hit.text;
                break;
            case ContentKind::Heading:
                row.title = hit.title;
                row.text = m_r.topicLabels.value(hit.ref, hit.ref);
                break;
            case ContentKind::Strongs:
                row.title = strongsTitle(hit.ref);
                row.text = hit.title.isEmpty() ? hit.text : hit.title;
                break;
            }
            rows.append(row);
        }
        // With 3 hits loaded out of 20 the button appears. Once the kind is among the opened ones
        // it is left out, whatever the number loaded.
        if (hits.size() < n && !m_c.openKinds.contains(kind)) {
            SearchResultRow more = simpleRow(Kind::More, u"kind-more-"_s + contentKindName(kind), t(u"app.more"_s));
            more.contentKind = kind;
            rows.append(more);
        }
    }

    // Falls back to the number with its star when there is no lexicon lookup or the lookup has no
    // entry.
    QString strongsTitle(const QString& id) const
    {
        if (const std::optional<StrongsEntry> entry = m_c.entry ? m_c.entry(id) : std::nullopt)
            return entryLabel(*entry);
        return strongsLabel(id, QString(), m_c.favorites);
    }

private:
    const SearchResults& m_r;
    const RowContext& m_c;
    LangDb& m_main;
};

QString translitOf(const RowContext& c, const QString& id)
{
    const std::optional<StrongsEntry> entry = c.entry ? c.entry(id) : std::nullopt;
    return entry ? entry->translit : QString();
}

} // namespace

// The star follows the number after a thin space. The label is appended as it is, so callers put
// their own spacing in front of it, as entryLabel does with two spaces.
QString strongsLabel(const QString& id, const QString& label, const QSet<QString>& favorites)
{
    return id + (favorites.contains(id) ? u"\u2009★"_s : QString()) + label;
}

QString kindShortKey(ContentKind kind)
{
    switch (kind) {
    case ContentKind::Topic:
        return u"app.kind_topics"_s;
    case ContentKind::Heading:
        return u"app.kind_headings"_s;
    case ContentKind::Strongs:
        return u"app.kind_strongs"_s;
    case ContentKind::Oldword:
        return u"app.kind_words_short"_s;
    }
    // Reached for a value outside the four kinds; the result is an empty key.
    return {};
}

// Old words are the one kind whose section heading is worded differently from its chip.
QString kindHeadingKey(ContentKind kind)
{
    return kind == ContentKind::Oldword ? u"app.kind_word_meanings"_s : kindShortKey(kind);
}

// A bookCount of 0 or 1 takes the short form without the number of books. A total of 0 gives the
// "no results" text only if nothingFound is set, else an empty string.
QString countLineText(const SearchResults& r, const RowText& text)
{
    if (r.total > 0) {
        if (r.bookCount <= 1)
            return text(u"app.results_n"_s, {{u"n"_s, r.total}});
        return text(u"app.results_books"_s, {{u"n"_s, r.total}, {u"b"_s, r.bookCount}});
    }
    return r.nothingFound ? text(u"app.no_results"_s, {}) : QString();
}

QList<SearchResultRow> searchResultRows(const SearchResults& r, const RowContext& c)
{
    // The lookup is tested before it is called, and an empty language code counts as no edition.
    LangDb* main = c.edition && !r.mainLang.isEmpty() ? c.edition(r.mainLang) : nullptr;
    if (!main)
        return {};
    Planner plan(r, c, *main);
    QList<SearchResultRow>& rows = plan.rows;
    const bool versesShown = r.versesShown;
    // A pattern that is invalid or timed out has its own message, which takes the place of the
    // count line.
    const bool countLine = r.searching && !r.patternError && !r.patternTimedOut;

    if (r.searching && !r.query.isEmpty())
        plan.add(Kind::Slot, u"search-echo"_s, r.query);
    if (r.failed)
        plan.add(Kind::Message, u"search-failed"_s, plan.t(u"app.search_failed"_s));
    if (r.searching && r.patternError)
        plan.add(Kind::Message, u"search-pattern-invalid"_s,
                 plan.t(u"app.pattern_invalid"_s, {{u"msg"_s, *r.patternError}}));
    if (r.searching && r.patternTimedOut)
        plan.add(Kind::Message, u"search-pattern-slow"_s, plan.t(u"app.pattern_slow"_s));
    // The main edition needs a heading only when it has hits itself and groups of other editions
    // follow; those bring their own headings.
    if (r.searching && r.severalSearched && !r.otherGroups.isEmpty() && r.total > 0)
        plan.heading(u"lang-group-"_s + r.mainLang, plan.langName(r.mainLang));
    if (countLine) {
        const QString line = countLineText(r, c.text);
        plan.add(Kind::CountLine, r.total > 0 ? u"search-count"_s : u"search-nothing"_s, line);
        if (r.total == 0 && r.nothingFound)
            plan.add(Kind::Help, u"search-nothing-help"_s, plan.t(u"app.help_search_title"_s));
    }
    if (!r.suggestions.isEmpty())
        plan.add(Kind::Slot, u"search-suggestions"_s, QString());
    if (!r.kinds.isEmpty())
        plan.add(Kind::Slot, u"kind-line"_s, QString());
    if (versesShown && r.searching && r.total > 0)
        plan.add(Kind::Slot, u"book-strip"_s, QString());
    // The box stays while it holds text, even if few verses are left. If 40 verses are narrowed to
    // 3, the user can still change or clear the text.
    if (versesShown && ((r.searching && r.shown > 10) || !c.narrow.isEmpty()))
        plan.add(Kind::Slot, u"search-narrow"_s, QString());

    if (r.strongsEntry) {
        const QString gloss = plan.glossOf(r.strongsEntry->id);
        plan.strongsTile(*r.strongsEntry, u"search-strongs-"_s + r.strongsEntry->id, plan.entryLabel(*r.strongsEntry),
                         gloss.isEmpty() ? r.strongsEntry->definition : gloss);
    }
    if (!r.numberEntries.isEmpty()) {
        plan.heading(u"bare-strongs"_s, plan.t(u"app.kind_strongs"_s), true);
        for (const StrongsEntry& entry : r.numberEntries) {
            // Numbers starting with H get the Hebrew heading, all others the Greek one.
            const QString title =
                plan.t(entry.id.startsWith(u'H') ? u"strongs.heading_hebrew"_s : u"strongs.heading_greek"_s,
                       {{u"sid"_s, entry.id}});
            QStringList parts;
            const QString lemma = (entry.lemma + u"  "_s + entry.translit).trimmed();
            // Empty parts are dropped before joining, so an entry without a gloss ends without a
            // stray dot.
            for (const QString& part : {lemma, plan.glossOf(entry.id)}) {
                if (!part.isEmpty())
                    parts.append(part);
            }
            plan.strongsTile(entry, u"bare-strongs-"_s + entry.id, title, parts.join(u"  ·  "_s));
        }
    }
    if (versesShown && !r.soundsLike.isEmpty()) {
        plan.heading(u"heard"_s, plan.t(u"app.kind_strongs"_s) + u"  ·  "_s + plan.t(u"app.sounds_like"_s), true);
        for (const StrongsEntry& entry : r.soundsLike) {
            const QString gloss = plan.glossOf(entry.id);
            plan.strongsTile(entry, u"heard-"_s + entry.id, plan.entryLabel(entry),
                             gloss.isEmpty() ? entry.definition : gloss);
        }
    }
    if (r.reference) {
        SearchResultRow row;
        row.kind = Kind::Reference;
        row.key = u"search-reference"_s;
        row.lang = r.mainLang;
        row.reference = r.reference;
        const QString book = main->names().value(r.reference->book, QString::number(r.reference->book));
        // A verse below 1 stands for the whole chapter: chapter 3 with verse 16 reads "3:16", with
        // verse 0 just "3".
        row.title = book + u' ' + QString::number(r.reference->chapter) +
                    (r.reference->verse >= 1 ? u':' + QString::number(r.reference->verse) : QString());
        // A verse shows its text, as the verse rows do; a chapter offers to open it.
        row.text = plan.t(u"app.open"_s);
        // The text was set to the "open" label beforehand, so it remains when the verse has no
        // unit or reading it throws.
        if (r.reference->verse >= 1) {
            try {
                if (const std::optional<Unit> unit = main->unitAt(*r.reference))
                    row.text = plainText(unit->text);
            } catch (const std::exception&) {
                // The reference still opens its place.
            }
        }
        rows.append(row);
    }
    if (!r.myNotes.isEmpty()) {
        plan.heading(u"search-my-notes"_s, plan.t(u"app.my_notes"_s));
        for (const OutboxNote& note : r.myNotes) {
            SearchResultRow row;
            row.kind = Kind::Note;
            row.key = u"search-my-note-"_s + QString::number(note.id);
            row.lang = r.mainLang;
            row.title = myNotePlace(*main, note);
            row.text = note.text;
            row.kjv = myNoteTarget(note);
            rows.append(row);
        }
    }
    if (versesShown && !r.families.isEmpty()) {
        plan.heading(u"family-head"_s, plan.t(u"app.by_number"_s), true);
        plan.add(Kind::Slot, u"chips-family"_s, QString());
    }
    if (!r.topicChips.isEmpty()) {
        plan.heading(u"topic-head"_s, plan.t(u"breadcrumb.topics"_s), true);
        plan.add(Kind::Slot, u"chips-topic"_s, QString());
    }
    if (versesShown && !r.dictionary.isEmpty()) {
        plan.heading(u"dict-head"_s, plan.t(u"app.dictionary"_s), true);
        plan.add(Kind::Slot, u"chips-dict"_s, QString());
    }
    if (versesShown && r.studyFamily) {
        SearchResultRow row =
            simpleRow(Kind::WordStudy, u"word-study-line"_s,
                      plan.t(u"app.ws_word_study_of"_s,
                             {{u"id"_s, r.studyFamily->id}, {u"word"_s, translitOf(c, r.studyFamily->id)}}));
        row.strongsId = r.studyFamily->id;
        row.lang = r.mainLang;
        rows.append(row);
    }

    if (versesShown && r.searching) {
        // On rung 4 the verses across two units come before the hits, on other rungs after the
        // hits and close matches. The two conditions exclude each other, so the section appears at
        // most once.
        if (r.rung == 4 && !r.spanning.isEmpty())
            plan.spanningSection();
        if (r.rung == 4 && !r.hits.isEmpty())
            plan.add(Kind::Message, u"some-words"_s, plan.t(u"app.some_words"_s));
        plan.verseGroup(r.hits, r.rungCounts, 0);
        if (!r.broader.isEmpty()) {
            plan.heading(u"close-matches"_s, plan.t(u"app.close_matches"_s), true);
            plan.verseGroup(r.broader, r.closeCounts, 1000);
        }
        if (r.rung != 4 && !r.spanning.isEmpty())
            plan.spanningSection();
        // This button has no contentKind, which is how it differs from the "More" of a content
        // section.
        if (r.more)
            plan.add(Kind::More, u"search-more"_s, plan.t(u"app.more"_s));
        for (const LangGroup& group : r.otherGroups)
            plan.otherGroup(group);
    }
    // Without the verses, a kind is shown only if its hits were loaded. With the verses, each kind
    // gets its heading and count even when no hits came along.
    for (const ContentKind kind : r.kinds) {
        if (!r.versesShown && !r.contentHits.contains(kind))
            continue;
        plan.contentSection(kind);
    }
    plan.add(Kind::Space, u"search-end"_s, QString());
    return rows;
}

} // namespace qf
