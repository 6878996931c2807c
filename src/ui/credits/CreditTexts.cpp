/*
 * Finds, cleans and joins the texts of the credits page without touching a widget. A lookup by key
 * goes through the packs and built-in tables in a fixed order, and an empty text counts as missing
 * so that the search goes on. Joining two credits cuts both into sentences, turns these into sets
 * of words and adds from the second only what the first does not say yet. The core's index names
 * and the font notices come back empty when they cannot be read.
 */
#include "ui/credits/CreditTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "platform/Errors.h"
#include "platform/sql/SqlStatement.h"
#include "state/StateServices.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/texts/EnglishTexts.h"
#include "state/texts/FirstRunTexts.h"
#include "state/texts/InterfaceTexts.h"
#include "ui/credits/PackCredits.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString withoutWikiMarks(QString text)
{
    // The triple marks must go first: taking out the pairs first would leave a stray quote from
    // every triple.
    return text.remove(u"'''"_s).remove(u"''"_s);
}

std::optional<QString> packString(const QList<PackCredits>& packs, const QString& code, const QString& key)
{
    // An empty value does not end the search; a later pack with the same code may still supply the
    // text.
    for (const PackCredits& pack : packs)
        if (pack.code == code)
            if (const QString value = pack.strings.value(key); !value.isEmpty())
                return value;
    return std::nullopt;
}

std::optional<QString> builtInFor(const QString& lang, const QString& key)
{
    std::optional<QString> text = resultCountText(key, lang);
    if (!text || text->isEmpty())
        text = firstRunOwn(lang, key);
    // Empty becomes nothing here, because the caller tests only whether a value is present before
    // it falls back to English.
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

QSet<QString> sentenceWords(const QString& sentence)
{
    static const QRegularExpression cuts(u"[\\s,;:()]+"_s);
    QSet<QString> words;
    // Lower-cased words without their end marks, so that case and punctuation do not hide a match.
    // "Read (vol. 2)." gives read, vol and 2; the lone "." left behind the bracket shrinks to
    // nothing and is dropped.
    for (QString word : sentence.toLower().split(cuts, Qt::SkipEmptyParts)) {
        while (!word.isEmpty() &&
               (word.endsWith(u'.') || word.endsWith(u'!') || word.endsWith(u'?') || word.endsWith(u'。')))
            word.chop(1);
        if (!word.isEmpty())
            words.insert(word);
    }
    return words;
}

// Whether `a`'s sentences already say `sentence`.
bool alreadySaid(const QString& sentence, const QStringList& a, const QList<QSet<QString>>& aWords)
{
    if (a.contains(sentence))
        return true;
    const QSet<QString> words = sentenceWords(sentence);
    // Without this a sentence that has no words would pass the test below as 0 >= 0 and count as
    // said.
    if (words.isEmpty())
        return false;
    for (const QSet<QString>& other : aWords) {
        qsizetype matches = 0;
        for (const QString& word : words)
            if (other.contains(word))
                ++matches;
        // Four fifths in whole numbers: of 5 words 4 must match (20 >= 20), of 6 words 5 (25 >=
        // 24). The share is that of the new sentence, so a short sentence inside a longer one is
        // dropped, while a long one that adds to a short one stays. Matches are not summed over
        // several sentences.
        if (matches * 5 >= words.size() * 4)
            return true;
    }
    return false;
}

} // namespace

QString creditsTitle(const StateServices& texts, const DatabaseKeeper& databases)
{
    const QString key = u"app.credits_sources"_s;
    const QString title = texts.t(key);
    const QString primary = texts.primaryLanguage();
    // A title equal to the built-in English one is taken as untranslated; only then is the primary
    // pack asked.
    if (primary == u"en"_s || title != builtInEnglish(key).value_or(QString()))
        return title;
    if (LangDb* own = databases.lang(primary))
        if (const std::optional<QString> credits = own->string(u"app.credits"_s); credits && !credits->isEmpty())
            return *credits;
    return title;
}

std::optional<QString> sourceLine(const QString& key, const QString& lang, const QList<PackCredits>& packs)
{
    std::optional<QString> text = packString(packs, lang, key);
    if (!text)
        text = builtInFor(lang, key);
    if (!text)
        text = packString(packs, u"en"_s, key);
    if (!text)
        text = builtInEnglish(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    return withoutWikiMarks(*text);
}

QStringList creditSentences(const QString& text)
{
    QStringList sentences;
    QString piece;
    const auto cut = [&sentences, &piece] {
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            sentences << trimmed;
        piece.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        piece += c;
        if (c == u'。') {
            cut();
            continue;
        }
        // The white space is required so that "1.1" or a file name is not cut. A mark with only
        // white space after it is left to the final cut.
        if ((c == u'.' || c == u'!' || c == u'?') && i + 1 < n && text[i + 1].isSpace()) {
            qsizetype next = i + 1;
            while (next < n && text[next].isSpace())
                ++next;
            if (next < n) {
                cut();
                // The loop's own step then lands on the first character of the next sentence, and
                // the white space between is skipped.
                i = next - 1;
            }
        }
    }
    cut();
    return sentences;
}

QString mergeCreditPair(const QString& a, const QString& b)
{
    const QString first = a.trimmed();
    const QString second = b.trimmed();
    if (first.isEmpty())
        return second;
    if (second.isEmpty() || first == second)
        return first;
    const QStringList said = creditSentences(first);
    QList<QSet<QString>> saidWords;
    for (const QString& sentence : said)
        saidWords << sentenceWords(sentence);
    QStringList added;
    // Compared with the sentences of `a` only, so a sentence that `b` itself repeats is added
    // twice.
    for (const QString& sentence : creditSentences(second))
        if (!alreadySaid(sentence, said, saidWords))
            added << sentence;
    if (added.isEmpty())
        return first;
    return first + u' ' + added.join(u' ');
}

QStringList coreTopicSources(const DatabaseKeeper& databases)
{
    CoreData* core = databases.core();
    CoreDb* reader = core ? core->reader() : nullptr;
    if (!reader)
        return {};
    QStringList names;
    try {
        SqlStatement rows = reader->db().prepare(u"SELECT name, heading FROM topic_source ORDER BY id"_s);
        while (rows.next()) {
            const QString heading = rows.textOr(1);
            const QString name = heading.isEmpty() ? rows.textOr(0) : heading;
            if (!name.isEmpty())
                names << name;
        }
    } catch (const QfError&) {
        // A failure halfway also discards the names read so far.
        return {};
    }
    return names;
}

QString fontNotices(const QString& assetsDir)
{
    QFile file(assetsDir + u"/fonts/OFL.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The search heeds case, so the licence's name in mixed case does not end the notices. Without
    // a match the result is -1 and the whole text stays.
    if (const qsizetype at = text.indexOf(u"SIL OPEN FONT LICENSE"_s, 1); at > 0)
        text.truncate(at);
    return text.trimmed();
}

} // namespace qf
