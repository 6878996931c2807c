#include "data/records/TaggedText.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QStringView>
#include <QVarLengthArray>

namespace qf {

namespace {

constexpr char16_t kOpenBrace = u'{';
constexpr char16_t kCloseBrace = u'}';
constexpr char16_t kOpenBracket = u'[';
constexpr char16_t kCloseBracket = u']';
constexpr char16_t kPilcrow = 0x00B6;
constexpr char16_t kAngleOpen = 0x2039;
constexpr char16_t kAngleClose = 0x203A;

// The hot loops of the parser ask this for every character, so it stays inline here.
inline bool isSpaceCode(char16_t u)
{
    if (u <= 0x20)
        return u == 0x20 || (u >= 0x09 && u <= 0x0D);
    if (u < 0xA0)
        return false;
    return u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

// Index of the next brace at or after `from`, or -1.
qsizetype nextBrace(QStringView text, qsizetype from)
{
    const char16_t* data = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i) {
        if (data[i] == kOpenBrace || data[i] == kCloseBrace)
            return i;
    }
    return -1;
}

// Nearly every word carries one tag out of a few thousand Strong's numbers. Their one-tag lists
// point into this table, built once per process and never changed: handing one out costs no
// allocation and no atomic count (two allocations per word were most of the parser's time). Such a
// list copies itself, as any shared QStringList does, when a caller or a later tag changes it.
class TagTable
{
public:
    TagTable() : m_entries(2 * kNumbers)
    {
        for (int number = 0; number < kNumbers; ++number) {
            m_entries[size_t(number)].id[0] = QLatin1Char('H') + QString::number(number);
            m_entries[size_t(kNumbers + number)].id[0] = QLatin1Char('G') + QString::number(number);
        }
    }

    // The list holding just letter + digits, or nothing for a number the table does not keep.
    std::optional<QStringList> single(char16_t letter, QStringView digits) const
    {
        if (digits.size() > 4 || (digits.size() > 1 && digits[0] == u'0'))
            return std::nullopt;
        int number = 0;
        for (const QChar c : digits)
            number = number * 10 + (c.unicode() - u'0');
        const size_t slot = size_t(letter == u'G' ? kNumbers + number : number);
        return QStringList::fromReadOnlyData(m_entries[slot].id);
    }

private:
    static constexpr int kNumbers = 10000;
    struct Entry
    {
        QString id[1];
    };
    std::vector<Entry> m_entries;
};

const TagTable& tagTable()
{
    static const TagTable table;
    return table;
}

void appendTag(QStringList& list, char16_t letter, QStringView digits)
{
    if (std::optional<QStringList> shared = tagTable().single(letter, digits)) {
        if (list.isEmpty())
            list = std::move(*shared);
        else
            list.append(shared->first());
        return;
    }
    list.append(QChar(letter) + digits.toString());
}

// A tag group's content, when it is a Strong's tag (optional "(", H or G, ASCII digits, optional
// ")"): adds its id to the plain or the parenthesised list and returns true.
bool takeStrongsTag(QStringView content, QStringList& tags, QStringList& parenTags)
{
    qsizetype i = 0;
    bool paren = false;
    if (i < content.size() && content[i] == u'(') {
        paren = true;
        ++i;
    }
    if (i >= content.size() || (content[i] != u'H' && content[i] != u'G'))
        return false;
    const char16_t letter = content[i++].unicode();
    const qsizetype digitsStart = i;
    while (i < content.size() && content[i] >= u'0' && content[i] <= u'9')
        ++i;
    if (i == digitsStart)
        return false;
    const QStringView digits = content.mid(digitsStart, i - digitsStart);
    if (i < content.size() && content[i] == u')')
        ++i;
    if (i != content.size())
        return false;
    appendTag(paren ? parenTags : tags, letter, digits);
    return true;
}

// The "}" that closes the tag group opened at `open` within its token, or -1 when the next brace
// is another "{" or the token ends first (the "{" is then an ordinary character).
qsizetype closingBrace(const char16_t* data, qsizetype size, qsizetype open)
{
    for (qsizetype i = open + 1; i < size; ++i) {
        const char16_t c = data[i];
        if (c == kCloseBrace)
            return i;
        if (c == kOpenBrace || isSpaceCode(c))
            return -1;
    }
    return -1;
}

// Which brackets and angle quotes a token holds outside its tag groups.
struct Marks
{
    bool open = false;
    bool close = false;
    bool angle = false;
};

void noteMark(char16_t c, Marks& marks)
{
    switch (c) {
    case kOpenBracket:
        marks.open = true;
        break;
    case kCloseBracket:
        marks.close = true;
        break;
    case kAngleOpen:
    case kAngleClose:
        marks.angle = true;
        break;
    default:
        break;
    }
}

// Copies `text` to `dst` without angle quotes and, when `brackets` is set, without square
// brackets; gives the length copied.
qsizetype copyWithoutMarks(QStringView text, bool brackets, char16_t* dst)
{
    qsizetype length = 0;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == kAngleOpen || c == kAngleClose || (brackets && (c == kOpenBracket || c == kCloseBracket)))
            continue;
        dst[length++] = c;
    }
    return length;
}

