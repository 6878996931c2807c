#pragma once
// The reader's one choice of how copied and shared verses look (setting "copy_format"), and the
// formatting of chosen units with it.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/quote/Quote.h"
#include "data/quote/QuoteOptions.h"

namespace qf {

// What copy formatting needs of the application state: its text lookup and the user's settings.
class CopyFormatHost
{
public:
    virtual ~CopyFormatHost() = default;
    virtual QString t(const QString& key) const = 0;
    virtual std::optional<QString> setting(const QString& key) const = 0;
    virtual void setSetting(const QString& key, const QString& value) = 0;
};

struct FormattedQuote
{
    QString text;                // plain quote
    std::optional<QString> html; // only when the rich switch is on
    QString ref;                 // reference of the first edition; empty without editions
};

// The saved switches; an unset setting gives the defaults (numbers on, all else off).
QuoteOptions copyOptions(const CopyFormatHost& host);
void setCopyOptions(CopyFormatHost& host, const QuoteOptions& options);
// Interface texts of the format title and the seven switches, for the settings search.
QStringList copyFormatWords(const CopyFormatHost& host);
// Formats with the given switches, or the saved ones when none are given.
FormattedQuote formatQuote(const CopyFormatHost& host, const QList<QuoteLang>& langs,
                           const std::optional<QuoteOptions>& options = std::nullopt);

} // namespace qf
