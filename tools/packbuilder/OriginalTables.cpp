#include "OriginalTables.h"

#include "platform/sql/SqlDatabase.h"

namespace qf {

namespace {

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
    SqlStatement title = db.prepare(
        QStringLiteral("INSERT INTO il_page(book, chapter, verse, pos, kind, text, translit, strongs, strongs_qere, "
                       "morph, gloss, kq) VALUES(?1, ?2, ?3, ?4, 's', ?5, ?6, ?7, NULL, ?8, ?9, NULL)"));
    for (const OriginalWord& w : words) {
        for (SqlStatement* s : {&word, &title}) {
            if (s == &title && w.verse != 0)
                continue;
            s->reset();
            s->bind(1, w.book);
            s->bind(2, w.chapter);
            s->bind(3, w.verse);
            s->bind(4, w.pos);
            s->bind(5, w.text);
            s->bind(6, orNull(w.translit));
            s->bind(7, orNull(w.strongs));
            s->bind(8, orNull(w.morph));
            s->bind(9, orNull(w.gloss));
            s->runToEnd();
        }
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
