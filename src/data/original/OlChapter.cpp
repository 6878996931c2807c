/*
 * Turns King James chapters into blocks numbered by the original text. For an Old Testament
 * chapter, olChapterOf feeds the King James chapter of the same number and its two neighbours
 * through addKjvChapter, which links verses to Hebrew verses in a VerseUnion; blocks() then turns
 * each linked set into one OlBlock. Other books skip the union and get one block per King James
 * verse. The remaining functions use the same versification tables to count chapters, step between
 * them and find where a King James verse lies.
 */
#include "data/original/OlChapter.h"

#include <algorithm>

#include <QHash>

#include "data/records/BookCodes.h"
#include "data/records/Versification.h"
#include "data/scripture/CoreDb.h"

namespace qf {

namespace {

// A book the database does not list counts as not Old Testament and so takes the Greek path.
bool oldTestament(CoreDb& db, int book)
{
    const auto found = db.bookById().constFind(book);
    return found != db.bookById().constEnd() && found->testament == QStringLiteral("OT");
}

QList<OrigWord> withoutKind(const QList<OrigWord>& words, const QString& kind)
{
    QList<OrigWord> kept;
    kept.reserve(words.size());
    for (const OrigWord& word : words) {
        if (word.kind != kind)
            kept.append(word);
    }
    return kept;
}

QList<OrigWord> ofKind(const QList<OrigWord>& words, const QString& kind)
{
    QList<OrigWord> kept;
    for (const OrigWord& word : words) {
        if (word.kind == kind)
            kept.append(word);
    }
    return kept;
}

// What a King James node brings to its block.
struct KjvEntry
{
    Ref ref;
    QList<OrigWord> words;
    QString label;
};

// Union-find over the nodes of one chapter: King James verses (whole, parts, titles) and the
// Hebrew verses of the requested chapter. Nodes are numbered in the order first entered.
class VerseUnion
{
public:
    // Keys: a Hebrew verse is negative; a King James node is (chapter, verse, part) packed positive.
    static qint64 hebrew(int verse) { return -(qint64(verse) + 1); }
    // The part takes the low 64 values and the verse the next 10000, so keys differ while a verse
    // stays below 10000 and a part below 63. Chapter 3 verse 1 gives 30001 * 64 = 1920064 as a
    // whole verse and 1920065 for part 0; the default part of -1 is the whole verse.
    static qint64 kingJames(int chapter, int verse, int part = -1)
    {
        return (qint64(chapter) * 10000 + verse) * 64 + (part + 1);
    }

    // Stores what the King James node contributes; entering the same key again replaces the
    // earlier entry.
    void enter(qint64 key, KjvEntry entry) { m_entries.insert(node(key), std::move(entry)); }

    // Creates either node if it is new, which is how Hebrew verses get into the structure. Verses
    // that share a target end up under one root: if verse 1 maps to Hebrew 1 and verse 2 to Hebrew
    // 1 and 2, all four nodes form one block.
    void unite(qint64 a, qint64 b)
    {
        const int rootA = find(node(a));
        const int rootB = find(node(b));
        if (rootA != rootB)
            m_parent[rootA] = rootB;
    }

