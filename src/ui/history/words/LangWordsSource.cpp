/*
 * Turns lists of verse requests into plain texts. lookupInGroups() cuts a long list into parts,
 * lookup() sorts a part by language, and native() reads one language with a single statement and
 * matches the rows back to the requests. Answers travel under the request's key, so their order
 * does not matter. Failures are contained at two levels: per language in lookup(), per part in
 * lookupInGroups().
 */
#include "ui/history/words/LangWordsSource.h"

#include <QStringList>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"

using namespace Qt::StringLiterals;

namespace qf {

QString WordsAsk::key() const
{
    return lang + u"|n|"_s + QString::number(ref.book) + u'.' + QString::number(ref.chapter) + u'.' +
           QString::number(chapterStart ? 0 : ref.verse);
}

namespace {

qint64 chapterKey(qint64 book, qint64 chapter)
{
    // Packs the place into one number: book 43, chapter 3 gives 43003, and verse 16 then gives
    // 43003016. Places stay distinct while chapter and verse are below 1000.
    return book * 1000 + chapter;
}

qint64 verseKey(qint64 book, qint64 chapter, qint64 verse)
{
    return chapterKey(book, chapter) * 1000 + verse;
}

// The first `count` code points of the text.
QString codePoints(const QString& text, int count)
{
    qsizetype end = 0;
    // A surrogate pair counts as one and moves the end by two units, so the cut never falls inside
    // a character stored as a pair.
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

} // namespace

LangWordsSource::LangWordsSource(Editions editions, std::optional<int> maxChars)
    : m_editions(std::move(editions)), m_maxChars(maxChars)
{
}

void LangWordsSource::lookupInGroups(const QList<WordsAsk>& asks, int group,
                                     const std::function<void(const WordsAsk&, const VerseWords*)>& each) const
{
    // The group size must be above 0, as the loop advances by it. 130 requests in groups of 60
    // make parts of 60, 60 and 10.
    for (qsizetype start = 0; start < asks.size(); start += group) {
        const QList<WordsAsk> part = asks.mid(start, group);
        QHash<QString, VerseWords> found;
        try {
            found = lookup(part);
        } catch (...) {
            // The whole group is remembered as without words.
        }
        for (const WordsAsk& ask : part) {
            auto words = found.constFind(ask.key());
            // The pointer leads into this part's local hash, so the receiver must copy the words
            // if it keeps them.
            each(ask, words == found.constEnd() ? nullptr : &*words);
        }
    }
}

QHash<QString, VerseWords> LangWordsSource::lookup(const QList<WordsAsk>& asks) const
{
    // Keeps the languages in the order they were first asked for, which the hash alone would not.
    QStringList order;
    QHash<QString, QList<WordsAsk>> groups;
    for (const WordsAsk& ask : asks) {
        if (!groups.contains(ask.lang))
            order.append(ask.lang);
        groups[ask.lang].append(ask);
    }
    QHash<QString, VerseWords> answers;
    for (const QString& lang : std::as_const(order)) {
        LangDb* db = m_editions ? m_editions(lang) : nullptr;
        if (!db)
            continue;
        // Filled apart from the answers, so a language that fails halfway leaves nothing of itself
        // behind.
        QHash<QString, VerseWords> found;
        try {
            native(*db, groups.value(lang), found);
        } catch (...) {
            // A broken edition only loses its own words.
            continue;
        }
        answers.insert(found);
    }
    return answers;
}

void LangWordsSource::native(LangDb& db, const QList<WordsAsk>& asks, QHash<QString, VerseWords>& answers) const
{
    // Without a condition the WHERE clause would be empty and the statement invalid.
    if (asks.isEmpty())
        return;
    QStringList conditions;
    QList<int> values;
    for (const WordsAsk& ask : asks) {
        // The number of a chapter's first verse is not known beforehand, so the statement finds
        // it. Values must be added in the order of the question marks: four here, three for a
        // plain verse.
        if (ask.chapterStart) {
            conditions.append(u"(book=? AND chapter=? AND verse=(SELECT MIN(verse) FROM unit WHERE book=? AND "
                              u"chapter=? AND verse>0))"_s);
            values << ask.ref.book << ask.ref.chapter << ask.ref.book << ask.ref.chapter;
        } else {
            conditions.append(u"(book=? AND chapter=? AND verse=?)"_s);
            values << ask.ref.book << ask.ref.chapter << ask.ref.verse;
        }
    }
    // One verse may be stored in several rows; the order by seq lets the loop below join them in
    // sequence.
    SqlStatement rows = db.db().prepare(u"SELECT book, chapter, verse, text FROM unit WHERE "_s +
                                        conditions.join(u" OR "_s) + u" ORDER BY seq"_s);
    // The statement counts its parameters from 1, the list from 0.
    for (qsizetype i = 0; i < values.size(); ++i)
        rows.bind(int(i + 1), values.at(i));

    QHash<qint64, QString> texts;
    QHash<qint64, qint64> lowest; // chapter -> lowest verse above 0 seen
    while (rows.next()) {
        const auto book = rows.maybeInteger(0);
        const auto chapter = rows.maybeInteger(1);
        const auto verse = rows.maybeInteger(2);
        if (!book || !chapter || !verse)
            continue;
        const QString text = rows.textOr(3);
        const qint64 key = verseKey(*book, *chapter, *verse);
        auto found = texts.find(key);
        if (found == texts.end())
            texts.insert(key, text);
        else
            *found += u' ' + text;
        if (*verse > 0) {
            const qint64 chapterAt = chapterKey(*book, *chapter);
            auto low = lowest.find(chapterAt);
            // When a chapter's start was asked for, its first verse is among the rows, so the
            // lowest one seen is the right one. With verses 1 and 16 of a chapter fetched, 1
            // stays.
            if (low == lowest.end() || *verse < *low)
                lowest.insert(chapterAt, *verse);
        }
    }

    for (const WordsAsk& ask : asks) {
        qint64 verse = ask.ref.verse;
        if (ask.chapterStart) {
            auto low = lowest.constFind(chapterKey(ask.ref.book, ask.ref.chapter));
            // No verse above 0 was found in the chapter, so the request stays unanswered.
            if (low == lowest.constEnd())
                continue;
            verse = *low;
        }
        auto text = texts.constFind(verseKey(ask.ref.book, ask.ref.chapter, verse));
        if (text == texts.constEnd())
            continue;
        VerseWords found = words(db, *text);
        // A verse whose plain text is empty counts as not found.
        if (!found.text.isEmpty())
            answers.insert(ask.key(), found);
    }
}

VerseWords LangWordsSource::words(LangDb& db, const QString& tagged) const
{
    QString text = plainJoined(tagged, db.wordJoin());
    // The size counts UTF-16 units, the cut counts code points: with a cap of 400, a text of 401
    // units that holds one surrogate pair is exactly 400 code points and stays whole.
    if (m_maxChars && text.size() > *m_maxChars)
        text = codePoints(text, *m_maxChars);
    return {text, db.rtl()};
}

} // namespace qf
