/*
 * Turns the XML of one Hebrew book into words and running verse texts filed under King James
 * places. The markup is first flattened into tokens in document order; a single current place is
 * then carried through them, changed by verse starts and "KJV:" notes, and words and segs are
 * filed under whatever it is at that moment. The verse map has to be parsed beforehand, because it
 * tells where a verse start leads; a verse it does not list keeps its Hebrew numbers. Malformed
 * XML ends in a QfError, not in a partial result.
 */
#include "HebrewSource.h"

#include <map>
#include <vector>

#include <QXmlStreamReader>

#include "platform/Errors.h"

namespace qf {

namespace {

const int kPsalms = 19;

// "Ps.23.1" or "Ps.13.6!a" as chapter and verse; {0, 0} when malformed.
std::pair<int, int> placeOf(QStringView osis)
{
    // The part suffix has to go before the split: "6!a" would not convert to a number. The book
    // name in front is not checked.
    const qsizetype bang = osis.indexOf(u'!');
    if (bang >= 0)
        osis = osis.left(bang);
    const QList<QStringView> parts = osis.split(u'.');
    if (parts.size() != 3)
        return {0, 0};
    bool chapterOk = false;
    bool verseOk = false;
    const int chapter = parts[1].toInt(&chapterOk);
    const int verse = parts[2].toInt(&verseOk);
    if (!chapterOk || !verseOk)
        return {0, 0};
    return {chapter, verse};
}

// Gives the key form of the verse map, "Ps.13.6" for "Ps.13.6!a". Filling the map and looking a
// verse up both go through here, so their keys agree.
QString withoutSuffix(QStringView osis)
{
    const qsizetype bang = osis.indexOf(u'!');
    return (bang >= 0 ? osis.left(bang) : osis).toString();
}

struct Token
{
    enum class Kind
    {
        Verse,   // a Hebrew verse begins at `place`
        KjvMark, // a King James verse begins at `place`
        Word,
        Seg
    };
    Kind kind = Kind::Word;
    std::pair<int, int> place; // Hebrew place for Verse, King James place for KjvMark
    QString key;               // the osisID of a verse, the type of a seg
    QString text;
    QString lemma;
    QString morph;
};

// Flattens the book into tokens in document order. readElementText moves the reader past the
// element's end, so attributes are taken before it is called, and elements nested in a word, seg
// or note never reach the loop as tokens of their own.
std::vector<Token> tokensOf(const QByteArray& xml)
{
    std::vector<Token> tokens;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = r.name();
        if (name == u"verse") {
            const QString osis = r.attributes().value(QStringLiteral("osisID")).toString();
            tokens.push_back(Token{Token::Kind::Verse, placeOf(osis), osis, {}, {}, {}});
        } else if (name == u"w") {
            const QXmlStreamAttributes a = r.attributes();
            Token t{Token::Kind::Word,
                    {},
                    {},
                    {},
                    a.value(QStringLiteral("lemma")).toString(),
                    a.value(QStringLiteral("morph")).toString()};
            t.text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            // Only the printed text loses its slashes; the lemma keeps them, since strongsOfLemma
            // splits there.
            t.text.remove(u'/');
            tokens.push_back(t);
        } else if (name == u"seg") {
            Token t{Token::Kind::Seg, {}, r.attributes().value(QStringLiteral("type")).toString(), {}, {}, {}};
            t.text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            tokens.push_back(t);
        } else if (name == u"note") {
            const bool plain = r.attributes().isEmpty();
            const QString text = r.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            // "KJV:Ps.13.1" gives {13, 1}. A malformed place gives {0, 0}, which readHebrewBook
            // passes over.
            if (plain && text.startsWith(QStringLiteral("KJV:")))
                tokens.push_back(Token{Token::Kind::KjvMark, placeOf(QStringView(text).mid(4)), {}, {}, {}, {}});
        }
    }
    // atEnd() is also true after a parse error, so only this check tells a broken file from a
    // finished one.
    if (r.hasError())
        throw QfError(ErrorKind::Format, QStringLiteral("Hebrew source: ") + r.errorString() +
                                             QStringLiteral(" at line ") + QString::number(r.lineNumber()));
    return tokens;
}

// The text of one King James verse as it grows. `words` is also the position the next word gets,
// so numbering carries on when a second Hebrew verse leads to the same place.
struct VerseText
{
    QString text;
    bool glued = false; // the last piece was a maqaf: the next word follows without a space
    int words = 0;
};

} // namespace

HebrewVerseMap parseVerseMap(const QByteArray& xml)
{
    HebrewVerseMap map;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != u"verse")
            continue;
        const QXmlStreamAttributes a = r.attributes();
        const QStringView listed = a.value(QStringLiteral("wlc"));
        // A later part of a Hebrew verse begins at a "KJV:" note in the text; only where the
        // verse begins counts here.
        if (listed.contains(u'!') && !listed.endsWith(QStringLiteral("!a")))
            continue;
        const QString wlc = withoutSuffix(listed);
        const std::pair<int, int> kjv = placeOf(a.value(QStringLiteral("kjv")));
        // The first usable entry for a verse wins. One with a malformed place is left out, so that
        // verse falls back to its Hebrew numbers.
        if (kjv.first > 0 && !map.contains(wlc))
            map.insert(wlc, kjv);
    }
    if (r.hasError())
        throw QfError(ErrorKind::Format, QStringLiteral("verse map: ") + r.errorString());
    return map;
}

