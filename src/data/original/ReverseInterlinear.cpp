/*
 * Aligns the words of a tagged edition with the original words of the same verses.
 * ChapterAligner::align parses a whole chapter, loads the edition's glosses for all its ids, and
 * then goes verse by verse: it gathers the original words, cuts the text into runs and lets origOf
 * pick an original word for each id of a run. Picked words are marked as used within the verse, so
 * the order in which columns are built affects the result. The free functions at the end answer
 * whether tags exist and which chapter comes next.
 */
#include "data/original/ReverseInterlinear.h"

#include <algorithm>
#include <optional>

#include <QHash>
#include <QSet>

#include "data/original/OlChapter.h"
#include "data/records/TaggedText.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "platform/Errors.h"
#include "platform/sql/SqlStatement.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Passed instead of a word index for titles. Being negative, it keeps origOf away from the
// position table; title words are counted from 0 again and could otherwise hit the row of a word
// in the verse text.
constexpr int kTitleWord = -2;

// Where an edition's tagged word lies among the original words.
struct OrigPlace
{
    // Chapter and verse are compared with the ref of an original word, and pos with its pos; all
    // three must agree.
    int kchapter = 0;
    int kverse = 0;
    int pos = 0;
};

// native verse -> ("word|id" -> place)
using TagPositions = QHash<int, QHash<QString, OrigPlace>>;

// One map shared by rilLangHasTags and resetRilLangTags, built on first use.
QHash<QString, bool>& tagsIn()
{
    static QHash<QString, bool> answers;
    return answers;
}

// Word 3 with id "H430" gives "3|H430". The id belongs in the key because one word can carry
// several ids, each with its own place.
QString positionKey(int word, const QString& id)
{
    return QString::number(word) + u'|' + id;
}

// Reads all positions of the chapter at once, grouped by verse, so align can hand each verse its
// own table.
TagPositions tagPositions(LangDb& lang, int book, int chapter)
{
    TagPositions positions;
    try {
        SqlDatabase& db = lang.db();
        // An edition may lack this table; asking first makes that an ordinary empty result instead
        // of a failed query.
        SqlStatement probe = db.prepare(u"SELECT 1 FROM sqlite_master WHERE type='table' AND name='tag_pos'"_s);
        if (!probe.next())
            return positions;
        SqlStatement rows =
            db.prepare(u"SELECT verse, word, strongs, kchapter, kverse, pos FROM tag_pos WHERE book=? AND chapter=?"_s,
                       book, chapter);
        while (rows.next()) {
            positions[int(rows.integer(0))].insert(
                positionKey(int(rows.integer(1)), rows.text(2)),
                OrigPlace{int(rows.integer(3)), int(rows.integer(4)), int(rows.integer(5))});
        }
    } catch (const QfError&) {
        // Without (more) positions the chapter is aligned by number, gloss and order.
    }
    return positions;
}

// Lowercases and keeps letters, digits and spaces, so "The Lord," and "the lord" compare equal.
// Other characters vanish without leaving a space: "first-born" becomes "firstborn".
QString plainOf(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber() || c == u' ')
            kept.append(c);
    }
    return kept.trimmed();
}

// A gloss matches a run whose last words it is, and a run a gloss whose last words it is.
bool same(const QString& gloss, const QString& plain)
{
    if (gloss.isEmpty())
        return false;
    // The added space limits the match to whole words: "god" matches "the god", but "art" does not
    // match "heart".
    return gloss == plain || plain.endsWith(u' ' + gloss) || gloss.endsWith(u' ' + plain);
}

// The ids a word carries, written and read, split once per verse.
QStringList carriedIds(const OrigWord& word)
{
    return word.strongs.split(u' ', Qt::SkipEmptyParts) + word.strongsQere.split(u' ', Qt::SkipEmptyParts);
}

// One chapter's computation: what it has read so far, and the verse being aligned.
class ChapterAligner
{
public:
    ChapterAligner(LangDb& lang, CoreDb& core) : m_lang(lang), m_core(core) {}

