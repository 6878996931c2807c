/*
 * Reduces words and text to simpler forms, so that spellings differing in marks, case, edge
 * punctuation or accents can compare equal. The word path trims the edges, drops script marks,
 * lower-cases, and for French removes attached short words. The accent, Hebrew and map-driven
 * folds are separate passes that the word path does not call. Nothing is kept between calls except
 * the French patterns, each built on first use.
 */
#include "data/records/Folding.h"

#include <QRegularExpression>

namespace qf {

namespace {

// Arabic vowel signs and tatweel, plus Hebrew accents and vowel points. The Hebrew punctuation
// 05BE, 05C0 and 05C3 is left out of these ranges, so scriptFold keeps it inside a word; only the
// trailing trim removes it.
bool isScriptMark(char16_t c)
{
    return (c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640 || (c >= 0x0591 && c <= 0x05AF) ||
           (c >= 0x05B0 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 ||
           c == 0x05C7;
}

// Punctuation that may stand on both edges of a word.
bool isEdgeBoth(QChar ch)
{
    if (ch.isSpace())
        return true;
    switch (ch.unicode()) {
    case 0x0022:
    case 0x0027:
    case 0x201C:
    case 0x201D:
    case 0x2018:
    case 0x2019:
    case 0x00AB:
    case 0x00BB:
    case 0x2039:
    case 0x203A:
    case 0x00B6:
    case 0x002E:
    case 0x002C:
    case 0x003B:
    case 0x003A:
    case 0x0021:
    case 0x003F:
    case 0x002D:
    case 0x2014:
    case 0x2013:
    case 0x060C:
    case 0x061B:
    case 0x061F:
        return true;
    default:
        return false;
    }
}

// Opening brackets and inverted marks count only at the start, so a "(" at the end of a word
// stays.
bool isLeadingPunct(QChar ch)
{
    const char16_t c = ch.unicode();
    return isEdgeBoth(ch) || c == 0x0028 || c == 0x005B || c == 0x00A1 || c == 0x00BF;
}

bool isTrailingPunct(QChar ch)
{
    const char16_t c = ch.unicode();
    return isEdgeBoth(ch) || c == 0x0029 || c == 0x005D || c == 0x05C3 || c == 0x05BE || c == 0x05C0;
}

const QRegularExpression& elisionFr()
{
    static const QRegularExpression pattern(QStringLiteral(u"^(l|d|qu|j|m|t|s|n|c)[\u2019']"));
    return pattern;
}

// The $ anchor limits a match to the last hyphenated part: "donne-t-il" loses "-il" first, since
// "-t" is not yet at the end.
const QRegularExpression& cliticFr()
{
    static const QRegularExpression pattern(
        QStringLiteral("-(nous|vous|toi|moi|il|ils|elle|elles|le|la|les|lui|leur|y|en|ce|on|je|tu|t|m)$"));
    return pattern;
}

const QRegularExpression& elisionFrAnyCase()
{
    // Reuses the pattern text of the case-sensitive version, so a change to the word list reaches
    // both.
    static const QRegularExpression pattern(elisionFr().pattern(), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& cliticFrAnyCase()
{
    static const QRegularExpression pattern(cliticFr().pattern(), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString removeFirst(const QString& text, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return text;
    QString result = text;
    result.remove(match.capturedStart(), match.capturedLength());
    return result;
}

struct AccentEntry
{
    char16_t letter;
    const char* plain;
};

const AccentEntry kAccents[] = {
    {0x00E0, "a"}, {0x00E1, "a"}, {0x00E2, "a"}, {0x00E3, "a"},  {0x00E4, "a"},  {0x00E5, "a"},
    {0x00E7, "c"}, {0x00E8, "e"}, {0x00E9, "e"}, {0x00EA, "e"},  {0x00EB, "e"},  {0x00EC, "i"},
    {0x00ED, "i"}, {0x00EE, "i"}, {0x00EF, "i"}, {0x00F1, "n"},  {0x00F2, "o"},  {0x00F3, "o"},
    {0x00F4, "o"}, {0x00F5, "o"}, {0x00F6, "o"}, {0x00F9, "u"},  {0x00FA, "u"},  {0x00FB, "u"},
    {0x00FC, "u"}, {0x00FD, "y"}, {0x00FF, "y"}, {0x0153, "oe"}, {0x00E6, "ae"},
};

const char* accentPlain(char16_t c)
{
    // Quick exit for most characters. The table holds lower-case letters only, so a capital such
    // as É has no plain form here; 0153 (œ) is the one entry outside the E0 to FF range.
    if (c < 0x00E0 || (c > 0x00FF && c != 0x0153))
        return nullptr;
    for (const AccentEntry& entry : kAccents) {
        if (entry.letter == c)
            return entry.plain;
    }
    return nullptr;
}

// Narrower than isScriptMark: vowel points 05B0 to 05BC are not listed, so pointed Hebrew keeps
// its vowels in heKey.
bool isHebrewDroppedMark(char16_t c)
{
    return (c >= 0x0591 && c <= 0x05AF) || c == 0x05BD || c == 0x05C0 || c == 0x05C3;
}

} // namespace

QString scriptFold(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar ch : text) {
        // Alef wasla becomes plain alef rather than being dropped, because it is a letter and not
        // a mark.
        if (ch.unicode() == 0x0671)
            result.append(QChar(0x0627));
        else if (!isScriptMark(ch.unicode()))
            result.append(ch);
    }
    return result;
}

QString stripEndPunct(const QString& word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    // The start < end test stops a word made only of punctuation from running past its end; the
    // result is then empty.
    while (start < end && isLeadingPunct(word.at(start)))
        ++start;
    while (end > start && isTrailingPunct(word.at(end - 1)))
        --end;
    return word.mid(start, end - start);
}

QString foldWord(const QString& word, const QString& lang)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && isLeadingPunct(word.at(start)))
        ++start;
    while (end > start && isTrailingPunct(word.at(end - 1)))
        --end;
    // Lower-casing comes before the French step so that the lower-case patterns can match
    // "L'homme", which ends as "homme". Trimming comes earlier still, so a bare "l'" loses its
    // apostrophe and stays "l" instead of vanishing.
    QString folded = scriptFold(word.mid(start, end - start)).toLower();
    if (lang == QLatin1String("fr"))
        folded = dropFrenchAffixes(folded);
    return folded;
}

QString dropFrenchAffixes(const QString& word, Qt::CaseSensitivity letters)
{
    const bool anyCase = letters == Qt::CaseInsensitive;
    const QRegularExpression& clitic = anyCase ? cliticFrAnyCase() : cliticFr();
    // The clitic pattern runs twice because two can be chained: "donne-t-il" becomes "donne-t",
    // then "donne". A third would remain.
    return removeFirst(removeFirst(removeFirst(word, anyCase ? elisionFrAnyCase() : elisionFr()), clitic), clitic);
}

QString foldAccentsLite(const QString& text)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (accentPlain(text.at(i).unicode())) {
            first = i;
            break;
        }
    }
    // Text without a listed accent is returned as it came, with no rebuilding.
    if (first < 0)
        return text;
    QString result = text.left(first);
    // The spare room is for œ and æ, which grow to two letters: "cœur" becomes "coeur", so
    // positions in the result can differ from those in the input.
    result.reserve(text.size() + 4);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (const char* plain = accentPlain(ch.unicode()))
            result.append(QLatin1String(plain));
        else
            result.append(ch);
    }
    return result;
}

QString heKey(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!isHebrewDroppedMark(c.unicode()))
            kept.append(c);
    }
    // Dropping a mark that stood between spaces leaves two spaces together; simplified() merges
    // them and trims the ends, so the key does not depend on it.
    return kept.simplified();
}

QString foldChars(const QString& text, const CharFoldMap& map)
{
    if (map.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is looked up as one two-unit key, so characters beyond FFFF can be
        // mapped and are never split. An unpaired surrogate is handled as a single unit.
        const qsizetype length =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString ch = text.mid(i, length);
        const auto found = map.constFind(ch);
        if (found == map.constEnd())
            result.append(ch);
        else
            result.append(found.value());
        // Advances by the source length, not the replacement's, so replaced text is not folded
        // again.
        i += length;
    }
    return result;
}

} // namespace qf
