#include "community/PageParser.h"

#include <algorithm>

#include <QRegularExpression>

#include "community/SignedStrings.h"

namespace qf {

namespace {

using Re = QRegularExpression;

// The entries are read by hand: they are parsed for the whole cache when the comments page
// first opens, and scanning is several times faster than the regular expressions it replaces.
// Each scan keeps the first-match rules those expressions had (first '>' ends a tag, the first
// closing tag ends an element, a later attribute of the same name wins).

const Re& entityRe()
{
    static const Re re(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|amp|lt|gt|quot|apos);"));
    return re;
}

const Re& blockRe()
{
    static const Re re(QStringLiteral("<div class=\"community-layer\" data-page=\"([^\"]+)\">([\\s\\S]*?)</div>"));
    return re;
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Unicode white space as the site's scripts see it before a "data-en" attribute.
bool isWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 || u == 0x180E ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

// Calls `take(name, rawValue)` for each name="value" pair in document order. A name is a run of
// ASCII letters and dashes; text that does not form a pair is skipped.
template <typename Take> void eachAttribute(QStringView text, Take&& take)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isNameChar(text[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isNameChar(text[j]))
            ++j;
        if (j + 1 < n && text[j] == u'=' && text[j + 1] == u'"') {
            const qsizetype close = text.indexOf(u'"', j + 2);
            if (close < 0)
                return; // no pair can close after this one
            take(text.mid(i, j - i), text.mid(j + 2, close - j - 2));
            i = close + 1;
        } else {
            i = j; // every later start inside the name ends at the same place
        }
    }
}

QString plain(QStringView html)
{
    QString text;
    text.reserve(html.size());
    qsizetype p = 0;
    while (p < html.size()) {
        const qsizetype open = html.indexOf(u'<', p);
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        text += html.mid(p, open - p);
        p = close + 1;
    }
    text += html.mid(p);
    return unescapeHtml(text);
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

std::optional<QString> slugOfHref(const QString& href)
{
    const QStringList pieces = href.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return std::nullopt;
    if (!allDigits(pieces.at(pieces.size() - 1)) || !allDigits(pieces.at(pieces.size() - 2)))
        return std::nullopt;
    return pieces.at(pieces.size() - 3);
}

// "chapter:verse-" at the start of a range; nullopt when it is not there or a number is too large.
std::optional<std::pair<int, int>> rangeStart(QStringView range)
{
    qsizetype i = 0;
    while (i < range.size() && isAsciiDigit(range[i]))
        ++i;
    if (i == 0 || i >= range.size() || range[i] != u':')
        return std::nullopt;
    qsizetype j = i + 1;
    while (j < range.size() && isAsciiDigit(range[j]))
        ++j;
    if (j == i + 1 || j >= range.size() || range[j] != u'-')
        return std::nullopt;
    bool chapterOk = false;
    bool verseOk = false;
    const int chapter = range.first(i).toInt(&chapterOk);
    const int verse = range.mid(i + 1, j - i - 1).toInt(&verseOk);
    if (!chapterOk || !verseOk)
        return std::nullopt;
    return std::pair{chapter, verse};
}

QList<CommentPart> parts(QStringView html)
{
    QList<CommentPart> out;
    const auto addPlain = [&out](const QString& text) {
        if (!text.isEmpty())
            out.append(CommentPart{text, std::nullopt, std::nullopt, std::nullopt});
    };
    const QLatin1String linkOpen("<a ");
    const QLatin1String linkClose("</a>");
    qsizetype p = 0;
    while (true) {
        const qsizetype start = html.indexOf(linkOpen, p);
        if (start < 0)
            break;
        const qsizetype gt = html.indexOf(u'>', start + linkOpen.size());
        if (gt < 0)
            break;
        const qsizetype close = html.indexOf(linkClose, gt + 1);
        if (close < 0)
            break;
        addPlain(plain(html.mid(p, start - p)));
        QString href;
        QString range;
        eachAttribute(html.mid(start + linkOpen.size(), gt - start - linkOpen.size()),
                      [&](QStringView name, QStringView value) {
                          if (name == u"href")
                              href = unescapeHtml(value.toString());
                          else if (name == u"data-kjv-range")
                              range = unescapeHtml(value.toString());
                      });
        const QString text = plain(html.mid(gt + 1, close - gt - 1));
        const std::optional<QString> slug = slugOfHref(href);
        // Numbers too large for an int make the link plain text.
        const auto place = rangeStart(range);
        if (slug && place)
            out.append(CommentPart{text, slug, place->first, place->second});
        else
            addPlain(text);
        p = close + linkClose.size();
    }
    addPlain(plain(html.mid(p)));
    return out;
}

// The translation of a "glosa-en" button: the last white space before the tag's first '>'
// that begins data-en="…" with a closing quote, in the first such button.
QString chipOf(QStringView inner)
{
    const QLatin1String open("<button class=\"glosa-en");
    const QLatin1String key("data-en=\"");
    qsizetype from = 0;
    while (true) {
        const qsizetype start = inner.indexOf(open, from);
        if (start < 0)
            return {};
        const qsizetype p = start + open.size();
        qsizetype gt = inner.indexOf(u'>', p);
        if (gt < 0)
            gt = inner.size();
        for (qsizetype t = gt - 1; t >= p; --t) {
            if (!isWhiteSpace(inner[t]) || !inner.sliced(t + 1).startsWith(key))
                continue;
            const qsizetype valueStart = t + 1 + key.size();
            const qsizetype quote = inner.indexOf(u'"', valueStart);
            if (quote >= 0)
                return unescapeHtml(inner.mid(valueStart, quote - valueStart).toString());
        }
        from = start + 1;
    }
}

} // namespace

QString unescapeHtml(const QString& raw)
{
    if (!raw.contains(QLatin1Char('&')))
        return raw;
    // PCRE2 matches nothing in ill-formed UTF-16; a lone surrogate must not hide the rest.
    const QString text = wellFormed(raw);
    QString out;
    out.reserve(text.size());
    qsizetype p = 0;
    auto it = entityRe().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(p, m.capturedStart(0) - p);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        if (name == QLatin1String("amp"))
            replacement = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            replacement = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            replacement = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            replacement = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            replacement = QStringLiteral("'");
        else {
            const bool hex = name.startsWith(QLatin1String("#x"));
            bool ok = false;
            const qulonglong code = name.mid(hex ? 2 : 1).toULongLong(&ok, hex ? 16 : 10);
            if (ok && code <= 0x10FFFF) {
                const char32_t point = char32_t(code);
                replacement = QString::fromUcs4(&point, 1);
                // fromUcs4 refuses a lone surrogate code point; keep it as the one code unit.
                if (code >= 0xD800 && code <= 0xDFFF)
                    replacement = QString(QChar(char16_t(code)));
            }
        }
        out += replacement;
        p = m.capturedEnd(0);
    }
    out += QStringView(text).mid(p);
    return out;
}

QList<Comment> parseBody(const QString& raw)
{
    const QString html = wellFormed(raw);
    const QStringView view(html);
    const QLatin1String entryOpen("<li class=\"ci-entry\"");
    const QLatin1String entryClose("</li>");
    const QLatin1String textOpen("<span class=\"ci-text\">");
    const QLatin1String textClose("</span>");
    QList<Comment> out;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = view.indexOf(entryOpen, from);
        if (start < 0)
            break;
        const qsizetype attrStart = start + entryOpen.size();
        const qsizetype gt = view.indexOf(u'>', attrStart);
        if (gt < 0)
            break;
        const qsizetype end = view.indexOf(entryClose, gt + 1);
        if (end < 0)
            break;
        from = end + entryClose.size();
        const QStringView inner = view.mid(gt + 1, end - gt - 1);
        const qsizetype textStart = inner.indexOf(textOpen);
        if (textStart < 0)
            continue;
        const qsizetype bodyStart = textStart + textOpen.size();
        const qsizetype textEnd = inner.indexOf(textClose, bodyStart);
        if (textEnd < 0)
            continue;
        Comment comment;
        const std::pair<QLatin1String, QString*> fields[] = {
            {QLatin1String("data-hash"), &comment.hash}, {QLatin1String("data-author"), &comment.author},
            {QLatin1String("data-lang"), &comment.lang}, {QLatin1String("data-kfp"), &comment.keyFp},
            {QLatin1String("data-who"), &comment.who},   {QLatin1String("data-nid"), &comment.nid},
            {QLatin1String("data-orig"), &comment.orig}, {QLatin1String("data-at"), &comment.at},
        };
        eachAttribute(view.mid(attrStart, gt - attrStart), [&](QStringView name, QStringView value) {
            for (const auto& [fieldName, field] : fields) {
                if (name == fieldName) {
                    *field = unescapeHtml(value.toString());
                    return;
                }
            }
        });
        comment.chip = chipOf(inner);
        comment.parts = parts(inner.mid(bodyStart, textEnd - bodyStart));
        out.append(comment);
    }
    return out;
}

QList<std::pair<QString, QString>> poolsOfPage(const QString& raw)
{
    const QString html = wellFormed(raw);
    QList<std::pair<QString, QString>> out;
    auto it = blockRe().globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString key = unescapeHtml(m.captured(1));
        if (!key.startsWith(QLatin1String("Bible/")))
            continue;
        const auto same = std::find_if(out.begin(), out.end(), [&](const auto& pool) { return pool.first == key; });
        if (same != out.end())
            same->second = m.captured(2);
        else
            out.append({key, m.captured(2)});
    }
    return out;
}

} // namespace qf
