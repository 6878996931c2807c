#pragma once
// One open language edition, read-only: its settings, book names and interface texts (read when it
// is made), the probes of its optional tables (each once, at first need), its chapters and verse
// map onto King James numbering (with the chapter and place caches), script forms and folding.
// Values handed out from the caches are shared: callers only read them.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Folding.h"
#include "data/records/Records.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

class EditionLexicon;
class RefLabels;
class ScriptForms;
struct AliasTable;

// A part that a layer above keeps with one edition (the full-text search keeps its statements and
// caches this way): made there at first use and destroyed with the edition, before its connection.
class EditionPart
{
public:
    EditionPart() = default;
    virtual ~EditionPart();
    EditionPart(const EditionPart&) = delete;
    EditionPart& operator=(const EditionPart&) = delete;
};

// Notes characters of a text that no font draws; `place` says where the text was read.
using GlyphCheck = std::function<void(const QString& text, const QString& place)>;

struct EditionFont
{
    QString family;
    QByteArray data; // a font file

    friend bool operator==(const EditionFont&, const EditionFont&) = default;
};

// The version label and edition name one book carries; empty means "the edition's own".
struct BookEdition
{
    QString version;
    QString editionName;

    friend bool operator==(const BookEdition&, const BookEdition&) = default;
};

// King James place -> native place of its first covering unit, for one book.
struct KjvPlaceMap
{
    QHash<Ref, Ref> native;
    QList<Ref> order; // each King James place in the order first met walking back from the book's end

    friend bool operator==(const KjvPlaceMap&, const KjvPlaceMap&) = default;
};

// A place and a text (plain ranges, pools).
using PlaceText = std::pair<Ref, QString>;

class LangDb
{
public:
    // Reads meta, book names and interface texts of the open read-only connection. Throws SqlError
    // when table meta, book_name or string is missing, QfError(Type) for a null or wrong-typed key,
    // value, book, name or name_edition; the message names the edition. `glyphCheck` may be empty.
    LangDb(QString lang, SqlDatabase db, GlyphCheck glyphCheck = {});
    ~LangDb();
    LangDb(const LangDb&) = delete;
    LangDb& operator=(const LangDb&) = delete;

    const QString& lang() const { return m_lang; }
    // The connection; other components run their own read-only statements on it.
    SqlDatabase& db() { return m_db; }

    const QMap<QString, QString>& meta() const { return m_meta; }
    // A book is carried by the edition exactly when it has a name here.
    const QMap<int, QString>& names() const { return m_names; }
    const QMap<int, QString>& editionNames() const { return m_editionNames; }
    const QMap<int, QString>& abbrevs() const { return m_abbrevs; }
    const QMap<int, QStringList>& altNames() const { return m_altNames; }
    // The edition's interface text for a text key; nothing when it has none.
    std::optional<QString> string(const QString& key) const;

    // meta "version", or the language code in upper case when absent (an empty value stays empty).
    QString version() const;
    // meta "edition_name" when present and not empty, else version().
    QString editionName() const;
    // The book's own version label from book_edition when not empty, else version().
    QString versionOf(int book);
    // The book's own edition name from book_edition; empty when none (callers fall back).
    QString bookEditionName(int book);
    const QHash<int, BookEdition>& bookEditions();
    bool rtl() const;
    bool rtlFrame() const;
    // Text between words; one space when meta "word_join" is absent.
    QString wordJoin() const;
    bool charMode() const;
    bool receivedKjvTags() const;
    bool phraseSpans() const;

    // Fonts the edition carries, in table order; empty without table font. Probes at every call.
    QList<EditionFont> fonts();

    // Whether a table of that name exists.
    bool has(const QString& table);
    // Probes of optional tables and columns, each run once.
    bool hasUnitLabel();
    bool hasParas();
    bool hasSpanHold();
    bool hasLabels();
    bool hasPool();
    bool hasLex();
    bool hasLexExtras();
    bool hasArchaic();
    bool hasContent();
    bool contentFolded();