    // Collects the nodes by root, then sorts inside each group and finally the groups. It is not
    // const because find() shortens parent chains on the way.
    QList<OlBlock> blocks()
    {
        struct Group
        {
            QList<int> entries; // node numbers of King James nodes
            QList<int> verses;
        };
        QHash<int, int> groupOfRoot;
        QList<Group> groups;
        for (int n = 0; n < m_keys.size(); ++n) {
            const int root = find(n);
            int index = groupOfRoot.value(root, -1);
            if (index < 0) {
                index = int(groups.size());
                groupOfRoot.insert(root, index);
                groups.append(Group{});
            }
            // The reference is taken after the append above, since growing the list may move its
            // elements.
            Group& group = groups[index];
            // Undoes the packing of hebrew(): verse 5 was stored as -6, and 6 - 1 gives 5 again.
            if (m_keys[n] < 0)
                group.verses.append(int(-m_keys[n] - 1));
            else
                group.entries.append(n);
        }

        QList<OlBlock> blocks;
        for (Group& group : groups) {
            // A block is named by its Hebrew verses and sorted by the first of them, so a group
            // without one cannot become a block.
            if (group.verses.isEmpty())
                continue;
            std::sort(group.verses.begin(), group.verses.end());
            QList<const KjvEntry*> entries;
            for (int n : std::as_const(group.entries)) {
                if (const auto found = m_entries.constFind(n); found != m_entries.constEnd())
                    entries.append(&*found);
            }
            // The label decides between parts of the same verse, so part "a" comes before part
            // "b".
            std::stable_sort(entries.begin(), entries.end(), [](const KjvEntry* a, const KjvEntry* b) {
                if (a->ref != b->ref)
                    return a->ref < b->ref;
                return a->label < b->label;
            });
            OlBlock block;
            block.verses = group.verses;
            // The three lists grow together: kjv and parts stay parallel, and words follow the
            // same order of entries.
            for (const KjvEntry* entry : std::as_const(entries)) {
                block.kjv.append(entry->ref);
                block.words.append(entry->words);
                block.parts.append(entry->label);
            }
            blocks.append(std::move(block));
        }
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const OlBlock& a, const OlBlock& b) { return a.verses.first() < b.verses.first(); });
        return blocks;
    }

private:
    // Gives the number of the key, adding it as its own root when it is new. m_keys and m_parent
    // must grow together because both are indexed by that number.
    int node(qint64 key)
    {
        const auto found = m_index.constFind(key);
        if (found != m_index.constEnd())
            return *found;
        const int n = int(m_keys.size());
        m_index.insert(key, n);
        m_keys.append(key);
        m_parent.append(n);
        return n;
    }

    // The first loop climbs to the root, the second points every node on the way straight at it,
    // so later lookups are short.
    int find(int n)
    {
        int root = n;
        while (m_parent[root] != root)
            root = m_parent[root];
        while (m_parent[n] != root) {
            const int next = m_parent[n];
            m_parent[n] = root;
            n = next;
        }
        return root;
    }

    QHash<qint64, int> m_index;
    QList<qint64> m_keys;
    QList<int> m_parent;
    QHash<int, KjvEntry> m_entries;
};

// An empty list gives false, as the loop body that reads the first target never runs.
bool spansChapters(const QList<HePlace>& targets)
{
    for (const HePlace& target : targets) {
        if (target.first != targets.first().first)
            return true;
    }
    return false;
}

