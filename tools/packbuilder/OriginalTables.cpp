/*
 * Turns the flat word list into a lookup of ids by verse and into rows of three tables. The page
 * rows come from a single pass that remembers the current title's words, so the words must arrive
 * sorted by book, chapter, verse and position.
 */
#include "OriginalTables.h"

#include "platform/sql/SqlDatabase.h"

namespace qf {

namespace {

// Lets an empty field be stored as NULL instead of an empty string.
std::optional<QString> orNull(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QHash<qint64, QStringList> originalIdsByVerse(const std::vector<OriginalWord>& words)
{
    QHash<qint64, QStringList> ids;
    for (const OriginalWord& w : words) {
        // Verse 0 shares the key of verse 1: book 19, chapter 3 gives 19003001 for both. The entry
        // is made even when the word has no ids, so its list may be empty.
        QStringList& list = ids[verseKey(w.book, w.chapter, std::max(w.verse, 1))];
        for (const QStringView id : QStringView(w.strongs).split(u' ', Qt::SkipEmptyParts)) {
            if (!list.contains(id))
                list << id.toString();
        }
    }
    return ids;
}

void writeOriginalTables(SqlDatabase& db, const std::vector<OriginalWord>& words,
                         const std::vector<OriginalVerse>& verses)
{
    SqlStatement word = db.prepare(
        QStringLiteral("INSERT INTO orig_word(book, chapter, verse, pos, text, translit, strongs, morph, gloss) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    SqlStatement page = db.prepare(
        QStringLiteral("INSERT INTO il_page(book, chapter, verse, pos, kind, text, translit, strongs, strongs_qere, "
                       "morph, gloss, kq) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL, ?9, ?10, NULL)"));
    // Verse and position are passed apart from the word because title words are also written under
    // verse 1. With a kind, the fields from the text on move up one parameter, to 6 through 10.
    auto put = [](SqlStatement& s, const OriginalWord& w, int verse, int pos, const char* kind) {
        s.reset();
        s.bind(1, w.book);
        s.bind(2, w.chapter);
        s.bind(3, verse);
        s.bind(4, pos);
        int next = 5;
        if (kind)
            s.bind(next++, kind);
        s.bind(next++, w.text);
        s.bind(next++, orNull(w.translit));
        s.bind(next++, orNull(w.strongs));
        s.bind(next++, orNull(w.morph));
        s.bind(next, orNull(w.gloss));
        s.runToEnd();
    };
    // A title's words stand at verse 0 and again at the head of verse 1, where the King James
    // text prints the title: a page that shows verse 1 without a title unit of its own still
    // lists them, and one that has such a unit keeps verse 1's own words (kind "w").
    std::vector<const OriginalWord*> title;
    for (const OriginalWord& w : words) {
        put(word, w, w.verse, w.pos, nullptr);
        if (w.verse == 0) {
            // A title left over from another chapter is dropped before the new one is collected.
            if (!title.empty() && (title.front()->book != w.book || title.front()->chapter != w.chapter))
                title.clear();
            // The pointers stay valid because the caller's vector is not changed during the pass.
            title.push_back(&w);
            put(page, w, 0, w.pos, "s");
            continue;
        }
        if (title.empty())
            continue;
        const OriginalWord& head = *title.front();
        // The first word past verse 1 ends the title; the rest of the chapter then gets no page
        // rows.
        if (head.book != w.book || head.chapter != w.chapter || w.verse != 1) {
            title.clear();
            continue;
        }
        // Position 0 occurs once per verse, so the title is copied once, ahead of the verse's own
        // words.
        if (w.pos == 0) {
            for (const OriginalWord* t : title)
                put(page, *t, 1, t->pos, "s");
        }
        // The verse's own words are numbered on from the title: after four title words at 0 to 3,
        // its first word takes position 4.
        put(page, w, 1, static_cast<int>(title.size()) + w.pos, "w");
    }
    SqlStatement verse =
        db.prepare(QStringLiteral("INSERT INTO orig_verse(book, chapter, verse, text) VALUES(?1, ?2, ?3, ?4)"));
    for (const OriginalVerse& v : verses) {
        verse.reset();
        verse.bind(1, v.book);
        verse.bind(2, v.chapter);
        verse.bind(3, v.verse);
        verse.bind(4, v.text);
        verse.runToEnd();
    }
}

} // namespace qf
