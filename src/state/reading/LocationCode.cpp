/*
 * Turns location codes into parsed values and back, and wraps them in web links. parse() cuts off
 * everything before the link mark and hands the rest to parseCode(), which tries the search
 * pattern, then the place pattern, and decodes each part after the split, so that an escaped
 * separator can't shift the boundaries. A link that is refused this way gets a second reading with
 * the whole fragment decoded first. The format() overloads write what parse() reads, and
 * linkLanguages() uses a looser pattern that needs no book lookup. Nothing is kept between calls
 * except the compiled patterns.
 */
#include "state/reading/LocationCode.h"

#include <limits>

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>

#include "data/packs/Library.h"
#include "platform/EnumTexts.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

const QString kLinkMark = u"#qf:"_s;

// Reads into 64 bits first and then checks the int range, so "2147483648" gives nothing instead of
// wrapping to a negative number. Empty text also gives nothing, which is how an absent verse group
// ends up as no verse.
std::optional<int> decimalInt(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    // toLongLong accepts surrounding white space; codes never carry it.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return int(value);
}

Error refusal(const QString& detail)
{
    return Error{ErrorKind::Format, u"not a location code"_s, detail};
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF) into `out`.
bool appendUtf8(const QByteArray& bytes, QString& out)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: E0 80 AF
        // adds up to 0x2F, which is below 0x800, so it is refused.
        char32_t least = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // C0 and C1 are missing from this range because they could only begin overlong
            // two-byte forms.
            extra = 1;
            cp = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // i + extra is the index of the last byte of the sequence; it must lie inside the array
        // before the loop below reads it.
        if (i + extra >= bytes.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: for C3 A9 the lead gives 3, then 3 << 6 is 0xC0,
            // and 0x29 makes it 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // A code point above U+FFFF becomes two UTF-16 units here, so the text can grow by more
        // than one.
        out.append(QString::fromUcs4(&cp, 1));
        i += extra + 1;
    }
    return true;
}

// The patterns split a code while it is still escaped. A place needs two letters straight after
// "qf:", and a search has "q/" there, so no text matches both. The languages pattern accepts
// either kind and doesn't check the chapter or verse.
struct Grammar
{
    QRegularExpression search{u"^\\s*qf:q/([a-z]{2})/([^?\\s]+)(?:\\?(\\S*))?\\s*$"_s};
    QRegularExpression place{u"^\\s*qf:([a-z]{2})/([^/?\\s]+)/([0-9]+)(?:/([0-9]+))?(?:\\?(\\S*))?\\s*$"_s};
    QRegularExpression languages{u"^qf:(?:q/)?([a-z]{2})/[^?\\s]+(?:\\?(\\S*))?$"_s};
    QRegularExpression bibleCode{u"^[A-Za-z0-9_-]{1,32}$"_s};
};

const Grammar& grammar()
{
    // Compiled on the first call and shared from then on; matching doesn't change the patterns.
    static const Grammar g;
    return g;
}

// Parameters of text already decoded once (the fallback for a fully escaped link): taken as written.
QHash<QString, QString> rawParameters(const QString& text)
{
    QHash<QString, QString> out;
    for (const QString& piece : text.split(u'&')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq >= 1)
            out.insert(piece.left(eq), piece.mid(eq + 1));
    }
    return out;
}

// A parameter value of comma-separated items, each escaped so that no item can end the value early.
QString encodeList(const QStringList& items)
{
    QStringList encoded;
    encoded.reserve(items.size());
    for (const QString& item : items)
        encoded.append(LocationCode::encodeComponent(item));
    return encoded.join(u',');
}