// Enters into the union the title and verses of one King James chapter that land in the requested
// Hebrew chapter, each linked to its Hebrew verses there.
void addKjvChapter(CoreDb& db, VerseUnion& nodes, int book, const QString& code, int kjvChapter, int chapter)
{
    const QList<int> verses = db.kjvVerses(book, kjvChapter);
    // Reading the words costs most; a chapter none of whose verses or title reaches the requested
    // one is left unread (most neighbours of most chapters).
    auto reaches = [chapter](const QList<HePlace>& targets) {
        return std::any_of(targets.begin(), targets.end(), [chapter](const HePlace& t) { return t.first == chapter; });
    };
    bool needed = reaches(heTargetsOfTitle(code, kjvChapter));
    for (qsizetype i = 0; !needed && i < verses.size(); ++i)
        needed = reaches(heTargetsOfKjv(code, kjvChapter, verses[i]));
    if (!needed)
        return;
    const ChapterWords words = db.origWordsOfChapter(book, kjvChapter);
    const QString wordKind = QStringLiteral("w");
    const QString neverShown = QStringLiteral("l");

    // Title words are stored either under verse 0 or as words of kind "s" inside verse 1; the
    // second place is tried only when the first is empty.
    QList<OrigWord> title = words.byVerse.value(0);
    if (title.isEmpty())
        title = ofKind(words.byVerse.value(1), QStringLiteral("s"));
    const bool titled = !title.isEmpty();
    if (titled) {
        QList<HePlace> kept;
        for (const HePlace& target : heTargetsOfTitle(code, kjvChapter)) {
            if (target.first == chapter)
                kept.append(target);
        }
        if (!kept.isEmpty()) {
            // The title gets a node of its own as verse 0, so it can lie on other Hebrew verses
            // than verse 1 does.
            const qint64 key = VerseUnion::kingJames(kjvChapter, 0);
            nodes.enter(key, KjvEntry{Ref{book, kjvChapter, 0}, withoutKind(title, neverShown), {}});
            for (const HePlace& target : std::as_const(kept))
                nodes.unite(key, VerseUnion::hebrew(target.second));
        }
    }

    for (int v : verses) {
        const QList<HePlace> targets = heTargetsOfKjv(code, kjvChapter, v);
        QList<HePlace> here;
        for (const HePlace& target : targets) {
            if (target.first == chapter)
                here.append(target);
        }
        if (here.isEmpty())
            continue;
        const QList<OrigWord> stored = words.byVerse.value(v);
        // In a chapter with a title, verse 1 keeps only words of kind "w", so title words stored
        // in it are not repeated there.
        const QList<OrigWord> verseWords =
            v == 1 && titled ? ofKind(stored, wordKind) : withoutKind(stored, neverShown);

        // A verse whose targets lie in two Hebrew chapters has to be divided, or its words would
        // show up in both.
        if (spansChapters(targets)) {
            const std::optional<QList<int>> counts = heSplitCounts(code, kjvChapter, v);
            int total = 0;
            if (counts) {
                for (int count : *counts)
                    total += count;
            }
            // The counts are used only if there is one per target and they add up to the words
            // left after filtering; otherwise the shares would cut at the wrong words.
            if (counts && counts->size() == targets.size() && total == verseWords.size()) {
                qsizetype next = 0;
                for (int k = 0; k < targets.size(); ++k) {
                    const QList<OrigWord> share = verseWords.mid(next, counts->at(k));
                    // Must advance before the chapter test, so that shares of the other chapter
                    // are still counted off. With counts 4 and 6, the second share starts at word
                    // 4 even when the first is skipped.
                    next += counts->at(k);
                    if (targets[k].first != chapter)
                        continue;
                    const qint64 key = VerseUnion::kingJames(kjvChapter, v, k);
                    // The letter follows the position among all targets, so a chapter may hold
                    // part "b" without part "a".
                    nodes.enter(key, KjvEntry{Ref{book, kjvChapter, v}, share, QString(QChar(u'a' + k))});
                    nodes.unite(key, VerseUnion::hebrew(targets[k].second));
                }
                continue;
            }
            // Without usable counts the verse stays whole and goes to the chapter of its first
            // target alone.
            if (targets.first().first != chapter)
                continue;
        }
        const qint64 key = VerseUnion::kingJames(kjvChapter, v);
        nodes.enter(key, KjvEntry{Ref{book, kjvChapter, v}, verseWords, {}});
        for (const HePlace& target : std::as_const(here))
            nodes.unite(key, VerseUnion::hebrew(target.second));
    }
}

} // namespace

// Relies on the verses being in ascending order, as blocks() leaves them.
QString OlBlock::label() const
{
    if (verses.isEmpty())
        return {};
    if (verses.size() == 1)
        return QString::number(verses.first());
    return QString::number(verses.first()) + u'-' + QString::number(verses.last());
}

int OlChapter::blockOfVerse(int verse) const
{
    for (int i = 0; i < blocks.size(); ++i) {
        if (blocks[i].verses.contains(verse))
            return i;
    }
    return -1;
}

QList<QList<int>> OlChapter::groups() const
{
    QList<QList<int>> all;
    all.reserve(blocks.size());
    for (const OlBlock& block : blocks)
        all.append(block.verses);
    return all;
}