    // Works in two passes: the first parses every unit and collects the ids, the second aligns.
    // This lets the glosses be read in bulk before any column needs them.
    QList<RilVerse> align(int book, int chapter)
    {
        const TagPositions positions = tagPositions(m_lang, book, chapter);
        const QList<Unit> units = m_lang.chapter(book, chapter);
        QList<QList<Word>> texts;
        QList<QList<Word>> titles;
        texts.reserve(units.size());
        titles.reserve(units.size());
        QSet<QString> ids;
        for (const Unit& unit : units) {
            texts.append(parseTagged(unit.text, false, unit.red));
            // A unit without a title still adds an empty list, because titles and texts are
            // indexed by unit number later.
            titles.append(unit.sup && !unit.sup->trimmed().isEmpty() ? parseTagged(*unit.sup) : QList<Word>());
            for (const QList<Word>* words : {&texts.last(), &titles.last()}) {
                for (const Word& word : *words) {
                    for (const QString& id : word.tags)
                        ids.insert(id);
                }
            }
        }
        // Must run before columns(), as editionGloss looks only at what was loaded here.
        readGlosses(ids);

        QList<RilVerse> verses;
        for (qsizetype u = 0; u < units.size(); ++u) {
            const Unit& unit = units[u];
            m_positions = positions.value(unit.ref.verse);
            m_words.clear();
            m_ids.clear();
            for (const Ref& ref : unit.kjv) {
                for (const OrigWord& word : kjvChapter(ref.book, ref.chapter).byVerse.value(ref.verse)) {
                    // Words of kind "l" are left out before the alignment, so no id can be matched
                    // to one. m_words and m_ids are filled together and share their index.
                    if (word.kind != u"l"_s) {
                        m_words.append(word);
                        m_ids.append(carriedIds(word));
                    }
                }
            }
            // Use is tracked per verse and not reset between title and text. The title is aligned
            // first, so its words are no longer among the unused candidates when the text follows.
            m_used.clear();

            RilVerse verse;
            verse.unit = unit;
            if (!titles[u].isEmpty())
                verse.titleColumns = columns(titles[u], {}, true);
            verse.columns = columns(texts[u], m_lang.spanHold(unit.ref), false);
            // The emptiness test is needed because all_of is true for an empty list.
            verse.titleOnly = book == 19 && !unit.kjv.isEmpty() &&
                              std::all_of(unit.kjv.begin(), unit.kjv.end(), [](const Ref& r) { return r.verse == 0; });
            verses.append(std::move(verse));
        }
        return verses;
    }

private:
    // Reads a King James chapter once per aligner; units of one native chapter mostly ask for the
    // same one. Book 19 chapter 119 has key 19119, distinct while chapters stay below 1000. The
    // reference points into the hash and must not be kept across another call, which may insert.
    const ChapterWords& kjvChapter(int book, int chapter)
    {
        const int key = book * 1000 + chapter;
        auto found = m_kjvChapters.find(key);
        if (found == m_kjvChapters.end())
            found = m_kjvChapters.insert(key, m_core.origWordsOfChapter(book, chapter));
        return *found;
    }

    // The caller looks up runs by word index, so the fallback gives one range for every word, each
    // covering just itself.
    QList<WordRange> runsOf(const QList<Word>& words, const QSet<int>& hold)
    {
        if (m_lang.charMode())
            return tagRuns(words);
        if (m_lang.phraseSpans())
            return phraseRuns(words, hold);
        QList<WordRange> single;
        single.reserve(words.size());
        for (int i = 0; i < int(words.size()); ++i)
            single.append({i, i});
        return single;
    }

    // Walks the words run by run. A run from 2 to 4 joins the texts of words 2, 3 and 4, takes its
    // ids from word 4 and continues at word 5.
    QList<RilWord> columns(const QList<Word>& words, const QSet<int>& hold, bool title)
    {
        const QList<WordRange> runs = runsOf(words, hold);
        const QString joiner = m_lang.wordJoin();
        QList<RilWord> out;
        int i = 0;
        while (i < int(words.size())) {
            // The end is never before i, so each round moves on by at least one word and the loop
            // ends.
            const int end = std::max(i, runs[i].second);
            QStringList texts;
            for (int k = i; k <= end && k < int(words.size()); ++k)
                texts.append(words[k].text);
            RilWord column;
            column.text = texts.join(joiner);
            const int last = std::min(end, int(words.size()) - 1);
            column.strongs = words[last].tags;
            if (column.tagged()) {
                QStringList originals;
                QStringList glosses;
                for (const QString& id : column.strongs) {
                    // The position is looked up by the index of the run's last word, the same word
                    // that supplied the ids.
                    const auto [orig, gloss] = origOf(id, title ? kTitleWord : last, column.text);
                    if (!orig.isEmpty() && !originals.contains(orig))
                        originals.append(orig);
                    const QString shortOne = shortGloss(id, gloss);
                    if (!shortOne.isEmpty() && !glosses.contains(shortOne))
                        glosses.append(shortOne);
                }
                column.orig = originals.join(u' ');
                column.gloss = glosses.join(u"; "_s);
                column.hebrew = column.strongs.first().startsWith(u'H');
            }
            out.append(std::move(column));
            i = end + 1;
        }
        return out;
    }

