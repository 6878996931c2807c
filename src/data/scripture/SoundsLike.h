#pragma once
// The sounds-like index: every Strong's lexicon entry folded into short keys (from its
// transliteration, pronunciation and lemma), so that a half-remembered transliteration, a name in
// Cyrillic or Arabic letters, or a Greek or Hebrew word without marks finds its entries. One index
// per open CoreDb, read-only once built apart from the memory of the last query.

#include <functional>
#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace qf {

class CoreDb;
class HeardWarmup;

// One scored entry: 0 for an exact key, 1 for a key beginning with the query, 1 + the edit
// distance otherwise.
struct HeardHit
{
    QString id;
    int score = 0;

    // "G26/0"
    QString toString() const;

    friend bool operator==(const HeardHit&, const HeardHit&) = default;
};

// One lexicon row as the index reads it; NULL texts read as empty.
struct HeardRow
{
    QString id;
    QString lemma;
    QString translit; // the folded transliteration when the pack has one, else the plain one
    QString pron;

    friend bool operator==(const HeardRow&, const HeardRow&) = default;
};

class HeardIndex
{
public:
    // An index over the rows (all of them added).
    explicit HeardIndex(const QList<HeardRow>& rows = {});

    // The index of the core database, built at once from the whole lexicon when it has none yet and
    // then kept by the CoreDb. Throws SqlError or QfError(Type) when the lexicon cannot be read;
    // nothing is stored then.
    static HeardIndex& of(CoreDb& core);
    // Builds the index of `core` on the interface thread in chunks of 500 rows, one chunk per turn of
    // the event loop. The task belongs to `parent` and deletes itself once finished; it finishes at
    // once (on the next turn) when the index exists, and stops when `of` builds one meanwhile or
    // the CoreDb goes away. A read error is reported (kind "data") and stores nothing.
    static HeardWarmup* warm(CoreDb& core, QObject* parent);
    // Lexicon rows in id order: after the given id (all when none), at most `limit` (-1: no limit).
    static QList<HeardRow> rowsOf(CoreDb& core, const std::optional<QString>& after = std::nullopt, int limit = -1);

    // Adds the first `count` rows: each gives its id and up to three distinct keys of 2 characters
    // or more.
    void add(const QList<HeardRow>& rows, qsizetype count);

    // Entries whose keys sound like the query, best first (equal scores in the order entries were
    // added); empty when the query folds to fewer than 2 characters. A repeated query answers the
    // remembered list without a scan.
    QList<HeardHit> match(const QString& query);
    // At most 8 ids among the first 200 hits scoring at most `highestScore`, by score and then by
    // `count` (asked once per kept hit), highest count first.
    QStringList lookup(const QString& query, const std::function<int(const QString&)>& count, int highestScore);

    const QStringList& keys() const { return m_keys; }
    const QList<int>& keyEntry() const { return m_keyEntry; }
    const QList<bool>& keyOwnScript() const { return m_keyOwnScript; }
    const QStringList& ids() const { return m_ids; }

private:
    // The keys of one script family laid out for the scan: sorted (for equal and prefix keys) and
    // by length, each length's keys side by side in one buffer (for the edit distance).
    struct Family
    {
        std::vector<int> sorted;                  // key indices in text order of the key
        std::vector<std::vector<char16_t>> chars; // by length: the keys' characters, one after another
        std::vector<std::vector<int>> keysOf;     // by length: the key index of each
    };
    void prepare();
    void scan(const Family& family, const QString& q, std::vector<int>& best, std::vector<int>& touched) const;

    QStringList m_keys;
    QList<int> m_keyEntry;
    QList<bool> m_keyOwnScript;
    QStringList m_ids;
    QString m_lastQuery;
    QList<HeardHit> m_lastHits;
    bool m_prepared = false;
    Family m_families[2]; // Latin, own script
};

// The Latin sounds-like key of a text (may be empty). `pron`: the text is a pronunciation, whose
// final silent e goes when more than 3 letters remain.
QString heardFold(const QString& text, bool pron = false);
// Cyrillic and Arabic letters written in Latin; any other text unchanged.
QString romanize(const QString& text);
// The Greek or Hebrew key of a lemma: lower case, no accents, breathings or points, final sigma as
// sigma; every character outside the two alphabets dropped.
QString ownScriptFold(const QString& text);
// The text holds a Greek or Hebrew character.
bool hasOwnScript(const QString& text);
// Levenshtein distance of a and b when at most `limit`, else limit + 1 (found as soon as it must be).
int heardDistance(const QString& a, const QString& b, int limit);

} // namespace qf
