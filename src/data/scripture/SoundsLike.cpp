/*
 * Folds lexicon texts and queries by the same lossy spelling rules, then ranks entries by how near
 * their keys come to the query's key. Rows read by rowsOf() become keys in add(); when match() has
 * to scan and keys were added since the last layout, it first runs prepare(), then scan(). Latin
 * keys and Greek or Hebrew keys form two families, and a query is scanned against one of them.
 * match() rewrites the layout and the remembered query, so calls on one index must not run at the
 * same time.
 */
#include "data/scripture/SoundsLike.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "data/records/Folding.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/HeardWarmup.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

namespace {

// lookup() asks its count callback once per kept hit, so this also bounds the number of those
// calls.
constexpr int kKeepHits = 200;
constexpr int kLookupIds = 8;

// Cyrillic and Arabic/Persian letters to Latin; an empty value drops the letter.
const QHash<char16_t, QString>& roman()
{
    // Holds lower-case Cyrillic only, so text must be lower-cased before the lookup, as
    // heardFold() does; a capital would pass through unchanged and then be dropped as not Latin.
    static const QHash<char16_t, QString> table = [] {
        const std::pair<char16_t, const char*> pairs[] = {
            // Cyrillic
            {u'а', "a"},
            {u'б', "b"},
            {u'в', "v"},
            {u'г', "g"},
            {u'ґ', "g"},
            {u'д', "d"},
            {u'е', "e"},
            {u'ё', "e"},
            {u'є', "ye"},
            {u'ж', "zh"},
            {u'з', "z"},
            {u'и', "i"},
            {u'і', "i"},
            {u'ї', "i"},
            {u'й', "y"},
            {u'к', "k"},
            {u'л', "l"},
            {u'м', "m"},
            {u'н', "n"},
            {u'о', "o"},
            {u'п', "p"},
            {u'р', "r"},
            {u'с', "s"},
            {u'т', "t"},
            {u'у', "u"},
            {u'ў', "u"},
            {u'ф', "f"},
            {u'х', "kh"},
            {u'ц', "ts"},
            {u'ч', "ch"},
            {u'ш', "sh"},
            {u'щ', "sh"},
            {u'ъ', ""},
            {u'ы', "y"},
            {u'ь', ""},
            {u'э', "e"},
            {u'ю', "yu"},
            {u'я', "ya"},
            {u'ђ', "dj"},
            {u'ј', "j"},
            {u'љ', "l"},
            {u'њ', "n"},
            {u'ћ', "ch"},
            {u'џ', "j"},
            // Arabic and Persian
            {u'\u0627', "a"},
            {u'\u0623', "a"},
            {u'\u0625', "i"},
            {u'\u0622', "a"},
            {u'\u0671', "a"},
            {u'\u0628', "b"},
            {u'\u062A', "t"},
            {u'\u062B', "th"},
            {u'\u062C', "j"},
            {u'\u062D', "h"},
            {u'\u062E', "kh"},
            {u'\u062F', "d"},
            {u'\u0630', "dh"},
            {u'\u0631', "r"},
            {u'\u0632', "z"},
            {u'\u0633', "s"},
            {u'\u0634', "sh"},
            {u'\u0635', "s"},
            {u'\u0636', "d"},
            {u'\u0637', "t"},
            {u'\u0638', "z"},
            {u'\u0639', ""},
            {u'\u063A', "gh"},
            {u'\u0641', "f"},
            {u'\u0642', "q"},
            {u'\u0643', "k"},
            {u'\u0644', "l"},
            {u'\u0645', "m"},
            {u'\u0646', "n"},
            {u'\u0647', "h"},
            {u'\u0648', "w"},
            {u'\u064A', "y"},
            {u'\u0649', "a"},
            {u'\u0629', "h"},
            {u'\u0621', ""},
            {u'\u0624', "w"},
            {u'\u0626', "y"},
            {u'\u067E', "p"},
            {u'\u0686', "ch"},
            {u'\u0698', "zh"},
            {u'\u06A9', "k"},
            {u'\u06AF', "g"},
            {u'\u06CC', "y"},
        };
        QHash<char16_t, QString> built;
        for (const auto& [letter, latin] : pairs)
            built.insert(letter, QString::fromLatin1(latin));
        return built;
    }();
    return table;
}

bool inRange(char16_t c, char16_t low, char16_t high)
{
    return c >= low && c <= high;
}

// Lower-case letters with marks whose canonical decomposition starts with a plain letter, to that
// letter; built from Unicode's decompositions.
QHash<char16_t, char16_t> decomposedTo(const std::initializer_list<std::pair<char16_t, char16_t>>& ranges,
                                       const std::function<bool(char16_t)>& plain, bool marksOnly)
{
    QHash<char16_t, char16_t> table;
    for (const auto& [low, high] : ranges) {
        for (char32_t code = low; code <= high; ++code) {
            const QChar c(static_cast<char16_t>(code));
            if (c.category() != QChar::Letter_Lowercase)
                continue;
            // Form D decomposes fully, so a letter with two marks still starts with its base:
            // U+1EA5 gives a, circumflex, acute and is stored as a. A letter without a
            // decomposition, such as ø, comes back as itself and gets no entry.
            const QString parts = QString(c).normalized(QString::NormalizationForm_D);
            if (parts.isEmpty() || parts[0] == c || !plain(parts[0].unicode()))
                continue;
            if (marksOnly) {
                if (parts.size() < 2 ||
                    !std::all_of(parts.begin() + 1, parts.end(), [](QChar mark) { return mark.isMark(); }))
                    continue;
            }
            table.insert(c.unicode(), parts[0].unicode());
        }
    }
    return table;
}

const QHash<char16_t, char16_t>& latin()
{
    static const QHash<char16_t, char16_t> table = decomposedTo(
        {{0x00C0, 0x024F}, {0x1E00, 0x1EFF}}, [](char16_t c) { return inRange(c, u'a', u'z'); }, true);
    return table;
}

// Accented, breathing-marked and otherwise marked small Greek letters to their base letter. The
// letters with oxia fold like their tonos twins, so a typed oxia loses no letter.
const QHash<char16_t, char16_t>& greek()
{
    static const QHash<char16_t, char16_t> table = [] {
        // The marks-only test is off here because some Greek code points decompose to a bare
        // letter with no mark after it: U+1FBE becomes plain iota, U+03B9.
        QHash<char16_t, char16_t> built = decomposedTo(
            {{0x0370, 0x03FF}, {0x1F00, 0x1FFF}}, [](char16_t c) { return inRange(c, 0x03B1, 0x03C9); }, false);
        // The category test in decomposedTo() passes lower-case letters alone, and these two hook
        // symbols are upper-case, so they are entered by hand.
        built.insert(0x03D3, 0x03D2);
        built.insert(0x03D4, 0x03D2);
        // Final sigma has no decomposition. Without this entry a word typed with σ at its end
        // would differ from a lemma written with ς.
        built.insert(0x03C2, 0x03C3);
        return built;
    }();
    return table;
}

const QRegularExpression& notLatin()
{
    static const QRegularExpression pattern(QStringLiteral("[^a-z]"));
    return pattern;
}
const QRegularExpression& silentE()
{
    // Expects a key already reduced to a-z. The e goes only after a letter other than a, e, i, o
    // or u, so "agape" would become "agap" while "galilee" stays whole.
    static const QRegularExpression pattern(QStringLiteral("(?<=[^aeiou])e$"));
    return pattern;
}
const QRegularExpression& cSoft()
{
    static const QRegularExpression pattern(QStringLiteral("c(?=[eiy])"));
    return pattern;
}
const QRegularExpression& wAfterVowel()
{
    static const QRegularExpression pattern(QStringLiteral("(?<=[aeiou])w"));
    return pattern;
}
const QRegularExpression& hAfterVowel()
{
    // An h between vowels is kept, because it is followed by one; an h before a consonant or at
    // the end of the key is dropped.
    static const QRegularExpression pattern(QStringLiteral("(?<=[aeiou])h(?![aeiou])"));
    return pattern;
}
const QRegularExpression& doubled()
{
    static const QRegularExpression pattern(QStringLiteral("(.)\\1+"));
    return pattern;
}

QString latinLetters(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    const QHash<char16_t, char16_t>& table = latin();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The raised e, U+1D49, lies outside the ranges of latin(), and heardFold() would drop it
        // as a foreign character if it were not turned into a plain e here.
        if (c.unicode() == 0x1D49) {
            out += QLatin1Char('e');
            continue;
        }
        const auto found = table.constFind(c.unicode());
        out += found == table.constEnd() ? c : QChar(*found);
    }
    return out;
}

