/*
 * Cleans note texts and author names, and builds the string that a signature covers.
 * signatureBase() hashes the text with sha256Hex() and writes the parts as a JSON array through
 * jsStringArray() and jsString(), behind a fixed tag. It does no cleaning itself, so cleanText()
 * and cleanAuthor() have to run first, and the same cleaned values must be sent. A change of one
 * character in any of these steps changes the signed string.
 */
#include "community/SignedStrings.h"

#include "community/CommunityTags.h"
#include "community/DeviceKey.h"

namespace qf {

namespace {

bool isHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Whether the code unit at i is a surrogate without its partner.
bool isLoneSurrogate(const QString& text, qsizetype i)
{
    // Looking at one neighbour is enough. In high, high, low the first is lone, because a high
    // follows it, and the other two form a pair.
    const char16_t u = text.at(i).unicode();
    if (isHigh(u))
        return i + 1 >= text.size() || !isLow(text.at(i + 1).unicode());
    if (isLow(u))
        return i == 0 || !isHigh(text.at(i - 1).unicode());
    return false;
}

// Unicode White_Space and the byte-order mark.
bool isTrimmed(char16_t u)
{
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 ||
           u == 0xFEFF;
}

// Unlike QString::trimmed(), this also removes U+FEFF. Working by single units cannot split a
// pair, as no surrogate is in the set.
QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

void appendEscape(QString& out, char16_t u)
{
    out += QStringLiteral("\\u") + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0'));
}

} // namespace

QString jsString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        switch (u) {
        case 0x08:
            out += QLatin1String("\\b");
            break;
        case 0x09:
            out += QLatin1String("\\t");
            break;
        case 0x0A:
            out += QLatin1String("\\n");
            break;
        case 0x0C:
            out += QLatin1String("\\f");
            break;
        case 0x0D:
            out += QLatin1String("\\r");
            break;
        case 0x22:
            out += QLatin1String("\\\"");
            break;
        case 0x5C:
            out += QLatin1String("\\\\");
            break;
        default:
            // Proper pairs pass through here one unit at a time and come out unchanged.
            if (u < 0x20 || isLoneSurrogate(text, i))
                appendEscape(out, u);
            else
                out += QChar(u);
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsStringArray(const QStringList& items)
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += jsString(items.at(i));
    }
    out += QLatin1Char(']');
    return out;
}

QString wellFormed(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Tested on the original text: a replaced high surrogate must not orphan its partner.
        if (isLoneSurrogate(text, i))
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString cleanText(const QString& text)
{
    QString out = wellFormed(text);
    // This has to come before the collapsing: in CR LF CR LF the second CR would otherwise keep
    // the two line feeds apart. A CR without LF stays.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString collapsed;
    collapsed.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Only adjacent line feeds merge; two with a space between them both stay.
        if (out.at(i) == QLatin1Char('\n') && i > 0 && out.at(i - 1) == QLatin1Char('\n'))
            continue;
        collapsed += out.at(i);
    }
    return trimmed(collapsed);
}

QString cleanAuthor(const QString& name)
{
    // Trimming before the cut keeps leading blanks from using up the 40 code points.
    const QString clean = trimmed(wellFormed(name));
    qsizetype units = 0;
    int points = 0;
    while (units < clean.size() && points < 40) {
        const bool pair =
            clean.at(units).isHighSurrogate() && units + 1 < clean.size() && clean.at(units + 1).isLowSurrogate();
        // A pair takes two units but counts as one point, so 40 emoji outside the basic plane keep
        // all 80 units.
        units += pair ? 2 : 1;
        ++points;
    }
    return clean.left(units);
}

QString stamp(const QDateTime& time)
{
    // Converted before it is split, since the date can change too: 01:02:03 on 5 March at +02:00
    // gives 4 March, 23:02:03.
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(two(date.month()), two(date.day()), two(clock.hour()), two(clock.minute()), two(clock.second()));
}

QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(sha256(text.toUtf8()).toHex());
}

QString signatureBase(const QString& anchor, const QString& author, const QString& lang, const QString& nid,
                      const QString& op, const QString& prev, const QString& text, const QString& ts,
                      const QString& page)
{
    // The order of the items is part of the signed text and differs from the order of the
    // parameters. There are six items, eight with an op, and one more with a nid.
    QStringList items{page, anchor, lang, sha256Hex(text), author, ts};
    // prev goes in even when it is empty, so an op always adds two items.
    if (!op.isEmpty())
        items << op << prev;
    if (!nid.isEmpty())
        items << QStringLiteral("nid:") + nid;
    return QString::fromLatin1(communityTags::signedStringTag) + jsStringArray(items);
}

} // namespace qf