    // Script forms ("print", "trad", "simp"); the text unchanged without table char_forms.
    QString forms(const QString& text, const QString& form);
    bool hasCharForms();
    // The edition's character folding table; empty without table char_fold.
    const CharFoldMap& charFold();
    static QString foldChars(const QString& text, const CharFoldMap& map) { return qf::foldChars(text, map); }

    // Units of a native chapter in reading order, each with its King James list; cached (the cache
    // is emptied when it holds more than 40 chapters and a new one is stored). Throws SqlError or
    // QfError(Type) for a missing unit/cov table or a malformed row; nothing is cached then.
    QList<Unit> chapter(int book, int chapter);
    // Chapter numbers with units in the book, ascending.
    QList<int> chapters(int book);
    bool hasBook(int book) const { return m_names.contains(book); }
    // Units whose native verse covers the King James place, in reading order.
    QList<Unit> covering(const Ref& kjv);
    // The units covering each King James place in turn, each unit once at its first place: what
    // covering() gives place by place, read in two statements. Throws SqlError or QfError(Type).
    QList<Unit> coveringEach(const QList<Ref>& kjv);
    // The first of covering(), or nothing.
    std::optional<Unit> holder(const Ref& kjv);
    // A unit at the exact native place (the first row found), or nothing.
    std::optional<Unit> unitAt(const Ref& place);
    std::optional<Unit> unitBySeq(qint64 seq);
    // The units of the sequence numbers in their order, each with its King James places, read in
    // one statement; a number listed twice gives its unit twice, one without a unit nothing.
    // Throws SqlError or QfError(Type).
    QList<Unit> unitsBySeqs(const QList<qint64>& seqs);
    // The sequence numbers, in their order, of the units that `keep` takes when it is shown only
    // their number, place and King James places, no texts: a filter on places over many units.
    // The places of every unit are read at the first call (one walk of the unit table, a few
    // milliseconds) and kept. Throws SqlError.
    QList<qint64> seqsKeptByPlace(const QList<qint64>& seqs, const std::function<bool(const Unit&)>& keep);
    // Verse -> paragraph and section marks of a native chapter; empty without table para.
    QMap<int, QList<ParaMark>> paragraphs(int book, int chapter);
    // Native chapters holding a verse mapped into the King James chapter, ascending.
    QList<int> nativeChaptersForKjv(int book, int kchapter);
    // Every covered King James place of the book -> native place of its first covering unit;
    // cached for the last four books read (first in, first out).
    KjvPlaceMap kjvPlaces(int book);
    QStringList textsBefore(int book, qint64 seq);
    QStringList textsBetween(int book, qint64 from, qint64 to);
    // King James places whose comments count for the unit, with labels; falls back to unit.kjv.
    QList<PlaceText> pool(const Unit& unit);
    // Word positions of a native verse held outside every phrase; empty unless a phrase edition.
    QSet<int> spanHold(const Ref& place);
    // Chapter -> (lowest, highest) verse above 0; chapters with only verse 0 are absent. Cached.
    QMap<int, std::pair<int, int>> verseSpans(int book);
    // Plain texts from the first unit of `from` to the last of `to` (native places), at most 3000
    // units; neighbouring units of one place joined by one space. Empty when `from` has no unit.
    QList<PlaceText> plainRange(const Ref& from, const Ref& to);

    // The unit columns every unit-reading query selects, in the order unitFromRow reads them,
    // each prefixed with `alias` + "." when an alias is given (a table alias written in code, never
    // outside text: it becomes part of the SQL).
    QString unitColumns(const QString& alias = {});
    // Builds a unit from a row whose columns `first`... are unitColumns(). Throws QfError(Type)
    // for a null or wrong-typed column.
    Unit unitFromRow(const SqlStatement& row, const QList<Ref>& kjv, int first = 0);
    // King James places a native verse covers, by chapter then verse.
    QList<Ref> cov(int book, int chapter, int verse);