// Edits tolerated for a folded query of this length: none up to 3 letters, one for 4 to 6, two
// from 7 on. Zero makes scan() skip the distance pass, leaving short queries with equal and prefix
// keys.
int allowedDistance(qsizetype length)
{
    if (length <= 3)
        return 0;
    return length <= 6 ? 1 : 2;
}

} // namespace

QString HeardHit::toString() const
{
    return id + QLatin1Char('/') + QString::number(score);
}

QString romanize(const QString& text)
{
    // Only characters in these two blocks trigger the table. Within such a text, anything the
    // table lacks, such as a space or a digit, is copied as it is.
    const bool foreign = std::any_of(text.begin(), text.end(), [](QChar c) {
        return inRange(c.unicode(), 0x0400, 0x04FF) || inRange(c.unicode(), 0x0600, 0x06FF);
    });
    if (!foreign)
        return text;
    const QHash<char16_t, QString>& table = roman();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const auto found = table.constFind(c.unicode());
        if (found == table.constEnd())
            out += c;
        else
            out += *found;
    }
    return out;
}

// Reduces a text to a rough key through replacements whose order matters, since later rules work
// on the letters that earlier ones leave. "Jesus" becomes "iesus", then "iisus", then "isus";
// "Иисус" is romanized to "iisus" and also ends as "isus", so the two spellings meet.
QString heardFold(const QString& text, bool pron)
{
    QString key = latinLetters(romanize(text.toLower()));
    // Spaces, hyphens and digits go too, so several words fuse into one key, and a text without
    // usable letters gives an empty key.
    key.remove(notLatin());
    if (key.isEmpty())
        return key;
    // The length is tested before the cut, so at least 3 letters are left: "pale" becomes "pal",
    // but "ate" stays.
    if (pron && key.size() > 3)
        key.replace(silentE(), QString());
    // Applied from first to last. "sch" has to come before "ch", which would otherwise turn it
    // into "sh" after the "sh" rule had already run. The whole list has to come before c turns
    // into k, or "ch" would no longer be found.
    static const std::pair<const char*, const char*> digraphs[] = {
        {"ph", "f"}, {"rh", "r"}, {"th", "t"}, {"sch", "s"}, {"sh", "s"},
        {"kh", "h"}, {"ch", "h"}, {"x", "h"},  {"tz", "z"},  {"ts", "z"},
    };
    for (const auto& [from, to] : digraphs)
        key.replace(QLatin1String(from), QLatin1String(to));
    // Soft c must be taken out first, because the next line turns every remaining c into k.
    key.replace(cSoft(), QStringLiteral("s"));
    key.replace(QLatin1Char('c'), QLatin1Char('k'));
    key.replace(QLatin1Char('q'), QLatin1Char('k'));
    key.replace(QLatin1Char('j'), QLatin1Char('i'));
    // From here on a former y or j counts as a vowel for the w and h rules: "yhwh" becomes "ihwh",
    // then "ihvh", and loses the h after the i to give "ivh".
    key.replace(QLatin1Char('y'), QLatin1Char('i'));
    // Must run before w turns into v, so that a w after a vowel vanishes and any other w survives
    // as v: "dawid" gives "daid", while "wadi" gives "vadi".
    key.replace(wAfterVowel(), QString());
    key.replace(QLatin1Char('w'), QLatin1Char('v'));
    key.replace(hAfterVowel(), QString());
    key.replace(doubled(), QStringLiteral("\\1"));
    key.replace(QLatin1Char('e'), QLatin1Char('i'));
    key.replace(QLatin1Char('o'), QLatin1Char('u'));
    // Merging e into i and o into u can create new pairs: "Jehovah" has become "iihuva" by now and
    // ends as "ihuva".
    key.replace(doubled(), QStringLiteral("\\1"));
    return key;
}

