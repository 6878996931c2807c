/*
 * Gathers what the quoting code needs about some units of one edition into a QuoteLang. The public
 * overloads differ in where the settings and character forms come from, and they meet in
 * quoteLangFrom(). formatVerses() builds the same input for whole units and passes it to
 * formatQuote().
 */
#include "state/reading/QuoteInput.h"

#include "data/quote/QuoteDepths.h"
#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/settings/Settings.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

QuoteLang quoteLangFrom(const Settings& settings, CharForms forms, LangDb& db, const QList<Unit>& units,
                        QuoteDepths* depths, std::optional<int> firstWord, std::optional<int> lastWord)
{
    QuoteLang lang;
    lang.lang = db.lang();
    // The functions stored below capture this pointer, not a copy of the edition, and they run
    // later than this call.
    LangDb* edition = &db;
    lang.bookName = [edition](int book) { return edition->names().value(book, u"?"_s); };
    // The version is that of the first unit's book, even if later units belong to another book;
    // without units it is the edition's own.
    lang.version = units.isEmpty() ? db.version() : db.versionOf(units.front().ref.book);
    lang.rtl = db.rtl();
    lang.wordJoin = db.wordJoin();
    lang.printedBrackets = db.meta().value(u"brackets"_s) == u"printed"_s;
    lang.units = units;
    lang.firstWord = firstWord;
    lang.lastWord = lastWord;
    if (db.hasCharForms()) {
        // The form is fixed as text here and captured by value, so a later change of the chosen
        // forms doesn't reach a result already built.
        const QString form = charFormsText(forms);
        lang.forms = [edition, form](const QString& text) { return edition->forms(text, form); };
    }
    // Both branches answer the same question; the cache spares reading a book from its start again
    // for each unit.
    if (depths)
        lang.depthBefore = [edition, depths](const Unit& unit) { return depths->before(*edition, unit); };
    else
        lang.depthBefore = [edition](const Unit& unit) { return quoteDepthBefore(*edition, unit); };
    lang.redLetters = settings.redFor(db.lang());
    return lang;
}

} // namespace

QuoteLang quoteLangOf(const AppState& state, LangDb& db, const QList<Unit>& units, QuoteDepths* depths,
                      std::optional<int> firstWord, std::optional<int> lastWord)
{
    return quoteLangFrom(state.settings(), state.charForms(), db, units, depths, firstWord, lastWord);
}

QuoteLang quoteLangOf(const Settings& settings, CharForms forms, LangDb& db, const QList<Unit>& units,
                      QuoteDepths* depths, std::optional<int> firstWord, std::optional<int> lastWord)
{
    return quoteLangFrom(settings, forms, db, units, depths, firstWord, lastWord);
}

FormattedQuote formatVerses(const AppState& state, LangDb& db, const QList<Unit>& units, QuoteDepths* depths)
{
    return formatVerses(state.settings(), state.charForms(), db, units, depths);
}

FormattedQuote formatVerses(const Settings& settings, CharForms forms, LangDb& db, const QList<Unit>& units,
                            QuoteDepths* depths)
{
    if (units.isEmpty())
        return {};
    // One edition in the list and no word limits, so the units are quoted whole.
    return formatQuote(settings, {quoteLangFrom(settings, forms, db, units, depths, std::nullopt, std::nullopt)});
}

} // namespace qf
