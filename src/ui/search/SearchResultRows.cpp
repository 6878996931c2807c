#include "ui/search/SearchResultRows.h"

#include "data/records/RefLabels.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "state/search/NoteMatch.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

SearchResultRow verseRow(LangDb& edition, const Unit& unit, const QString& keyPrefix)
{
    SearchResultRow row;
    row.kind = SearchResultRow::Kind::verse;
    row.key = keyPrefix + QString::number(unit.seq);
    row.lang = edition.lang();
    row.title = edition.labels().refLabel(unit.ref);
    row.text = plainText(unit.text);
    row.unit = unit;
    return row;
}

SearchResultRow message(const QString& key, const QString& text)
{
    SearchResultRow row;
    row.kind = SearchResultRow::Kind::message;
    row.key = key;
    row.title = text;
    return row;
}

SearchResultRow heading(const QString& key, const QString& text)
{
    SearchResultRow row;
    row.kind = SearchResultRow::Kind::heading;
    row.key = key;
    row.title = text;
    return row;
}

} // namespace

QList<SearchResultRow> searchResultRows(const SearchResults& r, const EditionLookup& edition, const RowText& text)
{
    QList<SearchResultRow> rows;
    LangDb* main = edition && !r.mainLang.isEmpty() ? edition(r.mainLang) : nullptr;
    if (!main)
        return rows;
    if (r.failed)
        rows.append(message(u"search-failed"_s, text(u"app.search_failed"_s, {})));
    if (r.patternError)
        rows.append(
            message(u"search-pattern-invalid"_s, text(u"app.pattern_invalid"_s, {{u"msg"_s, *r.patternError}})));
    else if (r.patternTimedOut)
        rows.append(message(u"search-pattern-slow"_s, text(u"app.pattern_slow"_s, {})));

    if (r.reference) {
        SearchResultRow row;
        row.kind = SearchResultRow::Kind::reference;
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
        row.kind = SearchResultRow::Kind::strongs;
        row.key = u"search-strongs-"_s + entry.id;
        row.strongsId = entry.id;
        row.title = entry.id + u"  "_s + entry.lemma + u"  "_s + entry.translit;
        row.text = entry.definition;
        rows.append(row);
    }

    if (r.searching && r.versesShown) {
        if (r.total > 0) {
            rows.append(
                heading(u"search-count"_s, text(u"app.results_books"_s, {{u"n"_s, r.total}, {u"b"_s, r.bookCount}})));
        }
        for (const Unit& unit : r.hits)
            rows.append(verseRow(*main, unit, u"search-hit-"_s));
        for (const Unit& unit : r.broader)
            rows.append(verseRow(*main, unit, u"search-hit-"_s));
        if (r.more)
            rows.append(message(u"search-more"_s, text(u"app.more"_s, {})));
        for (const LangGroup& group : r.otherGroups) {
            LangDb* other = edition(group.lang);
            if (!other)
                continue;
            rows.append(heading(u"search-group-"_s + group.lang,
                                other->editionName() + u" · "_s + text(u"app.results"_s, {{u"n"_s, group.total}})));
            for (const Unit& unit : group.units)
                rows.append(verseRow(*other, unit, u"search-other-"_s + group.lang + u'-'));
        }
    }
    if (!r.myNotes.isEmpty()) {
        rows.append(heading(u"search-my-notes"_s, text(u"app.my_notes"_s, {})));
        for (const OutboxNote& note : r.myNotes) {
            SearchResultRow row;
            row.kind = SearchResultRow::Kind::note;
            row.key = u"search-my-note-"_s + QString::number(note.id);
            row.lang = r.mainLang;
            row.title = myNotePlace(*main, note);
            row.text = note.text;
            row.kjv = myNoteTarget(note);
            rows.append(row);
        }
    }
    if (r.searching && !r.failed && r.total == 0 && r.nothingFound && !r.patternError && !r.patternTimedOut)
        rows.append(message(u"search-nothing"_s, text(u"app.no_results"_s, {})));
    return rows;
}

} // namespace qf