// `text` without angle quotes and, when `brackets` is set, without square brackets.
QString withoutMarks(QStringView text, bool brackets)
{
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(copyWithoutMarks(text, brackets, reinterpret_cast<char16_t*>(out.data())));
    return out;
}

// The words' texts of one parse share one buffer: each word's QString is a slice of it that holds
// a reference, so a word costs no allocation of its own. Every slice is followed by a 0 in the
// buffer, so a slice's utf16() is terminated like any QString's. The words of a text, each followed
// by its 0, never need more than the text's length + 1 (every word but the last is followed by
// at least one separator in the text).
class WordPool
{
public:
    explicit WordPool(qsizetype textLength)
        : m_pool(textLength + 1, Qt::Uninitialized), m_data(reinterpret_cast<char16_t*>(m_pool.data()))
    {
    }

    // Where the next word's characters go.
    char16_t* next() { return m_data + m_used; }

    // The `length` characters just written at next() as a word's text.
    QString take(qsizetype length)
    {
        m_data[m_used + length] = 0;
        QString::DataPointer slice = m_pool.data_ptr(); // a copy, counted in the buffer's references
        slice.ptr = m_data + m_used;
        slice.size = length;
        m_used += length + 1;
        return QString(std::move(slice));
    }

private:
    QString m_pool;
    char16_t* m_data; // taken once: m_pool.data() would copy the buffer once slices share it
    qsizetype m_used = 0;
};