QString ownScriptFold(const QString& text)
{
    const QString folded = scriptFold(text.toLower());
    const QHash<char16_t, char16_t>& table = greek();
    QString out;
    out.reserve(folded.size());
    for (QChar c : folded) {
        const char16_t code = c.unicode();
        // The table is asked before the range test because final sigma lies inside the plain Greek
        // range and would otherwise pass unfolded. Whatever neither test accepts is dropped,
        // spaces included.
        const auto found = table.constFind(code);
        if (found != table.constEnd())
            out += QChar(*found);
        else if (inRange(code, 0x03B1, 0x03C9) || inRange(code, 0x05D0, 0x05EA))
            out += c;
    }
    return out;
}

// One such character is enough, so match() treats a mixed query wholly as Greek or Hebrew and its
// Latin letters are lost in ownScriptFold(). The ranges also cover accents and points, not just
// letters.
bool hasOwnScript(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return inRange(code, 0x0370, 0x03FF) || inRange(code, 0x1F00, 0x1FFF) || inRange(code, 0x0590, 0x05FF);
    });
}

int heardDistance(const QString& a, const QString& b, int limit)
{
    // Row by row, only the cells within `limit` of the diagonal: the others are above the limit
    // anyway, so the answer is the same up to limit + 1. Short keys need no allocation.
    const int n = int(a.size());
    const int m = int(b.size());
    const int over = limit + 1;
    // Each edit changes the length by at most one, so a larger difference in length already
    // exceeds the limit.
    if (std::abs(n - m) > limit)
        return over;
    constexpr int kShort = 64;
    // A row needs cells 0 to m plus one border cell at m + 1, hence the 2 extra places; the long
    // buffer holds two rows of the same size.
    int rowsShort[2][kShort + 2];
    std::vector<int> rowsLong;
    int* previous = rowsShort[0];
    int* current = rowsShort[1];
    if (m > kShort) {
        rowsLong.resize(2 * size_t(m + 2));
        previous = rowsLong.data();
        current = rowsLong.data() + m + 2;
    }
    const QChar* left = a.constData();
    const QChar* right = b.constData();
    for (int j = 0; j <= m; ++j)
        previous[j] = std::min(j, over);
    previous[m + 1] = over;
    for (int i = 1; i <= n; ++i) {
        const int low = std::max(1, i - limit);
        const int high = std::min(m, i + limit);
        // The cell left of the band is a true value only in column 0, where it is i deletions;
        // elsewhere it is set above the limit so that no path enters from outside the band.
        current[low - 1] = low == 1 ? std::min(i, over) : over;
        int smallest = current[low - 1];
        for (int j = low; j <= high; ++j) {
            const int cost = left[i - 1] == right[j - 1] ? 0 : 1;
            const int value = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost, over});
            current[j] = value;
            smallest = std::min(smallest, value);
        }
        // The next row's band reaches one cell further right and reads this one as its upper
        // neighbour. Without the border it would pick up a leftover from an earlier row.
        current[high + 1] = over;
        // The smallest value of a row never falls in later rows, so the answer is settled. For
        // "david" and "dabud" with limit 1, the fourth row has nothing below 2 and the result is
        // 2.
        if (smallest > limit)
            return over;
        std::swap(previous, current);
    }
    return std::min(previous[m], over);
}

