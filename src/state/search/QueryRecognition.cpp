/*
 * Recognises special forms of a typed query, each function answering on its own with nothing when
 * the text does not fit. Quotes, Strong's numbers and bare numbers are judged by the text alone.
 * parseReference splits the text into book, chapter and verse, and leaves the book to bookOf,
 * which goes from strict to loose matching against the edition's names.
 */
#include "state/search/QueryRecognition.h"

#include <QRegularExpression>

#include "data/scripture/BookNames.h"
#include "data/scripture/LangDb.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

bool isOpeningQuote(char32_t c)
{
    // Both quote tests accept marks of either direction, since languages differ in which one
    // opens. The pair is not compared, so a straight quote may close a curly one.
    return c == U'"' || c == U'\u201C' || c == U'\u201E' || c == U'\u00AB' || c == U'\u00BB' || c == U'\u201D';
}

bool isClosingQuote(char32_t c)
{
    return c == U'"' || c == U'\u201D' || c == U'\u201C' || c == U'\u00BB' || c == U'\u00AB';
}

bool holdsQuote(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\u201C' || u == u'\u201D' || u == u'\u201E' || u == u'\u00AB' || u == u'\u00BB')
            return true;
    }
    return false;
}

QString withoutSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

// Whether every character of `wanted` appears in `text` in order.
bool isSubsequence(const QString& wanted, const QString& text)
{
    qsizetype at = 0;
    for (const QChar c : wanted) {
        at = text.indexOf(c, at);
        if (at < 0)
            return false;
        // Stepping past the match makes a repeated letter need two occurrences in the name.
        ++at;
    }
    return true;
}

// `part` must arrive in lower case, because only the edition's names are lowered here. The order
// matters: a full name or an alias must win before a looser match can claim the text.
std::optional<int> bookOf(LangDb& edition, const QString& part)
{
    const QMap<int, QString>& names = edition.names();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value().toLower() == part)
            return it.key();
    }
    if (const std::optional<int> alias = aliasBook(edition, part))
        return alias;
    const QString bare = withoutSpaces(part);
    if (bare.isEmpty())
        return std::nullopt;
    // A prefix shared by several names goes to the lowest book number, as the map is sorted by it.
    // Spaces are ignored, so "1jo" fits "1 John".
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (withoutSpaces(it.value().toLower()).startsWith(bare))
            return it.key();
    }
    // A single letter is too little for the loose match below, which accepts letters with gaps
    // between them.
    if (bare.size() < 2)
        return std::nullopt;
    std::optional<int> best;
    qsizetype bestLength = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString name = withoutSpaces(it.value().toLower());
        // With Jonah and John among the names, "jn" fits both and gives John, the shorter, despite
        // its higher number.
        if (name.isEmpty() || name.front() != bare.front() || !isSubsequence(bare, name))
            continue;
        // Map order is ascending book numbers, so the first of equal length wins.
        if (!best || name.size() < bestLength) {
            best = it.key();
            bestLength = name.size();
        }
    }
    return best;
}

} // namespace

std::optional<QString> quotedPhrase(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Code points rather than UTF-16 units, so a character outside the basic plane counts as one.
    const QList<uint> points = trimmed.toUcs4();
    if (points.size() < 3 || !isOpeningQuote(points.front()) || !isClosingQuote(points.back()))
        return std::nullopt;
    const QString inside =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + 1, points.size() - 2).trimmed();
    // Two phrases such as "a" "b" also begin and end with quotes; the marks left inside reject
    // them.
    if (inside.isEmpty() || holdsQuote(inside))
        return std::nullopt;
    return inside;
}

std::optional<QString> strongsIdOf(const QString& text)
{
    static const QRegularExpression form(u"^([HGhg])0*(\\d{1,5})$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // For "h0430" the zeros stay outside the capture, leaving "430" and the result "H430". For
    // "H0" the last zero is captured, giving "H0".
    return match.captured(1).toUpper() + QString::number(match.captured(2).toInt());
}

std::optional<int> bareNumberOf(const QString& text)
{
    static const QRegularExpression form(u"^0*(\\d{1,5})$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

std::optional<Ref> parseReference(LangDb& edition, const QString& text)
{
    // The book part is matched lazily but must leave digits up to the end, so "1 John 3:16" splits
    // into "1 John", 3 and 16. A colon, a dot or a space may separate the verse.
    static const QRegularExpression form(u"^\\s*(.+?)\\s*(\\d+)(?:\\s*[:.\\s]\\s*(\\d+))?\\s*$"_s);
    static const QRegularExpression strongsLike(u"^\\s*[A-Za-z]\\d"_s);
    // Without this test "G26" would be read as a book beginning with "g", chapter 26. "G 26" with
    // a space still goes on as a reference.
    if (strongsLike.match(text).hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString part = match.captured(1).trimmed().toLower();
    part.remove(u'.');
    const std::optional<int> book = bookOf(edition, part);
    if (!book)
        return std::nullopt;
    bool ok = false;
    const int chapter = match.captured(2).toInt(&ok);
    if (!ok || !edition.chapters(*book).contains(chapter))
        return std::nullopt;
    int verse = 0;
    if (match.hasCaptured(3)) {
        verse = match.captured(3).toInt(&ok);
        // Digits too long for an int reject the whole reference instead of dropping the verse.
        if (!ok)
            return std::nullopt;
    }
    return Ref{*book, chapter, verse};
}

} // namespace qf
