#pragma once
// The one open core data pack, read-only: books and meta (read when it is made), King James verse
// lists, original-language words, the Strong's lexicon with its extras, topics, cross references and
// example verses. Optional tables are probed once, at first need; without them the features that
// depend on them answer empty. Values handed out from the caches are shared: callers only read them.

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

class HeardIndex;

// Notes characters of a text that no font draws; `place` says where the text was read.
using GlyphCheck = std::function<void(const QString& text, const QString& place)>;

// The original words of one chapter, by verse.
struct ChapterWords
{
    QList<int> verses; // in the order first filled: verses from il_page ascending, then the others
    QHash<int, QList<OrigWord>> byVerse;

    friend bool operator==(const ChapterWords&, const ChapterWords&) = default;
};

struct CommentSection
{
    QString anchor;
    QString labelKey; // a text key beginning "section."

    friend bool operator==(const CommentSection&, const CommentSection&) = default;
};

// The comment sections of one note level, in their stored order.
struct LevelSections
{
    QString level;
    QList<CommentSection> sections;

    friend bool operator==(const LevelSections&, const LevelSections&) = default;
};

struct TopicCount
{
    TopicRef topic;
    int count = 0; // distinct verses

    friend bool operator==(const TopicCount&, const TopicCount&) = default;
};

// Verses first.verse to lastVerse of one chapter.
struct TopicRange
{
    Ref first;
    int lastVerse = 0;

    friend bool operator==(const TopicRange&, const TopicRange&) = default;
};

// A verse with the number of direct cross references that point at it.
struct PointedVerse
{
    Ref ref;
    int inCount = 0;

    friend bool operator==(const PointedVerse&, const PointedVerse&) = default;
};

using VerseWeights = QHash<Ref, int>;

// One searched column of table strongs over every row, in table order: each text UTF-8 with ASCII
// letters in lower case (as SQL's LIKE compares them) and followed by a NUL, so that one pass over
// `texts` finds a word in every row.
struct LexiconColumn
{
    QByteArray texts;
    QList<qsizetype> starts; // per row; a NULL adds nothing
    QList<bool> nulls;       // per row
};

// What the lexicon's text search compares, per row of table strongs in table order.
struct LexiconSearchTexts
{
    QList<qint64> rowids;
    QList<std::optional<QString>> ids;
    QList<std::optional<QByteArray>> lemmas;        // UTF-8 as stored
    QList<std::optional<qint64>> definitionLengths; // in characters
    LexiconColumn translit;
    LexiconColumn definition;
    LexiconColumn kjvUsage;
    std::optional<LexiconColumn> translitFold; // with column translit_f only
};

// The UTF-8 of the text with ASCII letters in lower case.
QByteArray likeFolded(const QString& text);

class CoreDb
{
public:
    // Reads table meta and table book of the open read-only connection. Throws SqlError when either
    // table or one of its columns is missing, QfError(Type) for a NULL or wrong-typed value.
    // `glyphCheck` may be empty.
    explicit CoreDb(SqlDatabase db, GlyphCheck glyphCheck = {});
    ~CoreDb();
    CoreDb(const CoreDb&) = delete;
    CoreDb& operator=(const CoreDb&) = delete;

    // The connection; other components run their own read-only statements on it.
    SqlDatabase& db() { return m_db; }
    // Closes the connection; the object is not read from afterwards.
    void close();

    const QMap<QString, QString>& meta() const { return m_meta; }
    // Every book in ascending id.
    const QList<Book>& books() const { return m_books; }
    const QHash<int, Book>& bookById() const { return m_bookById; }

    // Probes of optional tables and columns, each run once.
    bool hasPageRows();      // table il_page
    bool hasTopicPages();    // table topic_line
    bool hasStrongsExtras(); // table strongs_sense: senses, occurrences, related entries
    bool hasTranslitFold();  // column strongs.translit_f

    // Every reader below throws SqlError for an engine error and QfError(Type) for a NULL or
    // wrong-typed value in a column that must hold one; nothing is caught or cached then.

    // Highest King James chapter of the book; 0 when the book has no rows.
    int kjvChapterCount(int book);
    // Verse numbers of one King James chapter, ascending; empty when it has none.
    QList<int> kjvVerses(int book, int chapter);

    // The original words of every verse of a chapter: a verse is taken whole from il_page when it
    // has rows there, else from orig_word (kind "w", no read-form id). Texts go to the glyph check.
    ChapterWords origWordsOfChapter(int book, int chapter);
    // The original words of one verse, in the same way; no glyph check.
    QList<OrigWord> origWords(const Ref& ref);
    // The original running text of a verse; nothing when it has no row.
    std::optional<QString> origVerse(const Ref& ref);

