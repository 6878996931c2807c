#include "community/PageParser.h"

#include <QHash>
#include <QRegularExpression>

#include "community/SignedStrings.h"

namespace qf {

namespace {

using Re = QRegularExpression;

const Re& entryRe()
{
    static const Re re(QStringLiteral("<li class=\"ci-entry\"([^>]*)>(.*?)</li>"), Re::DotMatchesEverythingOption);
    return re;
}

const Re& textRe()
{
    static const Re re(QStringLiteral("<span class=\"ci-text\">(.*?)</span>"), Re::DotMatchesEverythingOption);
    return re;
}

const Re& chipRe()
{
    // \s as in ECMAScript: any Unicode white space.
    static const Re re(QStringLiteral("<button class=\"glosa-en[^>]*\\sdata-en=\"([^\"]*)\""),
                       Re::UseUnicodePropertiesOption);
    return re;
}

const Re& attrRe()
{
    static const Re re(QStringLiteral("([a-zA-Z-]+)=\"([^\"]*)\""));
    return re;
}

const Re& entityRe()
{
    static const Re re(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|amp|lt|gt|quot|apos);"));
    return re;
}

const Re& linkRe()
{
    static const Re re(QStringLiteral("<a ([^>]*)>(.*?)</a>"), Re::DotMatchesEverythingOption);
    return re;
}

const Re& tagRe()
{
    static const Re re(QStringLiteral("<[^>]*>"));
    return re;
}

const Re& rangeRe()
{
    static const Re re(QStringLiteral("^([0-9]+):([0-9]+)-"));
    return re;
}

const Re& blockRe()
{
    static const Re re(QStringLiteral("<div class=\"community-layer\" data-page=\"([^\"]+)\">([\\s\\S]*?)</div>"));
    return re;
}

QHash<QString, QString> attrs(const QString& text)
{
    QHash<QString, QString> map;
    auto it = attrRe().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        map.insert(m.captured(1), unescapeHtml(m.captured(2)));
    }
    return map;
}

QString plain(const QString& html)
{
    QString text = html;
    text.remove(tagRe());
    return unescapeHtml(text);
}

std::optional<QString> slugOfHref(const QString& href)
{
    const QStringList pieces = href.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return std::nullopt;
    static const Re number(Re::anchoredPattern(QStringLiteral("[0-9]+")));
    if (!number.match(pieces.at(pieces.size() - 1)).hasMatch() ||
        !number.match(pieces.at(pieces.size() - 2)).hasMatch())
        return std::nullopt;
    return pieces.at(pieces.size() - 3);
}

QList<CommentPart> parts(const QString& html)
{
    QList<CommentPart> out;
    const auto addPlain = [&out](const QString& text) {
        if (!text.isEmpty())
            out.append(CommentPart{text, std::nullopt, std::nullopt, std::nullopt});
    };
    qsizetype p = 0;
    auto it = linkRe().globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        addPlain(plain(html.mid(p, m.capturedStart(0) - p)));
        const QHash<QString, QString> a = attrs(m.captured(1));
        const QString text = plain(m.captured(2));
        const auto range = rangeRe().match(a.value(QStringLiteral("data-kjv-range")));
        const std::optional<QString> slug = slugOfHref(a.value(QStringLiteral("href")));
        bool chapterOk = false;
        bool verseOk = false;
        const int chapter = range.hasMatch() ? range.captured(1).toInt(&chapterOk) : 0;
        const int verse = range.hasMatch() ? range.captured(2).toInt(&verseOk) : 0;
        // Numbers too large for an int make the link plain text.
        if (slug && chapterOk && verseOk)
            out.append(CommentPart{text, slug, chapter, verse});
        else
            addPlain(text);
        p = m.capturedEnd(0);
    }
    addPlain(plain(html.mid(p)));
    return out;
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
    QList<Comment> out;
    auto it = entryRe().globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString inner = m.captured(2);
        const auto text = textRe().match(inner);
        if (!text.hasMatch())
            continue;
        const QHash<QString, QString> a = attrs(m.captured(1));
        const auto chip = chipRe().match(inner);
        Comment comment;
        comment.hash = a.value(QStringLiteral("data-hash"));
        comment.author = a.value(QStringLiteral("data-author"));
        comment.lang = a.value(QStringLiteral("data-lang"));
        comment.keyFp = a.value(QStringLiteral("data-kfp"));
        comment.who = a.value(QStringLiteral("data-who"));
        comment.nid = a.value(QStringLiteral("data-nid"));
        comment.orig = a.value(QStringLiteral("data-orig"));
        comment.at = a.value(QStringLiteral("data-at"));
        comment.chip = chip.hasMatch() ? unescapeHtml(chip.captured(1)) : QString();
        comment.parts = parts(text.captured(1));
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
