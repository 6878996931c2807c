/*
 * Builds the words and verses of one Greek book from two CSV texts: one with the printed text, one
 * with each word's numbers and parsings. The parsed rows decide which verses exist; the printed
 * row is looked up by the source's own numbers, and the result is filed under the place kjvPlace
 * gives. Words of both sides are folded with foldGreek so that alignWords can pair them. Verses
 * gather in a sorted map, so they come out in chapter and verse order.
 */
#include "GreekSource.h"

#include <map>

#include "Transliteration.h"
#include "WordAligner.h"
#include "platform/Errors.h"

namespace qf {

namespace {

// A run of verses, first and last included, that moves to kchapter starting at kverse.
struct Move
{
    int book;
    int chapter;
    int first;
    int last;
    int kchapter;
    int kverse;
};

// Source verses that the King James Version prints elsewhere.
const Move kMoves[] = {
    {45, 14, 24, 26, 16, 25}, // Romans 14:24-26 is the doxology of 16:25-27
};

// Keeps the offset within the run: Romans 14:25 becomes 16:26, from 25 + 25 - 24. Other verses
// keep their place.
std::pair<int, int> kjvPlace(int book, int chapter, int verse)
{
    for (const Move& m : kMoves) {
        if (m.book == book && m.chapter == chapter && verse >= m.first && verse <= m.last)
            return {m.kchapter, m.kverse + verse - m.first};
    }
    return {chapter, verse};
}

struct ParsedWord
{
    QString text;
    QStringList strongs;
    QStringList morph;
};

// "λογος 3056 {N-NSM}"; a word read two ways gives its numbers and parsings in order:
// "πρωτον 4412 {ADV-S} 4413 {A-ASN-S}".
QList<ParsedWord> parsedWords(const QString& text)
{
    QList<ParsedWord> words;
    for (const QStringView token : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'{')) {
            // Drops the braces: "{N-NSM}" gives "N-NSM", and a missing closing brace costs no
            // letter.
            if (!words.isEmpty())
                words.last().morph << token.mid(1, token.size() - (token.endsWith(u'}') ? 2 : 1)).toString();
        } else if (token.front().isDigit()) {
            bool ok = false;
            const int number = token.toInt(&ok);
            const QString id = QStringLiteral("G") + QString::number(number);
            // Numbers belong to the word before them; one without a word, or a repeat, is dropped.
            // Going through an int also removes leading zeros.
            if (ok && !words.isEmpty() && !words.last().strongs.contains(id))
                words.last().strongs << id;
        } else {
            words.append(ParsedWord{token.toString(), {}, {}});
        }
    }
    return words;
}

bool isElision(QChar c)
{
    return c == u'’' || c == u'ʼ' || c == u'\'';
}

// The word of a printed token without the punctuation around it; an elision mark stays.
QString printedWord(QStringView token)
{
    qsizetype start = 0;
    while (start < token.size() && !token[start].isLetter())
        ++start;
    qsizetype end = token.size();
    // Combining marks are kept, or a word ending in a decomposed accent would lose it.
    while (end > start && !token[end - 1].isLetter() && !token[end - 1].isMark() && !isElision(token[end - 1]))
        --end;
    return token.mid(start, end - start).toString();
}

} // namespace

// Reads rows of chapter, verse and text, with quoted fields that may hold commas, line breaks and
// doubled quotes. The first row is skipped as the header.
QList<CsvVerse> parseVerseCsv(const QByteArray& csv)
{
    const QString text = QString::fromUtf8(csv);
    QList<CsvVerse> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool header = true;
    auto endRow = [&] {
        fields << field;
        field.clear();
        if (header) {
            header = false;
        } else if (fields.size() > 1 || !fields[0].isEmpty()) {
            bool chapterOk = false;
            bool verseOk = false;
            CsvVerse row;
            if (fields.size() >= 3) {
                row.chapter = fields[0].toInt(&chapterOk);
                row.verse = fields[1].toInt(&verseOk);
                // Unquoted commas in the text split it into more fields, so they are joined again:
                // 1,1,a,b gives the text "a,b".
                row.text = fields.mid(2).join(u',');
            }
            if (!chapterOk || !verseOk)
                throw QfError(ErrorKind::Format,
                              QStringLiteral("Greek source: a row without chapter and verse: ") + fields.join(u','));
            rows << row;
        }
        fields.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u'\n') {
            endRow();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // The last row may lack a line break and still has to be closed.
    if (!field.isEmpty() || !fields.isEmpty())
        endRow();
    return rows;
}

OriginalBook readGreekBook(const QByteArray& accented, const QByteArray& parsed, int book)
{
    std::map<std::pair<int, int>, QString> printed;
    for (const CsvVerse& v : parseVerseCsv(accented))
        printed[{v.chapter, v.verse}] = v.text;

    OriginalBook out;
    std::map<std::pair<int, int>, std::pair<QList<OriginalWord>, QString>> verses;
    for (const CsvVerse& v : parseVerseCsv(parsed)) {
        const std::pair<int, int> kjv = kjvPlace(book, v.chapter, v.verse);
        const QList<ParsedWord> tagged = parsedWords(v.text);
        QString running = printed.count({v.chapter, v.verse}) ? printed[{v.chapter, v.verse}] : QString();
        running.remove(u'¶');
        running = running.simplified();

        QStringList shown;
        QStringList shownKeys;
        for (const QStringView token : QStringView(running).split(u' ', Qt::SkipEmptyParts)) {
            const QString word = printedWord(token);
            const QString key = foldGreek(word);
            // Tokens that fold to nothing, such as lone punctuation, would have no partner to
            // align with.
            if (key.isEmpty())
                continue;
            shown << word;
            shownKeys << key;
        }
        QStringList taggedKeys;
        for (const ParsedWord& w : tagged)
            taggedKeys << foldGreek(w.text);
        // Counts verses, not words, and only reports: the verse is still aligned and kept.
        if (shownKeys != taggedKeys)
            ++out.unaligned;

        QList<OriginalWord>& words = verses[kjv].first;
        // Without a printed text the verse is put together from the parsed words.
        if (running.isEmpty()) {
            QStringList plain;
            for (const ParsedWord& w : tagged)
                plain << w.text;
            running = plain.join(u' ');
        }
        verses[kjv].second = running;
        // A negative index means no partner: a printed word alone gets no numbers, a parsed word
        // alone supplies its own text.
        for (const auto& [s, t] : alignWords(shownKeys, taggedKeys)) {
            OriginalWord w;
            w.book = book;
            w.chapter = kjv.first;
            w.verse = kjv.second;
            w.pos = static_cast<int>(words.size());
            w.text = s >= 0 ? shown[s] : tagged[t].text;
            if (t >= 0) {
                w.strongs = tagged[t].strongs.join(u' ');
                w.morph = tagged[t].morph.join(u' ');
            }
            words << w;
        }
    }
    for (auto& [place, verse] : verses) {
        for (OriginalWord& w : verse.first)
            out.words.push_back(std::move(w));
        if (!verse.first.isEmpty())
            out.verses.push_back(OriginalVerse{book, place.first, place.second, verse.second});
    }
    return out;
}

} // namespace qf