HeardIndex::HeardIndex(const QList<HeardRow>& rows)
{
    add(rows, rows.size());
}

// The reference points into the index held by the CoreDb, so it must not outlive that index.
HeardIndex& HeardIndex::of(CoreDb& core)
{
    if (HeardIndex* index = core.heardIndex())
        return *index;
    core.setHeardIndex(std::make_unique<HeardIndex>(rowsOf(core)));
    return *core.heardIndex();
}

HeardWarmup* HeardIndex::warm(CoreDb& core, QObject* parent)
{
    return new HeardWarmup(core, parent);
}

QList<HeardRow> HeardIndex::rowsOf(CoreDb& core, const std::optional<QString>& after, int limit)
{
    bool folded = false;
    {
        // table_info yields one row per column with the name in field 1. The check is needed
        // because a SELECT naming a column the table lacks cannot be prepared.
        SqlStatement columns = core.db().prepare(QStringLiteral("PRAGMA table_info(strongs)"));
        while (columns.next()) {
            if (columns.textOr(1) == QLatin1String("translit_f"))
                folded = true;
        }
    }
    // The empty literal stands in for a missing column, so that pron remains field 4 either way.
    QString sql = QStringLiteral("SELECT id, lemma, translit, ") +
                  (folded ? QStringLiteral("translit_f") : QStringLiteral("''")) +
                  QStringLiteral(" AS tf, pron FROM strongs ");
    if (after)
        sql += QStringLiteral("WHERE id > ? ");
    // Ordering by id lets a caller continue with the last id it received as `after`. SQLite takes
    // a negative LIMIT as no limit, so the default reads all rows through the same statement.
    sql += QStringLiteral("ORDER BY id LIMIT ?");
    SqlStatement rows = core.db().prepare(sql);
    int index = 1;
    if (after)
        rows.bind(index++, *after);
    rows.bind(index, limit);

    QList<HeardRow> result;
    while (rows.next()) {
        const QString tf = rows.textOr(3);
        // The fallback works row by row: an entry with an empty folded transliteration uses its
        // plain one even when the column exists.
        result.append(HeardRow{rows.text(0), rows.textOr(1), tf.isEmpty() ? rows.textOr(2) : tf, rows.textOr(4)});
    }
    return result;
}

