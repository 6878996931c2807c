/*
 * Turns marked-up text into words and groups those words for display. parseTagged cuts the text at
 * white space, moves brace tags and bracket marks into the fields of each Word, and then colours
 * words red by their index in the finished list. plainText drops the marks in one scan without
 * building words. phraseRuns and tagRuns give each word the inclusive index range of its group, so
 * a result fits only the list it was computed from. runWords merges neighbours into a new list,
 * and topicChips separately filters topics by a search text.
 */
#include "data/TaggedText.h"

#include <QStringView>

namespace qf {

namespace {

const QChar kOpenBrace = QLatin1Char('{');
const QChar kCloseBrace = QLatin1Char('}');
const QChar kOpenBracket = QLatin1Char('[');
const QChar kCloseBracket = QLatin1Char(']');
const QChar kPilcrow = QChar(0x00B6);
const QChar kAngleOpen = QChar(0x2039);
const QChar kAngleClose = QChar(0x203A);

// Index of the next brace at or after `from`, or -1.
qsizetype nextBrace(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == kOpenBrace || text[i] == kCloseBrace)
            return i;
    }
    return -1;
}

// A Strong's tag group's content: optional "(", H or G, digits, optional ")".
bool readStrongsTag(QStringView content, QString& id, bool& paren)
{
    qsizetype i = 0;
    paren = false;
    if (i < content.size() && content[i] == QLatin1Char('(')) {
        paren = true;
        ++i;
    }
    if (i >= content.size() || (content[i] != QLatin1Char('H') && content[i] != QLatin1Char('G')))
        return false;
    const qsizetype letter = i++;
    const qsizetype digitsStart = i;
    while (i < content.size() && content[i] >= QLatin1Char('0') && content[i] <= QLatin1Char('9'))
        ++i;
    if (i == digitsStart)
        return false;
    const qsizetype digitsEnd = i;
    // A closing parenthesis is allowed but decides nothing; the opening one alone sets paren.
    // "(G25)" gives the id "G25" with paren true, while "H12x" is refused because characters are
    // left over.
    if (i < content.size() && content[i] == QLatin1Char(')'))
        ++i;
    if (i != content.size())
        return false;
    id = content.mid(letter, digitsEnd - letter).toString();
    return true;
}

// Splits a token into its text without tag groups and its Strong's tags.
QString stripTagGroups(QStringView token, QStringList& tags, QStringList& parenTags)
{
    QString rest;
    rest.reserve(token.size());
    qsizetype i = 0;
    while (i < token.size()) {
        if (token[i] == kOpenBrace) {
            const qsizetype brace = nextBrace(token, i + 1);
            // A brace opens a group only when the next brace closes it. In "a{b{H1}" the first
            // brace stays as text, "H1" becomes a tag and the rest is "a{b".
            if (brace >= 0 && token[brace] == kCloseBrace) {
                QString id;
                bool paren = false;
                // A group with other content is still cut from the text, but records no tag.
                if (readStrongsTag(token.mid(i + 1, brace - i - 1), id, paren))
                    (paren ? parenTags : tags).append(id);
                i = brace + 1;
                continue;
            }
        }
        rest.append(token[i]);
        ++i;
    }
    return rest;
}

void removeAngles(QString& text)
{
    if (text.contains(kAngleOpen) || text.contains(kAngleClose)) {
        text.remove(kAngleOpen);
        text.remove(kAngleClose);
    }
}

