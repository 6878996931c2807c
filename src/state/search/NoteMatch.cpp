/*
 * Searches the reader's notes in memory and says where a found note belongs. The query is split
 * into wanted and unwanted words, and these and the note texts pass through the same noteFold,
 * without which they could not be compared. myNotePlace and myNoteTarget then turn a note's level
 * and King James verse into a label and a place to open.
 */
#include "state/search/NoteMatch.h"

#include <QRegularExpression>

#include "data/records/Folding.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/UserStore.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

struct NoteWords
{
    QStringList wanted;
    QStringList unwanted;
};

NoteWords noteWordsOf(const QString& query)
{
    static const QRegularExpression spaces(u"\\s+"_s);
    QString text = query;
    // Quotes go before the split; otherwise a quoted word would keep its quote mark and miss the
    // same word in a note.
    text.replace(u'"', u' ');
    NoteWords words;
    for (const QString& word : text.split(spaces, Qt::SkipEmptyParts)) {
        if (!word.startsWith(u'-'))
            words.wanted.append(noteFold(word));
        else if (word.size() > 1)
            words.unwanted.append(noteFold(word.mid(1)));
    }
    return words;
}

} // namespace

QString noteFold(const QString& text)
{
    return foldAccentsLite(scriptFold(text.toLower()));
}

QList<OutboxNote> notesMatching(const QList<OutboxNote>& notes, const QString& query, int limit)
{
    const NoteWords words = noteWordsOf(query);
    QList<OutboxNote> found;
    if (words.wanted.isEmpty())
        return found;
    for (const OutboxNote& note : notes) {
        const QString folded = noteFold(note.text);
        // Words match anywhere in the text, also inside longer words: "art" finds "heart", and
        // "-art" excludes it.
        auto holds = [&folded](const QString& word) { return folded.contains(word); };
        if (std::all_of(words.wanted.cbegin(), words.wanted.cend(), holds) &&
            std::none_of(words.unwanted.cbegin(), words.unwanted.cend(), holds)) {
            found.append(note);
            if (found.size() >= limit)
                break;
        }
    }
    return found;
}

QList<OutboxNote> myNotesMatching(UserStore& store, const QString& query)
{
    // Checked ahead of store.notes(), so a query such as "-sin" does not load the notes.
    if (noteWordsOf(query).wanted.isEmpty())
        return {};
    return notesMatching(store.notes(), query);
}

QString myNotePlace(LangDb& edition, const OutboxNote& note)
{
    const QString book = edition.names().value(note.kjv.book, QString::number(note.kjv.book));
    if (note.level == u"book"_s)
        return book;
    if (note.level == u"chapter"_s)
        return book + u' ' + QString::number(note.kjv.chapter);
    // The unit's own reference is shown, which may be numbered differently from the King James
    // verse.
    if (const std::optional<Unit> unit = edition.holder(note.kjv))
        return edition.labels().refLabel(unit->ref);
    return book + u' ' + QString::number(note.kjv.chapter) + u':' + QString::number(note.kjv.verse);
}

Ref myNoteTarget(const OutboxNote& note)
{
    const bool bookNote = note.level == u"book"_s;
    const bool verseNote = !bookNote && note.level != u"chapter"_s;
    // For a note stored at 43.3.16, a book note gives 43.1.1, a chapter note 43.3.1 and a verse
    // note 43.3.16.
    return Ref{note.kjv.book, bookNote ? 1 : note.kjv.chapter, verseNote ? note.kjv.verse : 1};
}

} // namespace qf
