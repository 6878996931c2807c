/*
 * Tracks and rewrites nested quotation marks one character at a time. A language code picks a
 * static table of levels with its sets of openers and closers, built on first use and shared by
 * later calls. depthAfter counts the depth through earlier text; relevel starts from such a depth
 * and applies the same open and close rules while replacing the marks, so a change to the rules in
 * one loop has to be made in the other.
 */
#include "data/quote/QuoteMarks.h"

#include <algorithm>

namespace qf {

namespace {

const QChar kStraight = QChar(0x0022);
const QChar kRightSingle = QChar(0x2019); // also the apostrophe

struct LanguageMarks
{
    QList<QuoteMarkPair> levels;
    QSet<QChar> openers;
    QSet<QChar> closers;
};

LanguageMarks buildMarks(const QList<QuoteMarkPair>& levels)
{
    LanguageMarks marks{levels, {}, {}};
    for (const QuoteMarkPair& pair : levels) {
        marks.openers.insert(pair.open);
        marks.closers.insert(pair.close);
    }
    return marks;
}

const LanguageMarks& marksOf(const QString& lang)
{
    static const LanguageMarks guillemets =
        buildMarks({{QChar(0x00AB), QChar(0x00BB)}, {QChar(0x201C), QChar(0x201D)}, {QChar(0x2018), QChar(0x2019)}});
    static const LanguageMarks german = buildMarks({{QChar(0x201E), QChar(0x201C)}, {QChar(0x201A), QChar(0x2018)}});
    static const LanguageMarks polish = buildMarks({{QChar(0x201E), QChar(0x201D)}});
    static const LanguageMarks cjk = buildMarks({{QChar(0x300C), QChar(0x300D)}, {QChar(0x300E), QChar(0x300F)}});
    static const LanguageMarks standard = buildMarks({{QChar(0x201C), QChar(0x201D)}, {QChar(0x2018), QChar(0x2019)}});

    if (lang == QLatin1String("ar") || lang == QLatin1String("ru") || lang == QLatin1String("uk") ||
        lang == QLatin1String("fr"))
        return guillemets;
    if (lang == QLatin1String("de"))
        return german;
    if (lang == QLatin1String("pl"))
        return polish;
    if (lang == QLatin1String("zh") || lang == QLatin1String("ja"))
        return cjk;
    return standard;
}

const QuoteMarkPair& entry(const LanguageMarks& marks, int index)
{
    // Deeper nesting than the table knows repeats the last level: Polish has one pair, so depth 3
    // still uses it.
    const int last = int(marks.levels.size()) - 1;
    return marks.levels[std::clamp(index, 0, last)];
}

// U+2019 closes only when the innermost open level ends with it. With the default marks "don't" at
// depth 1 keeps its apostrophe, while at depth 2 the character ends the inner quotation.
bool closesAt(const LanguageMarks& marks, QChar c, int depth)
{
    if (c == kRightSingle)
        return depth > 0 && entry(marks, depth - 1).close == kRightSingle;
    return marks.closers.contains(c);
}

} // namespace

QList<QuoteMarkPair> markLevels(const QString& lang)
{
    return marksOf(lang).levels;
}

QuoteMarkPair markAt(const QString& lang, int depth)
{
    return entry(marksOf(lang), depth - 1);
}

int depthAfter(const QStringList& texts, const QString& lang, int depth)
{
    const LanguageMarks& marks = marksOf(lang);
    int d = depth;
    for (const QString& text : texts) {
        for (QChar c : text) {
            if (c == kStraight)
                d = d > 0 ? d - 1 : 1;
            else if (marks.openers.contains(c))
                ++d;
            else if (closesAt(marks, c, d))
                d = std::max(d - 1, 0);
        }
    }
    return d;
}

Relevelled relevel(const QStringList& words, const QString& lang, int depth, const QString& join, bool shifted)
{
    const LanguageMarks& marks = marksOf(lang);
    const int shift = shifted ? 1 : 0;
    int d = depth;
    QString out;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (w > 0)
            out += join;
        for (QChar c : words[w]) {
            // A straight mark has no direction, so the depth decides: at 0 it opens, deeper it
            // closes. With the default marks a straight-quoted word gets U+201C and U+201D, or
            // U+2018 and U+2019 when shifted.
            if ((c == kStraight && d == 0) || marks.openers.contains(c)) {
                out += entry(marks, d + shift).open;
                ++d;
            } else if ((c == kStraight && d > 0) || (c != kRightSingle && marks.closers.contains(c)) ||
                       (c == kRightSingle && closesAt(marks, c, d))) {
                // A closer met at depth 0 is written as level 1 and leaves the depth at 0.
                out += entry(marks, (d == 0 ? 1 : d) + shift - 1).close;
                if (d > 0)
                    --d;
            } else {
                out += c;
            }
        }
    }
    return {d, out};
}

} // namespace qf