bool endsWithPunctuation(const QString& text)
{
    if (text.isEmpty())
        return false;
    char32_t last = text.back().unicode();
    // A character beyond U+FFFF takes two code units; they are joined first, since the category of
    // a lone surrogate says nothing about the character.
    if (text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate())
        last = QChar::surrogateToUcs4(text[text.size() - 2], text.back());
    switch (QChar::category(last)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

std::optional<int> readIndex(QStringView piece)
{
    bool ok = false;
    const int value = piece.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// Differs from QChar::isSpace: U+FEFF separates words here, and U+0085 does not.
bool isTaggedSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20)
        return u == 0x20 || (u >= 0x09 && u <= 0x0D);
    if (u < 0xA0)
        return false;
    return u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

// Gives zero-based word indexes. With a count of 4, "0-1,3" gives 0, 1 and 3, while "5" gives
// nothing because its range is clamped to 5..3.
QSet<int> redSet(const std::optional<QString>& red, int count)
{
    QSet<int> set;
    if (!red || red->isEmpty() || count <= 0)
        return set;
    if (*red == QLatin1String("all")) {
        set.reserve(count);
        for (int i = 0; i < count; ++i)
            set.insert(i);
        return set;
    }
    for (QStringView part : QStringView(*red).split(QLatin1Char(','))) {
        // A single number is both first and last piece, so it makes a range of one. "2-" has an
        // empty last piece, which is no number, and is skipped without affecting the other parts.
        const auto pieces = part.split(QLatin1Char('-'));
        const auto first = readIndex(pieces.first());
        const auto last = readIndex(pieces.last());
        if (!first || !last)
            continue;
        // Clamped to the words there are, so a huge range costs nothing.
        const int from = std::max(*first, 0);
        const int to = std::min(*last, count - 1);
        for (int i = from; i <= to; ++i)
            set.insert(i);
    }
    return set;
}

QList<Word> parseTagged(const QString& text, bool printedBrackets, const std::optional<QString>& red)
{
    QList<Word> words;
    bool stretchOpen = false;
    const QStringView all(text);
    qsizetype i = 0;
    const qsizetype n = all.size();
    while (i < n) {
        while (i < n && isTaggedSpace(all[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isTaggedSpace(all[i]))
            ++i;
        if (i == start)
            break;
        const QStringView rawToken = all.mid(start, i - start);

        QStringList tags;
        QStringList parenTags;
        QString token = rawToken.contains(kOpenBrace) ? stripTagGroups(rawToken, tags, parenTags) : rawToken.toString();
        // Tags standing alone, as in "word {H1}", go to the word before them; with no word yet
        // they are dropped.
        if (token.isEmpty()) {
            if (!words.isEmpty()) {
                words.last().tags.append(tags);
                words.last().parenTags.append(parenTags);
            }
            continue;
        }
        // A lone paragraph mark makes no word, so it does not shift the indexes that the red list
        // refers to.
        if (token.size() == 1 && token[0] == kPilcrow)
            continue;

        const bool hasOpen = token.contains(kOpenBracket);
        const bool hasClose = token.contains(kCloseBracket);
        // Decided before stretchOpen is updated, so the closing word still counts. In "[in the
        // end]", "[in" opens the stretch, "the" is inside it, and "end]" finds it open and only
        // then closes it.
        const bool supplied = !printedBrackets && (stretchOpen || hasOpen);
        if (hasOpen && !hasClose)
            stretchOpen = true;
        if (hasClose)
            stretchOpen = false;

        Word word;
        if (supplied) {
            // These are copies of what stands outside the brackets; the text keeps those
            // characters too. "([is])," gives before "(", after ")," and text "(is),".
            const qsizetype open = token.indexOf(kOpenBracket);
            if (open > 0)
                word.before = token.left(open);
            const qsizetype close = token.lastIndexOf(kCloseBracket);
            if (close >= 0)
                word.after = token.mid(close + 1);
        }
        if (!printedBrackets && (hasOpen || hasClose)) {
            token.remove(kOpenBracket);
            token.remove(kCloseBracket);
        }
        removeAngles(token);
        removeAngles(word.before);
        removeAngles(word.after);
        // When brackets are not printed, a lone "[" ends here without a word, but it has already
        // opened the stretch for the words that follow.
        if (token.isEmpty())
            continue;
        word.text = std::move(token);
        word.tags = std::move(tags);
        word.parenTags = std::move(parenTags);
        word.supplied = supplied;
        words.append(std::move(word));
    }

    // Red indexes count the words that were kept, so they can be applied only after the loop.
    const int count = int(words.size());
    QSet<int> reds = redSet(red, count);

    // A supplied stretch between red words (or at an edge next to one) is red too.
    int w = 0;
    while (w < count) {
        if (!words[w].supplied || reds.contains(w)) {
            ++w;
            continue;
        }
        const int runStart = w;
        while (w < count && words[w].supplied && !reds.contains(w))
            ++w;
        const int runEnd = w - 1;
        const bool redBefore = runStart == 0 || reds.contains(runStart - 1);
        const bool redAfter = runEnd == count - 1 || reds.contains(runEnd + 1);
        // The edges of the text count as red neighbours, so a text supplied from end to end would
        // turn red with no red word in it; this excludes that case. With words 0 and 3 red, a
        // supplied run 1..2 becomes red.
        const bool wholeText = runStart == 0 && runEnd == count - 1;
        if (redBefore && redAfter && !wholeText) {
            for (int k = runStart; k <= runEnd; ++k)
                reds.insert(k);
        }
    }
    if (!reds.isEmpty()) {
        for (int k = 0; k < count; ++k)
            words[k].red = reds.contains(k);
    }
    return words;
}

QString plainText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool pending = false;
    const QStringView all(text);
    qsizetype i = 0;
    while (i < all.size()) {
        const QChar c = all[i];
        if (c == kOpenBrace) {
            const qsizetype brace = nextBrace(all, i + 1);
            // A brace that opens no group falls through to the append below and stays in the
            // output.
            if (brace >= 0 && all[brace] == kCloseBrace) {
                i = brace + 1;
                continue;
            }
        } else if (c == kOpenBracket || c == kCloseBracket || c == kPilcrow || c == kAngleOpen || c == kAngleClose) {
            ++i;
            continue;
        } else if (isTaggedSpace(c)) {
            pending = true;
            ++i;
            continue;
        }
        // White space is written only once a further character follows, so runs shrink to one
        // space and none is left at either end: "a  {H1} b" gives "a b".
        if (pending && !out.isEmpty())
            out.append(QLatin1Char(' '));
        pending = false;
        out.append(c);
        ++i;
    }
    return out;
}

QString plainJoined(const QString& text, const QString& joiner)
{
    // A plain space needs no words, so the single scan does. Another joiner needs the word
    // borders: with "-", "a b" becomes "a-b".
    if (joiner == QLatin1String(" "))
        return plainText(text);
    QString out;
    bool first = true;
    for (const Word& word : parseTagged(text)) {
        if (!first)
            out += joiner;
        out += word.text;
        first = false;
    }
    return out;
}

// A tagged word takes in the untagged, not supplied words directly before it: if only word 2 of
// three has tags, all three get the range 0..2. Untagged words after the last tagged one keep a
// range of their own, as do tagged words listed in alone.
QList<WordRange> phraseRuns(const QList<Word>& words, const QSet<int>& alone)
{
    const int count = int(words.size());
    QList<WordRange> runs(count);
    for (int i = 0; i < count; ++i)
        runs[i] = {i, i};
    for (int i = 0; i < count; ++i) {
        if (words[i].tags.isEmpty() || alone.contains(i))
            continue;
        int j = i;
        while (j > 0 && words[j - 1].tags.isEmpty() && !words[j - 1].supplied)
            --j;
        for (int k = j; k <= i; ++k)
            runs[k] = {j, i};
    }
    return runs;
}

QList<WordRange> tagRuns(const QList<Word>& words)
{
    const int count = int(words.size());
    QList<WordRange> runs(count);
    // Sorting makes the order of tags irrelevant: "H2 H1" and "H1 H2" give the same key.
    auto tagKey = [&](int index) {
        QStringList sorted = words[index].tags;
        sorted.sort();
        return sorted.join(QLatin1Char(' '));
    };
    int start = 0;
    while (start < count) {
        const QString startKey = tagKey(start);
        const bool startTagged = !words[start].tags.isEmpty();
        int i = start + 1;
        // A run also ends after a word with closing punctuation, so equal tags on both sides of a
        // comma stay two runs.
        while (i < count && startTagged && !words[i].tags.isEmpty() && tagKey(i) == startKey &&
               !endsWithPunctuation(words[i - 1].text))
            ++i;
        for (int k = start; k < i; ++k)
            runs[k] = {start, i - 1};
        // A shortcut: the next pass would give this untagged word the same range of one.
        if (i < count && words[i].tags.isEmpty()) {
            runs[i] = {i, i};
            start = i + 1;
        } else {
            start = i;
        }
    }
    return runs;
}

// Merges neighbours whose tags, red and supplied agree, joining their texts without a space: "ab"
// and "cd", both tagged H1, become "abcd". Unlike in tagRuns, the order of tags matters and
// punctuation does not stop a merge. Apart from text and after, the merged word keeps the first
// word's fields.
QList<Word> runWords(const QList<Word>& words)
{
    QList<Word> merged;
    merged.reserve(words.size());
    for (const Word& word : words) {
        if (!merged.isEmpty() && !word.tags.isEmpty()) {
            Word& last = merged.last();
            if (last.tags.join(QLatin1Char(' ')) == word.tags.join(QLatin1Char(' ')) && last.red == word.red &&
                last.supplied == word.supplied) {
                last.text += word.text;
                last.after = word.after;
                continue;
            }
        }
        merged.append(word);
    }
    return merged;
}

// Gives at most four topics in their given order, the first of each name. Names are lower-cased
// but the query is not, so callers must pass it in lower case. A topic without a translation is
// looked up as an empty text and can then match by its own name.
QList<TopicRef> topicChips(const QList<TopicRef>& topics, const QString& query,
                           const QHash<QString, QString>& translatedNames)
{
    QList<TopicRef> kept;
    QSet<QString> names;
    for (const TopicRef& topic : topics) {
        if (kept.size() >= 4)
            break;
        const bool matches = topic.topic.toLower().contains(query) ||
                             translatedNames.value(topic.topic).toLower().contains(query);
        if (!matches || names.contains(topic.topic))
            continue;
        names.insert(topic.topic);
        kept.append(topic);
    }
    return kept;
}

} // namespace qf