// Reads one code whose surrounding link is already cut off. With `decoded` set, the text has been
// percent-decoded as a whole, so the parts are taken as they stand: a query that now reads
// "100%25" keeps its escape instead of turning into "100%".
Result<ParsedCode> parseCode(const QString& code, const BookOfSlug& bookOfSlug, bool decoded)
{
    const auto decode = [decoded](const QString& part) -> std::optional<QString> {
        return decoded ? std::optional<QString>(part) : LocationCode::decodeComponent(part);
    };
    const auto params = [decoded](const QString& text) {
        return decoded ? rawParameters(text) : LocationCode::parameters(text);
    };

    const QRegularExpressionMatch search = grammar().search.match(code);
    if (search.hasMatch()) {
        const std::optional<QString> query = decode(search.captured(2));
        if (!query)
            return refusal(u"the query does not decode"_s);
        const QHash<QString, QString> p = params(search.captured(3));
        SearchCode out{search.captured(1), *query, p.value(u"mode"_s), p.value(u"in"_s), std::nullopt};
        const auto bibles = p.constFind(u"bibles"_s);
        // An absent parameter leaves bibles unset, while "bibles=" gives a list that is present
        // but empty. Pieces that fail the pattern are dropped without refusing the code.
        if (bibles != p.constEnd()) {
            QStringList codes;
            for (const QString& piece : bibles->split(u','))
                if (grammar().bibleCode.match(piece).hasMatch())
                    codes.append(piece);
            out.bibles = codes;
        }
        return ParsedCode(out);
    }

    const QRegularExpressionMatch place = grammar().place.match(code);
    if (!place.hasMatch())
        return refusal(u"neither a place nor a search code"_s);
    const std::optional<QString> slug = decode(place.captured(2));
    if (!slug)
        return refusal(u"the book does not decode"_s);
    // The slug lookup comes first, so a slug made of digits would win over the book number.
    // Without a lookup function, or for an unknown slug, "43" is read as book 43.
    std::optional<int> book = bookOfSlug ? bookOfSlug(*slug) : std::nullopt;
    if (!book)
        book = decimalInt(*slug);
    if (!book)
        return refusal(u"unknown book"_s);
    // The pattern lets through digits alone, so a failure here means the number doesn't fit an
    // int.
    const std::optional<int> chapter = decimalInt(place.captured(3));
    if (!chapter)
        return refusal(u"the chapter is too large"_s);
    PlaceCode out{place.captured(1), *book, *chapter, std::nullopt, {}, std::nullopt};
    // A verse of 0, or one too large for an int, is dropped and the chapter still opens; a chapter
    // that is too large refuses the whole code.
    if (const std::optional<int> verse = decimalInt(place.captured(4)); verse && *verse >= 1)
        out.verse = verse;
    const QHash<QString, QString> p = params(place.captured(5));
    out.with = p.value(u"with"_s).split(u',', Qt::SkipEmptyParts);
    out.layout = enumFromText(kLayoutTexts, p.value(u"layout"_s));
    return ParsedCode(out);
}

} // namespace

Result<ParsedCode> LocationCode::parse(const QString& text, const BookOfSlug& bookOfSlug)
{
    const QString trimmed = text.trimmed();
    const qsizetype mark = trimmed.indexOf(kLinkMark);
    // Bare codes get a single reading; the fallback for a fully escaped fragment is for links.
    if (mark < 0)
        return parseCode(trimmed, bookOfSlug, false);
    // Skips the "#" alone, so the fragment still begins with "qf:" as the patterns demand.
    const QString fragment = trimmed.mid(mark + 1);
    Result<ParsedCode> parsed = parseCode(fragment, bookOfSlug, false);
    if (parsed.isOk())
        return parsed;
    // Some senders escape the whole fragment ("16%3Fwith%3Dde"): decode it once and read the parts
    // as they then stand, never decoding them a second time.
    const std::optional<QString> decoded = decodeComponent(fragment);
    // When decoding fails or changes nothing, a second reading could tell no more than the first,
    // so the first refusal stands.
    if (!decoded || *decoded == fragment)
        return parsed;
    Result<ParsedCode> again = parseCode(*decoded, bookOfSlug, true);
    // If both readings fail, the first error is returned, since it describes the text as it
    // arrived.
    return again.isOk() ? again : parsed;
}