    // The lexicon entry of an id as given (case kept); nothing when it is not in the lexicon. A column
    // the table lacks reads as the empty text.
    std::optional<StrongsEntry> strongs(const QString& id);
    // Rows of the id in strongs_occ; 0 without the lexicon extras. Counted once per id and kept.
    int strongsVerseCount(const QString& id);
    // The same for every id listed, those not kept yet counted in one statement.
    QHash<QString, int> strongsVerseCounts(const QStringList& ids);
    // Every row of the lexicon as its text search compares it, read at first need and kept.
    const LexiconSearchTexts& lexiconSearchTexts();
    // King James verses of the id in book, chapter, verse order, at most `limit`; empty without the
    // lexicon extras.
    QList<Ref> strongsVerses(const QString& id, int limit);
    // Related entries in stored order; a target missing from the lexicon is left out. Empty without
    // the lexicon extras.
    QList<StrongsXref> strongsXrefs(const QString& id);
    // The sense outline in stored order; empty without the lexicon extras.
    QList<SenseLine> senses(const QString& id);
    // Per note level (in order of first appearance) its sections in stored order; empty without
    // table comment_section (probed on every call).
    QList<LevelSections> commentSections();

    // Every (index, topic) pair, by topic name ignoring case, then index. Cached.
    const QList<TopicRef>& allTopics();
    // The distinct (index, topic) pairs whose range holds the verse, by index then topic.
    QList<TopicRef> topicsAt(const Ref& ref);
    // Topics (across indexes, named by the index sorting first) of the verses that carry the id, most
    // verses first, then by name; at most 1000. Empty without the lexicon extras. Cached per id. A
    // pack may store them for its commonest ids (tables strongs_topic and topic_entry); those rows win.
    QList<TopicCount> topicsTouching(const QString& id);
    // The same, always counted over the topic ranges (what a pack stores).
    QList<TopicCount> countTopicsTouching(const QString& id);
    // The distinct ranges of one topic of one index, in book, chapter, first verse order.
    QList<TopicRange> topicVerses(const QString& source, const QString& topic);
    // The printed lines of a topic's pages by source, then stored order; empty without topic pages or
    // for a name without pages.
    QList<TopicLine> topicLines(const QString& name);
    // Topic source id -> heading (empty when NULL); empty without topic pages. Cached.
    const QHash<int, QString>& topicSourceHeading();
    // The cross references of a verse in stored order.
    QList<XRef> xrefs(const Ref& ref);
    // Packed first target verse -> number of direct cross references to it. Cached.
    const QHash<qint64, int>& pointedTo();
    // At most 3 of the verses, best first: by own weight plus 6 for a famous verse (only when `own`
    // is not empty), famous before not (lower place first), higher in-count, then verse order.
    QList<PointedVerse> mostPointedTo(const QList<Ref>& verses, const VerseWeights& own = {});
    // mostPointedTo over every verse of the id; without weights the answer is cached per id.
    QList<PointedVerse> exampleVerses(const QString& id, const VerseWeights& weights = {});

    // The sounds-like index of this database once built, else null; owned by the CoreDb.
    HeardIndex* heardIndex() const { return m_heard.get(); }
    // Keeps the index; the first one stored stays (a later call with another is ignored).
    void setHeardIndex(std::unique_ptr<HeardIndex> index);
    // Expires when this CoreDb is destroyed, so deferred work can tell it is gone.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    void load();
    bool hasTable(const QString& name);
    bool probe(std::optional<bool>& field, const std::function<bool()>& compute);
    QList<TopicCount> storedTopicsTouching(const QString& id);
    void check(const QString& text, const QString& place) const;

    SqlDatabase m_db;
    GlyphCheck m_glyphCheck;
    std::shared_ptr<const void> m_lifetime;

    QMap<QString, QString> m_meta;
    QList<Book> m_books;
    QHash<int, Book> m_bookById;

    std::optional<bool> m_hasPageRows;
    std::optional<bool> m_hasTopicPages;
    std::optional<bool> m_hasStrongsExtras;
    std::optional<bool> m_hasTranslitFold;
    std::optional<bool> m_storesTopics;
    std::optional<QStringList> m_strongsColumns;
    std::optional<QHash<int, QString>> m_topicSourceHeading;

    std::optional<QList<TopicRef>> m_topics;
    std::optional<QHash<qint64, int>> m_pointedTo;
    QHash<QString, int> m_verseCounts;
    std::optional<LexiconSearchTexts> m_lexiconSearchTexts;
    QHash<QString, QList<PointedVerse>> m_examples;
    QHash<QString, QList<TopicCount>> m_touching;

    std::unique_ptr<HeardIndex> m_heard;
};

} // namespace qf
