/*
 * Converts the copy switches to and from one line of "key=value" items joined by semicolons.
 * encode writes the same seven keys that parse reads, so parsing an encoded text gives equal
 * options; a new switch has to be added to both.
 */
#include "data/quote/QuoteOptions.h"

#include <QHash>
#include <QStringList>

namespace qf {

QuoteOptions QuoteOptions::parse(const QString& text)
{
    QHash<QString, QString> values;
    for (const QString& item : text.split(QLatin1Char(';'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // An item without "=" or with an empty key is dropped; "a=b=c" is stored as "a" with the
        // value "b=c".
        if (equals >= 1)
            values.insert(item.left(equals), item.mid(equals + 1));
    }
    auto on = [&](const char* key) { return values.value(QLatin1String(key)) == QLatin1String("1"); };
    QuoteOptions options;
    // Defaults to on, so just an exact "0" turns it off; the other switches need an exact "1".
    options.numbers = values.value(QStringLiteral("numbers")) != QLatin1String("0");
    options.refFirst = on("ref_first");
    options.together = on("together");
    options.quoted = on("quoted");
    options.brackets = on("brackets");
    options.rich = on("rich");
    options.skipFirst = on("skip_first");
    return options;
}

QString QuoteOptions::encode() const
{
    auto bit = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringLiteral("numbers=") + bit(numbers) + QStringLiteral(";ref_first=") + bit(refFirst) +
           QStringLiteral(";together=") + bit(together) + QStringLiteral(";quoted=") + bit(quoted) +
           QStringLiteral(";brackets=") + bit(brackets) + QStringLiteral(";rich=") + bit(rich) +
           QStringLiteral(";skip_first=") + bit(skipFirst);
}

} // namespace qf