    // Labels of places in the edition's names and numbers.
    RefLabels& labels();
    // The part kept under `key` (the address of its maker's own tag); null until one is kept.
    EditionPart* part(const void* key) const;
    // Keeps `part` under `key` for the edition's life; gives it back.
    EditionPart& keepPart(const void* key, std::unique_ptr<EditionPart> part);
    // Strong's numbers in the edition: occurrences, families, gloss, lexicon, renderings.
    EditionLexicon& lexicon();
    // The book-name alias table of the edition, built at first use.
    const AliasTable& aliasTable();
    // Book -> common name from book_name's optional column "common"; empty on any database error.
    const QHash<int, QString>& commonNames();

    // Sizes of the two caches (for tests and diagnostics).
    qsizetype chapterCacheSize() const { return m_chapterCache.size(); }
    QList<int> placesCacheBooks() const { return m_placesOrder; }

    // One row of table cov.
    struct CovRow
    {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        int kchapter = 0;
        int kverse = 0;
    };
    using CovRowsByBook = QHash<int, QList<CovRow>>;
    // Every cov row of a pack by book, sorted as the edition keeps them; for a warm-up on a worker's
    // own connection. Throws SqlError.
    static CovRowsByBook readAllCovRows(SqlDatabase& db);
    // Keeps rows read elsewhere for the books not read here yet.
    void adoptCovRows(CovRowsByBook rows);

private:
    void load();
    // The cov rows of a book by native place, then King James place; read at first need and kept.
    const QList<CovRow>& covRows(int book);
    // Appends the King James places of the unit's native place, from the kept cov rows.
    void addKjvPlaces(Unit& unit);
    bool probe(std::optional<bool>& field, const std::function<bool()>& compute);
    QList<Unit> readUnits(SqlStatement& statement, const std::function<QList<Ref>(const Ref&)>& kjvOf);

    std::optional<Unit> firstUnit(SqlStatement& statement);

    QString m_lang;
    SqlDatabase m_db;
    GlyphCheck m_glyphCheck;

    QMap<QString, QString> m_meta;
    QMap<int, QString> m_names;
    QMap<int, QString> m_editionNames;
    QMap<int, QString> m_abbrevs;
    QMap<int, QStringList> m_altNames;
    QHash<QString, QString> m_strings;

    std::optional<bool> m_hasUnitLabel;
    std::optional<bool> m_hasParas;
    std::optional<bool> m_hasSpanHold;
    std::optional<bool> m_hasLabels;
    std::optional<bool> m_hasPool;
    std::optional<bool> m_hasLex;
    std::optional<bool> m_hasLexExtras;
    std::optional<bool> m_hasArchaic;
    std::optional<bool> m_hasContent;
    std::optional<bool> m_contentFolded;
    std::optional<QHash<int, BookEdition>> m_bookEdition;
    std::unique_ptr<ScriptForms> m_charForms;
    std::optional<CharFoldMap> m_charFold;

    QHash<QString, QList<Unit>> m_chapterCache;
    CovRowsByBook m_covRows;
    // Every unit's place by sequence number: by index from the lowest number when the numbers run
    // (nearly) unbroken, as in packs, else by hash.
    struct SeqPlaces
    {
        qint64 first = 0;
        std::vector<Ref> dense;
        QHash<qint64, Ref> sparse;
        const Ref* find(qint64 seq) const;
    };
    std::optional<SeqPlaces> m_seqPlaces;
    QHash<int, KjvPlaceMap> m_placesCache;
    QList<int> m_placesOrder;
    QHash<int, QMap<int, QSet<int>>> m_spanHoldCache;
    QHash<int, QMap<int, std::pair<int, int>>> m_verseSpanCache;

    std::unique_ptr<RefLabels> m_labels;
    std::vector<std::pair<const void*, std::unique_ptr<EditionPart>>> m_parts;
    std::unique_ptr<EditionLexicon> m_lexicon;
    std::unique_ptr<AliasTable> m_aliasTable;
    std::optional<QHash<int, QString>> m_commonNames;
};

} // namespace qf