bool endsWithPunctuation(const QString& text)
{
    if (text.isEmpty())
        return false;
    char32_t last = text.back().unicode();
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

// A decimal integer, allowing surrounding ASCII white space and a leading "+"; nothing when the
// piece is anything else or does not fit 64 bits.
std::optional<qint64> readDecimal(QStringView piece)
{
    auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype from = 0;
    qsizetype to = piece.size();
    while (from < to && blank(piece[from]))
        ++from;
    while (to > from && blank(piece[to - 1]))
        --to;
    if (from < to && piece[from] == u'+')
        ++from;
    if (from == to)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

using RedMarks = QVarLengthArray<char, 256>;

// Marks the indices a red-letter value names among `count` words; true when it named any.
// Ranges are clamped to the words there are, so "0-2000000000" costs no more than "0-30".
bool markRed(const std::optional<QString>& red, int count, RedMarks& marks)
{
    if (!red || red->isEmpty() || count <= 0)
        return false;
    marks.resize(count);
    const bool all = *red == u"all";
    std::fill(marks.begin(), marks.end(), all ? 1 : 0);
    if (all)
        return true;
    bool any = false;
    const QStringView value(*red);
    qsizetype start = 0;
    while (start <= value.size()) {
        qsizetype comma = value.indexOf(u',', start);
        if (comma < 0)
            comma = value.size();
        const QStringView part = value.mid(start, comma - start);
        start = comma + 1;
        const qsizetype firstDash = part.indexOf(u'-');
        const auto first = readDecimal(firstDash < 0 ? part : part.left(firstDash));
        const auto last = readDecimal(firstDash < 0 ? part : part.mid(part.lastIndexOf(u'-') + 1));
        if (!first || !last)
            continue;
        const qint64 to = std::min<qint64>(*last, count - 1);
        for (qint64 i = *first; i <= to; ++i) {
            marks[qsizetype(i)] = 1;
            any = true;
        }
    }
    return any;
}

} // namespace

bool isTaggedSpace(QChar c)
{
    return isSpaceCode(c.unicode());
}

QSet<int> redSet(const std::optional<QString>& red, int count)
{
    RedMarks marks;
    QSet<int> set;
    if (!markRed(red, count, marks))
        return set;
    for (int i = 0; i < count; ++i) {
        if (marks[i])
            set.insert(i);
    }
    return set;
}

QList<Word> parseTagged(const QString& text, bool printedBrackets, const std::optional<QString>& red)
{
    QList<Word> words;
    const char16_t* data = QStringView(text).utf16();
    const qsizetype n = text.size();
    // Tokens are mostly split by plain spaces; a count of those (which vectorises) is a good size
    // for the list without a second pass over the characters.
    words.reserve(qsizetype(std::count(data, data + n, u' ')) + 1);
    // Each token is copied here without its tag groups; no token outgrows the text.
    QVarLengthArray<char16_t, 512> scratch(n);
    char16_t* const buffer = scratch.data();
    WordPool pool(n);
    bool stretchOpen = false;
    qsizetype i = 0;
    while (true) {
        while (i < n && isSpaceCode(data[i]))
            ++i;
        if (i == n)
            break;

        QStringList tags;
        QStringList parenTags;
        Marks marks;
        qsizetype length = 0;
        while (i < n && !isSpaceCode(data[i])) {
            const char16_t c = data[i];
            if (c == kOpenBrace) {
                const qsizetype close = closingBrace(data, n, i);
                if (close >= 0) {
                    takeStrongsTag(QStringView(data + i + 1, close - i - 1), tags, parenTags);
                    i = close + 1;
                    continue;
                }
            }
            noteMark(c, marks);
            buffer[length++] = c;
            ++i;
        }
        const QStringView token(buffer, length);
        if (token.isEmpty()) {
            if (!words.isEmpty()) {
                words.last().tags.append(tags);
                words.last().parenTags.append(parenTags);
            }
            continue;
        }
        if (length == 1 && token[0] == kPilcrow)
            continue;

        const bool supplied = !printedBrackets && (stretchOpen || marks.open);
        if (marks.open && !marks.close)
            stretchOpen = true;
        if (marks.close)
            stretchOpen = false;

        char16_t* const printed = pool.next();
        qsizetype printedLength = length;
        if (marks.angle || (!printedBrackets && (marks.open || marks.close)))
            printedLength = copyWithoutMarks(token, !printedBrackets, printed);
        else
            std::copy(buffer, buffer + length, printed);
        if (printedLength == 0)
            continue;
        Word& word = words.emplaceBack();
        word.text = pool.take(printedLength);
        word.tags = std::move(tags);
        word.parenTags = std::move(parenTags);
        word.supplied = supplied;
        if (supplied) {
            const qsizetype open = token.indexOf(kOpenBracket);
            if (open > 0)
                word.before = withoutMarks(token.left(open), false);
            const qsizetype close = token.lastIndexOf(kCloseBracket);
            if (close >= 0)
                word.after = withoutMarks(token.mid(close + 1), false);
        }
    }

    const int count = int(words.size());
    RedMarks reds;
    if (!markRed(red, count, reds))
        return words; // with no red word, no supplied stretch can turn red either

    // A supplied stretch between red words (or at an edge next to one) is red too, unless it is
    // the whole text.
    int w = 0;
    while (w < count) {
        if (!words[w].supplied || reds[w]) {
            ++w;
            continue;
        }
        const int runStart = w;
        while (w < count && words[w].supplied && !reds[w])
            ++w;
        const int runEnd = w - 1;
        const bool redBefore = runStart == 0 || reds[runStart - 1];
        const bool redAfter = runEnd == count - 1 || reds[runEnd + 1];
        const bool wholeText = runStart == 0 && runEnd == count - 1;
        if (redBefore && redAfter && !wholeText)
            std::fill(reds.begin() + runStart, reds.begin() + runEnd + 1, 1);
    }
    for (int k = 0; k < count; ++k)
        words[k].red = reds[k] != 0;
    return words;
}

QString plainText(const QString& text)
{
    const QStringView all(text);
    const char16_t* src = all.utf16();
    const qsizetype n = all.size();
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype length = 0;
    bool pending = false;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = src[i];
        if (c == kOpenBrace) {
            const qsizetype brace = nextBrace(all, i + 1);
            if (brace >= 0 && src[brace] == kCloseBrace) {
                i = brace + 1;
                continue;
            }
        } else if (c == kOpenBracket || c == kCloseBracket || c == kPilcrow || c == kAngleOpen || c == kAngleClose) {
            ++i;
            continue;
        } else if (isSpaceCode(c)) {
            pending = true;
            ++i;
            continue;
        }
        // The pending space before the first character is the leading space the trim drops; a
        // space is only written before a copied character, so none can trail. Every space written
        // replaces at least one skipped character, so the output never outgrows the input.
        if (pending && length > 0)
            dst[length++] = u' ';
        pending = false;
        dst[length++] = c;
        ++i;
    }
    out.truncate(length);
    return out;
}

QString plainJoined(const QString& text, const QString& joiner)
{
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
        while (i < count && startTagged && !words[i].tags.isEmpty() && tagKey(i) == startKey &&
               !endsWithPunctuation(words[i - 1].text))
            ++i;
        for (int k = start; k < i; ++k)
            runs[k] = {start, i - 1};
        if (i < count && words[i].tags.isEmpty()) {
            runs[i] = {i, i};
            start = i + 1;
        } else {
            start = i;
        }
    }
    return runs;
}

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

QList<TopicRef> topicChips(const QList<TopicRef>& topics, const QString& query,
                           const QHash<QString, QString>& translatedNames)
{
    QList<TopicRef> kept;
    QSet<QString> names;
    for (const TopicRef& topic : topics) {
        if (kept.size() >= 4)
            break;
        const bool matches =
            topic.topic.toLower().contains(query) || translatedNames.value(topic.topic).toLower().contains(query);
        if (!matches || names.contains(topic.topic))
            continue;
        names.insert(topic.topic);
        kept.append(topic);
    }
    return kept;
}

} // namespace qf