// An entry is known by its position in m_ids, and the three key lists run in parallel, so they
// must grow together. Ids are not compared: a row added twice becomes two entries. A count beyond
// the list is cut to its size.
void HeardIndex::add(const QList<HeardRow>& rows, qsizetype count)
{
    count = std::min(count, rows.size());
    for (qsizetype i = 0; i < count; ++i) {
        const HeardRow& row = rows[i];
        const int entry = int(m_ids.size());
        m_ids.append(row.id);
        const std::pair<QString, bool> made[] = {
            {heardFold(row.translit), false},
            {heardFold(row.pron, true), false},
            {ownScriptFold(row.lemma), true},
        };
        QSet<QString> seen;
        for (const auto& [key, ownScript] : made) {
            // Transliteration and pronunciation may fold to the same key, which is then stored
            // once per entry. Keys of one character are left out, as match() does not scan for
            // queries that short. A row without any key still keeps its place in m_ids.
            if (key.size() < 2 || seen.contains(key))
                continue;
            seen.insert(key);
            m_keys.append(key);
            m_keyEntry.append(entry);
            m_keyOwnScript.append(ownScript);
        }
    }
    m_prepared = false;
}

// Lays out both families anew from the key lists, so rows added later are merged in full. Within
// one length, character block i in `chars` belongs to key i in `keysOf`; scan() depends on the two
// staying in step.
void HeardIndex::prepare()
{
    for (Family& family : m_families)
        family = Family();
    for (qsizetype k = 0; k < m_keys.size(); ++k) {
        Family& family = m_families[m_keyOwnScript[k] ? 1 : 0];
        family.sorted.push_back(int(k));
        const QString& key = m_keys[k];
        const size_t length = size_t(key.size());
        if (family.chars.size() <= length) {
            family.chars.resize(length + 1);
            family.keysOf.resize(length + 1);
        }
        const char16_t* begin = reinterpret_cast<const char16_t*>(key.constData());
        family.chars[length].insert(family.chars[length].end(), begin, begin + length);
        family.keysOf[length].push_back(int(k));
    }
    for (Family& family : m_families) {
        std::sort(family.sorted.begin(), family.sorted.end(), [this](int a, int b) { return m_keys[a] < m_keys[b]; });
    }
    m_prepared = true;
}

