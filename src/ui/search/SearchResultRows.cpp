#include "ui/search/SearchResultRows.h"

#include <map>

#include "data/records/RefLabels.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "state/search/NoteMatch.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

SearchResultRow simpleRow(SearchResultRow::Kind kind, const QString& key, const QString& title)
{
    SearchResultRow row;
    row.kind = kind;
    row.key = key;
    row.title = title;
    return row;
}

SearchResultRow verseRow(LangDb& edition, const Unit& unit, bool other)
{
    SearchResultRow row;
    row.kind = SearchResultRow::Kind::verse;
    row.key = other ? u"verse-hit-"_s + edition.lang() + u'-' + QString::number(unit.seq)
                    : u"verse-hit-"_s + QString::number(unit.seq);
    row.lang = edition.lang();
    row.title = edition.labels().refLabel(unit.ref);
    row.text = plainText(unit.text);
    row.unit = unit;
    return row;
}

class Planner
{
public:
    Planner(const SearchResults& r, const RowContext& c, LangDb& main) : m_r(r), m_c(c), m_main(main) {}

    QList<SearchResultRow> rows;

    void verseGroup(const QList<Unit>& units, const BookCounts& counts, int offset)
    {
        if (m_r.ranked) {
            for (const Unit& unit : units)
                rows.append(verseRow(m_main, unit, false));
            return;
        }
        std::map<int, QList<Unit>> byBook;
        for (const Unit& unit : units)
            byBook[unit.ref.book].append(unit);
        for (const auto& [book, inBook] : byBook) {
            SearchResultRow header =
                simpleRow(SearchResultRow::Kind::bookHeader, u"book-group-"_s + QString::number(book + offset),
                          m_main.names().value(book, QString::number(book)));
            header.collapseKey = book + offset;
            header.collapsed = m_c.collapsed.contains(book + offset);
            const bool fromCounts = m_r.narrowWords.isEmpty() && counts.contains(book);
            header.count = QString::number(fromCounts ? counts.value(book) : inBook.size());
            rows.append(header);
            if (header.collapsed)
                continue;
            for (const Unit& unit : inBook)
                rows.append(verseRow(m_main, unit, false));
        }
    }

    void spanningSection()
    {
        rows.append(
            simpleRow(SearchResultRow::Kind::heading, u"spanning-verses"_s, m_c.text(u"app.spanning_verses"_s, {})));
        BookCounts perBook;
        for (const Unit& unit : m_r.spanning)
            ++perBook[unit.ref.book];
        verseGroup(m_r.spanning, perBook, 2000);
    }

    void otherGroup(const LangGroup& group)
    {
        LangDb* other = m_c.edition(group.lang);
        if (!other)
            return;
        const QString name = m_c.langName ? m_c.langName(group.lang) : group.lang;
        rows.append(simpleRow(SearchResultRow::Kind::heading, u"lang-group-"_s + group.lang,
                              name + u"  ·  "_s + m_c.text(u"app.results_n"_s, {{u"n"_s, group.total}})));
        for (const Unit& unit : group.units)
            rows.append(verseRow(*other, unit, true));
        SearchResultRow only = simpleRow(SearchResultRow::Kind::onlyLang, u"lang-only-"_s + group.lang,
                                         m_c.text(u"app.search_only_lang"_s, {{u"name"_s, name}}));
        only.lang = group.lang;
        rows.append(only);
    }

private:
    const SearchResults& m_r;
    const RowContext& m_c;
    LangDb& m_main;
};

} // namespace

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
    LangDb* main = c.edition && !r.mainLang.isEmpty() ? c.edition(r.mainLang) : nullptr;
    if (!main)
        return {};
    Planner plan(r, c, *main);
    QList<SearchResultRow>& rows = plan.rows;
    using Kind = SearchResultRow::Kind;
    if (r.failed)
        rows.append(simpleRow(Kind::message, u"search-failed"_s, c.text(u"app.search_failed"_s, {})));
    if (r.patternError)
        rows.append(simpleRow(Kind::message, u"search-pattern-invalid"_s,
                              c.text(u"app.pattern_invalid"_s, {{u"msg"_s, *r.patternError}})));
    else if (r.patternTimedOut)
        rows.append(simpleRow(Kind::message, u"search-pattern-slow"_s, c.text(u"app.pattern_slow"_s, {})));

    if (r.reference) {
        SearchResultRow row;
        row.kind = Kind::reference;
        row.key = u"search-reference"_s;
        row.lang = r.mainLang;
        row.reference = r.reference;
        const QString book = main->names().value(r.reference->book);
        row.title = r.reference->verse > 0 ? main->labels().refLabel(*r.reference)
                                           : book + u' ' + QString::number(r.reference->chapter);
        rows.append(row);
    }
    QList<StrongsEntry> entries;
    if (r.strongsEntry)
        entries.append(*r.strongsEntry);
    entries += r.numberEntries;
    for (const StrongsEntry& entry : entries) {
        SearchResultRow row;
        row.kind = Kind::strongs;
        row.key = u"search-strongs-"_s + entry.id;
        row.strongsId = entry.id;
        row.title = entry.id + u"  "_s + entry.lemma + u"  "_s + entry.translit;
        row.text = entry.definition;
        rows.append(row);
    }

    if (r.searching && r.versesShown) {
        if (r.severalSearched && !r.otherGroups.isEmpty() && r.total > 0) {
            const QString name = c.langName ? c.langName(r.mainLang) : r.mainLang;
            rows.append(simpleRow(Kind::heading, u"lang-group-"_s + r.mainLang, name));
        }
        if (!r.patternError && !r.patternTimedOut && !r.failed) {
            const QString line = countLineText(r, c.text);
            if (!line.isEmpty())
                rows.append(simpleRow(line == c.text(u"app.no_results"_s, {}) ? Kind::message : Kind::countLine,
                                      r.total > 0 ? u"search-count"_s : u"search-nothing"_s, line));
        }
        if (r.rung == 4 && !r.spanning.isEmpty())
            plan.spanningSection();
        if (r.rung == 4 && !r.hits.isEmpty())
            rows.append(simpleRow(Kind::message, u"some-words"_s, c.text(u"app.some_words"_s, {})));
        plan.verseGroup(r.hits, r.rungCounts, 0);
        if (!r.broader.isEmpty()) {
            rows.append(simpleRow(Kind::heading, u"close-matches"_s, c.text(u"app.close_matches"_s, {})));
            plan.verseGroup(r.broader, r.closeCounts, 1000);
        }
        if (r.rung != 4 && !r.spanning.isEmpty())
            plan.spanningSection();
        if (r.more)
            rows.append(simpleRow(Kind::more, u"search-more"_s, c.text(u"app.more"_s, {})));
        for (const LangGroup& group : r.otherGroups)
            plan.otherGroup(group);
    }
    if (!r.myNotes.isEmpty()) {
        rows.append(simpleRow(Kind::heading, u"search-my-notes"_s, c.text(u"app.my_notes"_s, {})));
        for (const OutboxNote& note : r.myNotes) {
            SearchResultRow row;
            row.kind = Kind::note;
            row.key = u"search-my-note-"_s + QString::number(note.id);
            row.lang = r.mainLang;
            row.title = myNotePlace(*main, note);
            row.text = note.text;
            row.kjv = myNoteTarget(note);
            rows.append(row);
        }
    }
    return rows;
}

} // namespace qf
