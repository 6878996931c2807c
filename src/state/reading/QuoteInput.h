#pragma once
// The quoting input of some units of one edition as the reader's settings shape it: the edition's
// names, version, direction, joiner and brackets, the chosen script forms and red letters, and the
// quotation depth at each unit's start (from a shared cache when one is given).

#include <optional>

#include <QList>

#include "data/quote/CopyFormat.h"
#include "data/quote/Quote.h"
#include "data/records/Records.h"

namespace qf {

class AppState;
class LangDb;
class QuoteDepths;
class Settings;
enum class CharForms;

// `db` and `depths` must outlive the result. Without `depths` each unit's depth is read from its
// book's start.
QuoteLang quoteLangOf(const AppState& state, LangDb& db, const QList<Unit>& units, QuoteDepths* depths = nullptr,
                      std::optional<int> firstWord = std::nullopt, std::optional<int> lastWord = std::nullopt);
// The same from the stored settings and the chosen character forms.
QuoteLang quoteLangOf(const Settings& settings, CharForms forms, LangDb& db, const QList<Unit>& units,
                      QuoteDepths* depths = nullptr, std::optional<int> firstWord = std::nullopt,
                      std::optional<int> lastWord = std::nullopt);

// The units quoted under the saved copy format; no units give an empty quote.
FormattedQuote formatVerses(const AppState& state, LangDb& db, const QList<Unit>& units, QuoteDepths* depths = nullptr);
// The same from the stored settings and the chosen character forms.
FormattedQuote formatVerses(const Settings& settings, CharForms forms, LangDb& db, const QList<Unit>& units,
                            QuoteDepths* depths = nullptr);

} // namespace qf