    // Every original word picked goes through here, so that later ids in the verse prefer words
    // still unused.
    std::pair<QString, QString> take(qsizetype index)
    {
        m_used.insert(index);
        const OrigWord& word = m_words[index];
        return {olShown(word.text), word.gloss};
    }

    // Tries the sources from most to least exact and returns at the first hit, giving the shown
    // form and the core gloss of the word.
    std::pair<QString, QString> origOf(const QString& id, int wordIndex, const QString& runText)
    {
        if (wordIndex >= 0 && !m_positions.isEmpty()) {
            const auto place = m_positions.constFind(positionKey(wordIndex, id));
            if (place != m_positions.constEnd()) {
                for (qsizetype k = 0; k < m_words.size(); ++k) {
                    const OrigWord& word = m_words[k];
                    // The word at the recorded place must also carry the id; if it does not, the
                    // search goes on with the id alone. Earlier use does not matter here, since a
                    // position is exact.
                    if (word.pos == place->pos && word.ref.chapter == place->kchapter &&
                        word.ref.verse == place->kverse && m_ids[k].contains(id))
                        return take(k);
                }
            }
        }
        QList<qsizetype> candidates;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            if (!m_used.contains(k) && m_ids[k].contains(id))
                candidates.append(k);
        }
        // The gloss is needed only to choose between several unused words. If two carry the id,
        // glossed "said" and "spoke", a run "he spoke" takes the second, and the next run with
        // that id has one candidate left.
        if (candidates.size() >= 2) {
            const QString plain = plainOf(runText);
            if (!plain.isEmpty()) {
                for (const qsizetype k : candidates) {
                    if (same(plainOf(m_words[k].gloss), plain))
                        return take(k);
                }
            }
        }
        // With no gloss match, or a single candidate, the earliest unused word in text order wins.
        if (!candidates.isEmpty())
            return take(candidates.first());
        // All words with this id are used already, so the first one is shown again; an edition can
        // spread one original word over several runs.
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            if (m_ids[k].contains(id))
                return take(k);
        }
        // No original word of the verse carries the id, so the lexicon form stands in, without a
        // gloss.
        return {lemmaOf(id), QString()};
    }

    // Cuts the edition's gloss at the earliest of the three stops: "to say, speak (aloud); think"
    // becomes "to say". The fallback is used when nothing is left.
    QString shortGloss(const QString& id, const QString& fallback)
    {
        auto found = m_shortGlosses.constFind(id);
        if (found == m_shortGlosses.constEnd()) {
            QString gloss = editionGloss(id).trimmed();
            if (!gloss.isEmpty()) {
                qsizetype cut = gloss.size();
                for (const QChar stop : {u';', u',', u'('}) {
                    const qsizetype at = gloss.indexOf(stop);
                    if (at >= 0 && at < cut)
                        cut = at;
                }
                gloss = gloss.left(cut).trimmed();
            }
            // The cut gloss is cached without the fallback, because the fallback depends on the
            // original word and can differ between calls for the same id.
            found = m_shortGlosses.insert(id, gloss);
        }
        return found->isEmpty() ? fallback.trimmed() : *found;
    }

    // The edition's glosses of all the chapter's ids in a few statements: one statement per id
    // costs a read transaction each, more than the reads themselves.
    void readGlosses(const QSet<QString>& ids)
    {
        // Keeps the number of bound parameters per statement limited, as SQLite caps it; 1200 ids
        // take three statements of 500, 500 and 200.
        constexpr qsizetype kPerStatement = 500;
        QStringList all(ids.begin(), ids.end());
        // The iteration order of a QSet is not fixed, so sorting gives the same statements for the
        // same ids.
        all.sort();
        for (qsizetype from = 0; from < all.size(); from += kPerStatement) {
            const QStringList some = all.mid(from, kPerStatement);
            QStringList marks(some.size(), u"?"_s);
            SqlStatement rows =
                m_lang.db().prepare(u"SELECT id, text FROM gloss WHERE id IN ("_s + marks.join(u',') + u')');
            // SQL parameters are numbered from 1, list entries from 0.
            for (qsizetype i = 0; i < some.size(); ++i)
                rows.bind(int(i + 1), some[i]);
            // The first row of an id, as a lookup of that id alone takes it.
            while (rows.next()) {
                const QString id = rows.text(0);
                if (!m_glosses.contains(id))
                    m_glosses.insert(id, rows.textOr(1));
            }
        }
    }

    // An id without a row gives an empty string, which makes shortGloss use its fallback.
    QString editionGloss(const QString& id) const { return m_glosses.value(id); }

    // Looks up each id at most once per aligner; an id missing from the lexicon is remembered as
    // empty.
    QString lemmaOf(const QString& id)
    {
        auto found = m_lemmas.constFind(id);
        if (found == m_lemmas.constEnd()) {
            if (!m_lemmaRead)
                m_lemmaRead = m_core.db().prepare(u"SELECT lemma FROM strongs WHERE id=?"_s);
            // The statement is prepared once and reused, and SQLite accepts new bindings only
            // after a reset.
            m_lemmaRead->reset();
            m_lemmaRead->bind(1, id);
            found = m_lemmas.insert(id, m_lemmaRead->next() ? m_lemmaRead->textOr(0) : QString());
        }
        return *found;
    }

    LangDb& m_lang;
    CoreDb& m_core;
    QHash<int, ChapterWords> m_kjvChapters;
    QHash<QString, QString> m_glosses;
    QHash<QString, QString> m_shortGlosses;
    QHash<QString, QString> m_lemmas;
    std::optional<SqlStatement> m_lemmaRead;

    // From here on the fields belong to the verse being aligned, and align refills them for each
    // unit; those above last for the whole chapter.
    QHash<QString, OrigPlace> m_positions;
    QList<OrigWord> m_words;
    QList<QStringList> m_ids; // per word of m_words
    // Indexes into m_words, valid only until that list is refilled.
    QSet<qsizetype> m_used;
};

} // namespace