QString strongsOfLemma(const QString& lemma, const QSet<QString>& lexiconIds)
{
    QStringList ids;
    for (const QStringView piece : QStringView(lemma).split(u'/')) {
        qsizetype i = 0;
        while (i < piece.size() && piece[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < piece.size() && piece[i].isDigit())
            ++i;
        if (i == start)
            continue; // a prefix letter such as "c" or "b"
        // Going through a number drops leading zeros: "0430" becomes "H430".
        const QString id = QStringLiteral("H") + QString::number(piece.mid(start, i - start).toInt());
        QString letter;
        while (i < piece.size() && (piece[i].isSpace() || piece[i] == u'+'))
            ++i;
        if (i < piece.size() && piece[i].isLetter())
            letter = piece[i].toLower();
        const QString lettered = id + letter;
        // "1254 a" gives "H1254a" if the lexicon has that id, else "H1254". An id that comes up
        // twice in one lemma is kept once, at its first place.
        const QString chosen = !letter.isEmpty() && lexiconIds.contains(lettered) ? lettered : id;
        if (!ids.contains(chosen))
            ids << chosen;
    }
    return ids.join(u' ');
}

OriginalBook readHebrewBook(const QByteArray& xml, int book, const HebrewVerseMap& map, const QSet<QString>& lexiconIds)
{
    const std::vector<Token> tokens = tokensOf(xml);

    // Psalm chapters whose King James verse 1 is marked inside the Hebrew text: what stands
    // before the mark is the title.
    QSet<int> titled;
    // This needs a pass of its own: the title's words come before the mark that shows they are a
    // title. A mark counts only when its chapter equals the Hebrew chapter it stands in.
    if (book == kPsalms) {
        int hebrewChapter = 0;
        for (const Token& t : tokens) {
            if (t.kind == Token::Kind::Verse)
                hebrewChapter = t.place.first;
            else if (t.kind == Token::Kind::KjvMark && t.place.second == 1 && t.place.first == hebrewChapter)
                titled.insert(hebrewChapter);
        }
    }

    OriginalBook out;
    std::map<std::pair<int, int>, VerseText> verses;
    std::pair<int, int> kjv{0, 0};
    // Chapters whose verse 1 mark has been passed. Say the mark for 13:1 stands in Hebrew verse 2:
    // verses 1 and 2 both start at {13, 0}, the mark moves the place to {13, 1}, and verse 3 goes
    // through the map instead of back to the title.
    QSet<int> titleEnded;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Kind::Verse: {
            const int chapter = t.place.first;
            if (titled.contains(chapter) && !titleEnded.contains(chapter))
                kjv = {chapter, 0};
            else
                kjv = map.value(withoutSuffix(t.key), t.place);
            break;
        }
        case Token::Kind::KjvMark:
            if (t.place.first > 0) {
                kjv = t.place;
                if (titled.contains(kjv.first) && kjv.second == 1)
                    titleEnded.insert(kjv.first);
            }
            break;
        case Token::Kind::Word: {
            // The place is still {0, 0} before the first verse, or after one whose osisID is
            // malformed and not in the map.
            if (kjv.first <= 0)
                throw QfError(ErrorKind::Format,
                              QStringLiteral("Hebrew source: a word outside a verse in book ") + QString::number(book));
            VerseText& v = verses[kjv];
            if (!v.text.isEmpty() && !v.glued)
                v.text += u' ';
            v.text += t.text;
            v.glued = false;
            OriginalWord w;
            w.book = book;
            w.chapter = kjv.first;
            w.verse = kjv.second;
            w.pos = v.words++;
            w.text = t.text;
            w.strongs = strongsOfLemma(t.lemma, lexiconIds);
            w.morph = t.morph;
            out.words.push_back(w);
            break;
        }
        case Token::Kind::Seg: {
            if (kjv.first <= 0)
                break;
            VerseText& v = verses[kjv];
            // A maqaf joins its neighbours without spaces, and a sof pasuq attaches to the word
            // before it. Other segs stand apart, with a space on both sides.
            if (t.key == u"x-maqqef") {
                v.text += t.text;
                v.glued = true;
            } else if (t.key == u"x-sof-pasuq") {
                v.text += t.text;
                v.glued = false;
            } else {
                if (!v.text.isEmpty())
                    v.text += u' ';
                v.text += t.text;
                v.glued = false;
            }
            break;
        }
        }
    }
    // Words were collected in document order, which need not be King James order once verses have
    // moved. The std::map already yields the verses by place, so this puts both lists in the same
    // order.
    std::stable_sort(out.words.begin(), out.words.end(), [](const OriginalWord& a, const OriginalWord& b) {
        return std::tie(a.chapter, a.verse, a.pos) < std::tie(b.chapter, b.verse, b.pos);
    });
    for (const auto& [place, v] : verses) {
        // A place that received only segs has no words and gives no verse.
        if (v.words > 0)
            out.verses.push_back(OriginalVerse{book, place.first, place.second, v.text});
    }
    return out;
}

} // namespace qf