// `best` has a slot for each entry, -1 meaning not scored yet, and `touched` lists each scored
// entry once. An entry reached through several keys or by both passes keeps its lowest score.
void HeardIndex::scan(const Family& family, const QString& q, std::vector<int>& best, std::vector<int>& touched) const
{
    auto score = [&](int key, int value) {
        const int entry = m_keyEntry[key];
        if (best[size_t(entry)] < 0)
            touched.push_back(entry);
        if (best[size_t(entry)] < 0 || value < best[size_t(entry)])
            best[size_t(entry)] = value;
    };
    const qsizetype length = q.size();

    // Equal keys score 0 and, from 3 characters on, keys that begin with the query 1: one range
    // of the sorted keys.
    auto from = std::lower_bound(family.sorted.begin(), family.sorted.end(), q,
                                 [this](int key, const QString& query) { return m_keys[key] < query; });
    for (auto it = from; it != family.sorted.end() && m_keys[*it].startsWith(q); ++it) {
        if (m_keys[*it].size() == length)
            score(*it, 0);
        else if (length >= 3)
            score(*it, 1);
    }

    // Keys whose length is within the allowed distance score 1 + their distance.
    const int allowed = allowedDistance(length);
    if (allowed == 0)
        return;
    // No stored key is shorter than 2, and no buffer exists beyond the longest key. The query
    // "isus" allows one edit, so keys of 3 to 5 characters are compared; in an empty family the
    // upper bound is -1 and the loop does not run.
    const qsizetype lowest = std::max<qsizetype>(2, length - allowed);
    const qsizetype highest = std::min<qsizetype>(qsizetype(family.chars.size()) - 1, length + allowed);
    for (qsizetype size = lowest; size <= highest; ++size) {
        const std::vector<char16_t>& chars = family.chars[size_t(size)];
        const std::vector<int>& keys = family.keysOf[size_t(size)];
        for (size_t i = 0; i < keys.size(); ++i) {
            // Wraps the characters in the buffer without copying them, so the family must not
            // change while `key` is in use.
            const QString key =
                QString::fromRawData(reinterpret_cast<const QChar*>(chars.data() + i * size_t(size)), size);
            const int distance = heardDistance(q, key, allowed);
            // Distance 0 is an equal key, which the sorted pass has already scored. A prefix key
            // may come up again here, as "isusa" does for "isus" with a score of 2, but its
            // earlier 1 stands.
            if (distance <= allowed && distance > 0)
                score(keys[i], distance + 1);
        }
    }
}

QList<HeardHit> HeardIndex::match(const QString& query)
{
    if (query == m_lastQuery)
        return m_lastHits;
    const bool own = hasOwnScript(query);
    const QString q = own ? ownScriptFold(query) : heardFold(query);
    QList<HeardHit> hits;
    if (q.size() >= 2) {
        if (!m_prepared)
            prepare();
        // Sized by entries, not keys, since scores are kept per entry.
        std::vector<int> best(size_t(m_ids.size()), -1);
        std::vector<int> touched;
        scan(m_families[own ? 1 : 0], q, best, touched);
        // The entry number breaks ties, which makes the order independent of the order in which
        // scan() reached the entries.
        std::sort(touched.begin(), touched.end(), [&best](int a, int b) {
            return best[size_t(a)] != best[size_t(b)] ? best[size_t(a)] < best[size_t(b)] : a < b;
        });
        hits.reserve(qsizetype(touched.size()));
        for (int entry : touched)
            hits.append(HeardHit{m_ids[entry], best[size_t(entry)]});
    }
    m_lastQuery = query;
    m_lastHits = hits;
    return hits;
}

QStringList HeardIndex::lookup(const QString& query, const std::function<int(const QString&)>& count, int highestScore)
{
    struct Kept
    {
        HeardHit hit;
        int count = 0;
    };
    QList<Kept> kept;
    // Hits arrive best first, so the cut at the limit drops the weakest ones. The counts are asked
    // only after this selection.
    for (const HeardHit& hit : match(query)) {
        if (kept.size() >= kKeepHits)
            break;
        if (hit.score <= highestScore)
            kept.append(Kept{hit, 0});
    }
    for (Kept& one : kept)
        one.count = count(one.hit.id);
    // The count decides only within one score: hits with score and count 0/2, 1/5, 1/9 end as 0/2,
    // 1/9, 1/5. A stable sort leaves full ties in the order match() gave them.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.hit.score != b.hit.score)
            return a.hit.score < b.hit.score;
        return a.count > b.count;
    });
    QStringList ids;
    for (qsizetype i = 0; i < kept.size() && i < kLookupIds; ++i)
        ids.append(kept[i].hit.id);
    return ids;
}

} // namespace qf