QList<RilVerse> reverseInterlinearChapter(LangDb& lang, CoreDb& core, int book, int chapter)
{
    // The aligner lives for this one call, so nothing it has read outlasts the chapter.
    return ChapterAligner(lang, core).align(book, chapter);
}

bool rilHasTags(const QList<RilVerse>& verses)
{
    for (const RilVerse& verse : verses) {
        for (const RilWord& column : verse.columns) {
            if (column.tagged())
                return true;
        }
    }
    return false;
}

bool rilLangHasTags(LangDb& lang)
{
    QHash<QString, bool>& answers = tagsIn();
    const auto found = answers.constFind(lang.lang());
    if (found != answers.constEnd())
        return *found;
    bool has = true;
    try {
        // One row is enough to answer, so the query stops at the first.
        has = lang.db().prepare(u"SELECT 1 FROM tag LIMIT 1"_s).next();
    } catch (const QfError&) {
        // A failing query counts as tagged, so an edition is hidden only when its tags are surely absent.
    }
    // The assumed yes after a failed query is kept as well, so the query is not tried again for
    // this language.
    answers.insert(lang.lang(), has);
    return has;
}

void resetRilLangTags()
{
    tagsIn().clear();
}

std::optional<std::pair<int, int>> rilNeighbour(LangDb& lang, int book, int chapter, int step)
{
    const QList<int> chapters = lang.chapters(book);
    // Steps through the list of chapters, not the numbers, so gaps are passed over: with chapters
    // 1 and 3, the one after 1 is 3.
    const qsizetype k = chapters.indexOf(chapter) + step;
    if (k >= 0 && k < chapters.size())
        return std::pair{book, chapters[k]};
    const QList<int> books = lang.names().keys();
    const qsizetype j = books.indexOf(book) + step;
    if (j >= 0 && j < books.size()) {
        const QList<int> next = lang.chapters(books[j]);
        // Going back enters the adjacent book at its last chapter, going forward at its first.
        if (!next.isEmpty())
            return std::pair{books[j], step < 1 ? next.last() : next.first()};
    }
    return std::nullopt;
}

} // namespace qf
