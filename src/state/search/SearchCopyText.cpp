/*
 * Builds the text for copying a search: heading, count, quoted verses, then a block for each
 * further edition and a link to the search. searchCopyTextOf gathers the input from the results
 * and search fields, opening the editions through the database keeper. searchCopyText lays the
 * blocks out, and quotedVerses formats the verses of one edition. Blank lines separate both verses
 * and blocks.
 */
#include "state/search/SearchCopyText.h"

#include "data/quote/CopyFormat.h"
#include "data/quote/QuoteDepths.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/LocationCode.h"
#include "state/reading/QuoteInput.h"
#include "state/search/SearchFields.h"
#include "state/search/SearchResults.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

QString quotedVerses(const SearchCopyParts& parts, LangDb& db, const QList<Unit>& units, QuoteDepths& depths)
{
    QStringList quoted;
    for (const Unit& unit : units) {
        try {
            // Each unit is formatted alone, which gives every verse its own quote and confines an
            // error to it.
            const QString text =
                formatQuote(parts.settings, {quoteLangOf(parts.settings, parts.fields.charForms, db, {unit}, &depths)})
                    .text.trimmed();
            // An empty quote would leave a doubled gap between its neighbours.
            if (!text.isEmpty())
                quoted.append(text);
        } catch (const QfError& error) {
            // One verse that cannot be read leaves the rest to copy.
            reportException(error, u"search copy"_s);
        }
    }
    return quoted.join(u"\n\n"_s);
}

} // namespace

QString searchCopyText(const SearchCopyParts& parts, LangDb& main, const QString& link,
                       const QList<SearchCopyGroup>& groups, const QString& query, int n, const QList<Unit>& units)
{
    // One object serves all editions of this copy, so it must outlive every quotedVerses call
    // below.
    QuoteDepths depths;
    QStringList blocks;
    blocks.append(parts.texts.t(u"app.search_copy_head"_s, TextParams{{u"q"_s, query}}));
    const QString count = parts.texts.t(u"app.results_n"_s, TextParams{{u"n"_s, n}});
    // The language is named only when other editions follow; with a single one the count stands
    // alone.
    blocks.append(groups.isEmpty() ? count : parts.labels.langLabel(main.lang()) + u"  ·  "_s + count);
    // The count is `n` as handed in, not the number of units, so it can be higher than the verses
    // quoted here.
    if (!units.isEmpty())
        blocks.append(quotedVerses(parts, main, units, depths));
    for (const SearchCopyGroup& group : groups) {
        blocks.append(parts.labels.langLabel(group.edition->lang()) + u"  ·  "_s +
                      parts.texts.t(u"app.results_n"_s, TextParams{{u"n"_s, group.total}}));
        blocks.append(quotedVerses(parts, *group.edition, group.units, depths));
    }
    if (!link.isEmpty())
        blocks.append(link);
    return blocks.join(u"\n\n"_s);
}

QString searchCopyTextOf(const SearchCopyParts& parts, const SearchResults& r, const SearchFields& fields)
{
    // Without the main edition there is nothing to quote or label, so the whole copy is empty.
    LangDb* main = parts.databases.lang(r.mainLang);
    if (!main)
        return {};
    QString link;
    // An empty query gets no link, and searchCopyText then leaves out the last block.
    if (!r.query.isEmpty()) {
        SearchCode code;
        code.lang = r.mainLang;
        code.query = r.query;
        code.mode = matchModeName(fields.mode);
        // For a picked or chapter width the link's `in` stays unset, so the link does not carry
        // that limit.
        if (fields.width != Width::Picked && fields.width != Width::Chapter)
            code.in = widthName(fields.width);
        code.bibles = r.searched;
        link = LocationCode::link(LocationCode::format(code));
    }
    QList<SearchCopyGroup> groups;
    for (const LangGroup& group : r.otherGroups) {
        // An edition that does not open, or a group without units, is left out together with its
        // count. The group keeps a plain pointer to the edition, used before this function
        // returns.
        if (LangDb* db = parts.databases.lang(group.lang); db && !group.units.isEmpty())
            groups.append(SearchCopyGroup{db, group.total, group.units});
    }
    return searchCopyText(parts, *main, link, groups, r.query, r.total, r.copyUnits());
}

} // namespace qf
