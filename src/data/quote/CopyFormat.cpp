/*
 * Connects the stored copy switches to the quote functions. The switches live in one setting as
 * encoded text, read and written through the host, and formatQuote() falls back to them when its
 * caller passes none.
 */
#include "data/quote/CopyFormat.h"

#include "data/user/SettingsTable.h"

namespace qf {

namespace {

} // namespace

QuoteOptions copyOptions(const CopyFormatHost& host)
{
    // An unset setting is parsed as empty text.
    return QuoteOptions::parse(host.setting(settingKey(Setting::CopyFormat)).value_or(QString()));
}

void setCopyOptions(CopyFormatHost& host, const QuoteOptions& options)
{
    host.setSetting(settingKey(Setting::CopyFormat), options.encode());
}

QStringList copyFormatWords(const CopyFormatHost& host)
{
    QStringList words;
    // The title's key comes first, then the seven switches.
    for (const char* key : {"app.copy_format", "app.fmt_numbers", "app.fmt_skip_first", "app.fmt_ref_first",
                            "app.fmt_brackets", "app.fmt_rich", "app.fmt_quoted", "app.fmt_together"})
        words << host.t(QLatin1String(key));
    return words;
}

FormattedQuote formatQuote(const CopyFormatHost& host, const QList<QuoteLang>& langs,
                           const std::optional<QuoteOptions>& options)
{
    const QuoteOptions chosen = options ? *options : copyOptions(host);
    FormattedQuote result;
    result.text = quote(langs, chosen);
    // Otherwise html stays unset, which differs from empty HTML.
    if (chosen.rich)
        result.html = quoteHtml(langs, chosen);
    // first() must not be called on an empty list.
    if (!langs.isEmpty())
        result.ref = quoteRef(langs.first());
    return result;
}

} // namespace qf
