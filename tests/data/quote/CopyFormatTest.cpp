/*
 * Checks how copy options are stored as one settings string, read back, and applied when a quote
 * is formatted. The functions under test reach translations and settings through a host, here one
 * kept in memory, so a value inserted into its settings changes what the next formatQuote call
 * returns.
 */
#include "data/quote/CopyFormat.h"

#include <functional>

#include <QHash>

#include <gtest/gtest.h>

using namespace qf;

namespace {

QuoteOptions with(std::function<void(QuoteOptions&)> change)
{
    QuoteOptions options;
    change(options);
    return options;
}

// John 3:16 of one English edition.
QuoteLang john316()
{
    Unit unit;
    unit.ref = {43, 3, 16};
    unit.seq = 16;
    unit.text = QStringLiteral("a");
    QuoteLang quote;
    quote.lang = QStringLiteral("en");
    quote.version = QStringLiteral("KJV");
    quote.bookName = [](int) { return QStringLiteral("John"); };
    quote.units = {unit};
    return quote;
}

// Stands in for the application. The T: prefix lets a test see that a word went through
// translation and which key was used.
class MemoryHost : public CopyFormatHost
{
public:
    QString t(const QString& key) const override { return QStringLiteral("T:") + key; }
    std::optional<QString> setting(const QString& key) const override
    {
        // Looking for the key first keeps a setting that was never stored apart from one stored as
        // an empty string.
        return settings.contains(key) ? std::optional<QString>(settings.value(key)) : std::nullopt;
    }
    void setSetting(const QString& key, const QString& value) override { settings.insert(key, value); }
    QHash<QString, QString> settings;
};

} // namespace

TEST(CopyFormat, SettingRoundTripAndFormattedQuote)
{
    MemoryHost host;
    EXPECT_EQ(copyOptions(host), QuoteOptions());
    setCopyOptions(host, copyOptions(host));
    EXPECT_EQ(host.settings.value(QStringLiteral("copy_format")),
              QStringLiteral("numbers=1;ref_first=0;together=0;quoted=0;brackets=0;rich=0;skip_first=0"));

    struct Case
    {
        // Unusable entries leave the default in place: numbers=x keeps numbers on, and =1 and
        // quoted are dropped. With rich given twice, the later 0 wins.
        const char* text;
        QuoteOptions expected;
    } cases[] = {
        {"", {}},
        {"numbers=0", with([](QuoteOptions& o) { o.numbers = false; })},
        {"numbers=x;rich=1;rich=0;=1;quoted", {}},
        {"ref_first=1;skip_first=1;together=yes", with([](QuoteOptions& o) {
             o.refFirst = true;
             o.skipFirst = true;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuoteOptions::parse(QString::fromUtf8(c.text)), c.expected);
        EXPECT_EQ(QuoteOptions::parse(c.expected.encode()), c.expected);
    }

    const QuoteLang one = john316();
    FormattedQuote plain = formatQuote(host, {one});
    EXPECT_FALSE(plain.html.has_value());
    EXPECT_EQ(plain.ref, QStringLiteral("John 3:16"));
    host.settings.insert(QStringLiteral("copy_format"), QStringLiteral("rich=1"));
    EXPECT_TRUE(formatQuote(host, {one}).html.has_value());
    // With rich still on, an empty quote may return no HTML or empty HTML; both pass.
    const FormattedQuote none = formatQuote(host, {});
    EXPECT_TRUE(none.text.isEmpty() && none.ref.isEmpty() && none.html.value_or(QString()).isEmpty());
    EXPECT_EQ(copyFormatWords(host).size(), 8);
    EXPECT_EQ(copyFormatWords(host).first(), QStringLiteral("T:app.copy_format"));
}