QString LocationCode::format(const PlaceCode& code, const SlugOfBook& slugOf)
{
    QString bookText = QString::number(code.book);
    if (slugOf) {
        // The slug is written without escaping, so one that would break the pattern gives way to
        // the number: for book 9 a slug "a b" is written as "9".
        const std::optional<QString> slug = slugOf(code.book);
        static const QRegularExpression unsafe(u"[/?%\\s]"_s);
        if (slug && !slug->isEmpty() && !slug->contains(unsafe))
            bookText = *slug;
    }
    QString out = u"qf:"_s + code.lang + u'/' + bookText + u'/' + QString::number(code.chapter);
    if (code.verse && *code.verse >= 1)
        out += u'/' + QString::number(*code.verse);
    QStringList params;
    if (!code.with.isEmpty())
        params.append(u"with="_s + encodeList(code.with));
    // Auto is left out, and Reading::applyLocationCode() leaves the current layout alone when a
    // code names none.
    if (code.layout == ParallelLayout::Columns || code.layout == ParallelLayout::Stacked)
        params.append(u"layout="_s + encodeComponent(enumText(kLayoutTexts, *code.layout)));
    if (!params.isEmpty())
        out += u'?' + params.join(u'&');
    return out;
}

QString LocationCode::format(const SearchCode& code)
{
    QString out = u"qf:q/"_s + code.lang + u'/' + encodeComponent(code.query);
    QStringList params;
    if (!code.mode.isEmpty())
        params.append(u"mode="_s + encodeComponent(code.mode));
    if (!code.in.isEmpty())
        params.append(u"in="_s + encodeComponent(code.in));
    // An empty list is written like an absent one, so it reads back as absent.
    if (code.bibles && !code.bibles->isEmpty())
        params.append(u"bibles="_s + encodeList(*code.bibles));
    if (!params.isEmpty())
        out += u'?' + params.join(u'&');
    return out;
}

QString LocationCode::webAddress()
{
    return Library::defaultSite();
}

QString LocationCode::link(const QString& code)
{
    // "/app/#qf:…" alone opens nothing anywhere; the bare code opens the program through its
    // link handler.
    const QString site = webAddress();
    if (site.isEmpty())
        return code;
    return site + u"/app/#"_s + code;
}

QStringList LocationCode::linkLanguages(const QString& text)
{
    const qsizetype mark = text.indexOf(kLinkMark);
    QString code = mark >= 0 ? text.mid(mark + 1) : text.trimmed();
    // The same escaped-whole fragment that parse() reads after decoding it once.
    if (mark >= 0 && !code.contains(u'?')) {
        // The decoded form is taken when it uncovers a "?": "qf:en/john/3/16%3Fwith%3Dde" becomes
        // "qf:en/john/3/16?with=de" and yields en, de. Otherwise the code stays as it was.
        if (const std::optional<QString> decoded = decodeComponent(code); decoded && decoded->contains(u'?'))
            code = *decoded;
    }
    const QRegularExpressionMatch match = grammar().languages.match(code);
    if (!match.hasMatch())
        return {};
    // The primary language goes in first, so a "with" list that repeats it adds nothing.
    QStringList out{match.captured(1)};
    for (const QString& lang : parameters(match.captured(2)).value(u"with"_s).split(u',', Qt::SkipEmptyParts))
        if (!out.contains(lang))
            out.append(lang);
    return out;
}

QHash<QString, QString> LocationCode::parameters(const QString& text)
{
    QHash<QString, QString> out;
    for (const QString& piece : text.split(u'&')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 1)
            continue;
        // Only the first "=" divides key and value, so "a=b=c" gives the value "b=c". The key
        // itself is not decoded.
        const QString value = piece.mid(eq + 1);
        out.insert(piece.left(eq), decodeComponent(value).value_or(value));
    }
    return out;
}

QString LocationCode::encodeComponent(const QString& text)
{
    // Qt already leaves letters, digits and "-._~" alone; the second argument adds the other marks
    // that encodeURIComponent keeps. A comma becomes %2C and a space %20.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

std::optional<QString> LocationCode::decodeComponent(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'%') {
            out.append(text[i]);
            ++i;
            continue;
        }
        // A run of escapes is one byte sequence: a character may span several of them.
        QByteArray bytes;
        // The run ends at the first character that isn't an escape, and its bytes must form whole
        // characters by then: "%C3%A9" gives one letter, while "%C3x" is refused.
        while (i < text.size() && text[i] == u'%') {
            // Both hex digits must exist, so a trailing "%" or "%4" is refused before anything is
            // read past the end.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.append(char(high * 16 + low));
            i += 3;
        }
        if (!appendUtf8(bytes, out))
            return std::nullopt;
    }
    return out;
}

} // namespace qf