// Produces the chapter from scratch on each call; a book without a recording code gets an empty
// code, which is also what the versification lookups then receive.
OlChapter olChapterOf(CoreDb& db, int book, int chapter)
{
    OlChapter result;
    result.book = book;
    result.chapter = chapter;
    result.audioBook = verseAudioBookCode(book).value_or(QString());
    const bool hebrew = oldTestament(db, book);
    result.lang = hebrew ? QStringLiteral("he") : QStringLiteral("el");

    if (!hebrew) {
        const ChapterWords words = db.origWordsOfChapter(book, chapter);
        const QString neverShown = QStringLiteral("l");
        for (int v : db.kjvVerses(book, chapter)) {
            OlBlock block;
            block.verses = {v};
            block.kjv = {Ref{book, chapter, v}};
            block.words = withoutKind(words.byVerse.value(v), neverShown);
            result.blocks.append(std::move(block));
        }
        return result;
    }

    const int count = db.kjvChapterCount(book);
    VerseUnion nodes;
    // A Hebrew chapter can take verses from the King James chapter before or after it: Hebrew
    // Malachi 3 holds King James 3 and 4. The bounds test matters at the ends; for Hebrew Joel 4
    // the loop visits 3, 4 and 5, and only 3 exists.
    for (int i = chapter - 1; i <= chapter + 1; ++i) {
        if (i >= 1 && i <= count)
            addKjvChapter(db, nodes, book, result.audioBook, i, chapter);
    }
    result.blocks = nodes.blocks();
    return result;
}

int olChapterCount(CoreDb& db, int book)
{
    const int count = db.kjvChapterCount(book);
    if (count <= 0 || !oldTestament(db, book))
        return count;
    const QString code = verseAudioBookCode(book).value_or(QString());
    int highest = 0;
    // The highest Hebrew chapter is sought in the last two King James chapters only. For Joel
    // these are 2 and 3, which reach Hebrew 3 and 4, so the result is 4. A book of one chapter
    // skips chapter 0.
    for (int kjvChapter = count - 1; kjvChapter <= count; ++kjvChapter) {
        if (kjvChapter < 1)
            continue;
        for (int v : db.kjvVerses(book, kjvChapter)) {
            for (const HePlace& target : heTargetsOfKjv(code, kjvChapter, v))
                highest = std::max(highest, target.first);
        }
    }
    return highest;
}

// Stays in the book while the new chapter exists there, else moves to the adjacent book. Going
// back enters that book at its last chapter in the original numbering: from Matthew 1 the step
// leads to Malachi 3, not 4.
std::optional<OlPlace> olNeighbour(CoreDb& db, int book, int chapter, int step)
{
    const int c = chapter + step;
    if (c >= 1 && c <= olChapterCount(db, book))
        return OlPlace{book, c};
    const int b = book + step;
    if (b < 1 || b > 66 || !db.bookById().contains(b))
        return std::nullopt;
    return step < 1 ? OlPlace{b, olChapterCount(db, b)} : OlPlace{b, 1};
}

OlPlace olPlaceOfKjv(CoreDb& db, const Ref& ref)
{
    if (!oldTestament(db, ref.book))
        return {ref.chapter, ref.verse > 0 ? ref.verse : 1};
    const QString code = verseAudioBookCode(ref.book).value_or(QString());
    const QList<HePlace> targets =
        ref.verse > 0 ? heTargetsOfKjv(code, ref.chapter, ref.verse) : heTargetsOfTitle(code, ref.chapter);
    if (targets.isEmpty())
        return {ref.chapter, 1};
    // A verse spread over several Hebrew verses is placed at the first of them.
    return targets.first();
}

// No slash remains: "a/b" becomes "ab" and "a/ b" becomes "a b".
QString olShown(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("/ "), QStringLiteral(" "));
    shown.remove(u'/');
    return shown;
}

} // namespace qf
