/*
 * Maps King James verses to Hebrew ones by searching constant tables in a fixed order. A divided
 * verse is looked up first among the range rows; a verse without such a row is tried against the
 * shifted runs of its book; a verse found in neither keeps its own chapter and number. The title
 * lookup takes the same path by asking where verse 1 lands. The tables are built on first use and
 * only read afterwards, and a new row in one has to fit the rows of the others.
 */
#include "data/records/Versification.h"

#include <iterator>

#include <QHash>

namespace qf {

namespace {

struct RangeRow
{
    const char* code;
    int kc;
    int kv;
    QList<HeRange> targets;
};

// King James verses that lie in two Hebrew verses or in part of one.
const QList<RangeRow>& rangeRows()
{
    // The two Psalm 13 rows share Hebrew 13:6: King James 13:5 takes words 1 to 6 and 13:6 takes
    // words 7 to 11, without gap or overlap. Isaiah 63:19 is shared out the same way. The empty
    // list of Nehemiah 7:68 is an answer of its own and differs from having no row.
    static const QList<RangeRow> rows = {
        {"num", 26, 1, {{25, 19, 0, 0}, {26, 1, 0, 0}}},
        {"1sa", 20, 42, {{20, 42, 0, 0}, {21, 1, 0, 0}}},
        {"1ki", 22, 43, {{22, 43, 0, 0}, {22, 44, 0, 0}}},
        {"1ch", 12, 4, {{12, 4, 0, 0}, {12, 5, 0, 0}}},
        {"neh", 7, 68, {}},
        {"psa", 13, 5, {{13, 6, 1, 6}}},
        {"psa", 13, 6, {{13, 6, 7, 11}}},
        {"isa", 63, 19, {{63, 19, 1, 9}}},
        {"isa", 64, 1, {{63, 19, 10, 16}}},
    };
    return rows;
}

// A run of n verses from King James kc:kv on that lie one to one from Hebrew hc:hv on. A run stays
// inside one chapter on both sides, so a chapter that crosses a Hebrew chapter boundary needs two:
// Exodus 8:1-4 goes to 7:26-29 and 8:5-32 to 8:1-28.
struct ShiftRow
{
    int kc;
    int kv;
    int hc;
    int hv;
    int n;
};

struct BookShifts
{
    const char* code;
    QList<ShiftRow> rows;
};

// Psalms whose title is a Hebrew verse of its own (King James p:1 on is Hebrew p:2 on), with their
// verse counts; then those whose title takes two Hebrew verses.
constexpr int kTitledPsalms[][2] = {
    {3, 8},   {4, 8},   {5, 12},  {6, 10},  {7, 17},  {8, 9},    {9, 20},   {12, 8},   {13, 4},  {18, 50},
    {19, 14}, {20, 9},  {21, 13}, {22, 31}, {30, 12}, {31, 24},  {34, 22},  {36, 12},  {38, 22}, {39, 13},
    {40, 17}, {41, 13}, {42, 11}, {44, 26}, {45, 17}, {46, 11},  {47, 9},   {48, 14},  {49, 20}, {53, 6},
    {55, 23}, {56, 13}, {57, 11}, {58, 11}, {59, 17}, {61, 8},   {62, 12},  {63, 11},  {64, 10}, {65, 13},
    {67, 7},  {68, 35}, {69, 36}, {70, 5},  {75, 10}, {76, 12},  {77, 20},  {80, 19},  {81, 16}, {83, 18},
    {84, 12}, {85, 13}, {88, 18}, {89, 52}, {92, 15}, {102, 28}, {108, 13}, {140, 13}, {142, 7},
};
constexpr int kLongTitledPsalms[][2] = {{51, 19}, {52, 9}, {54, 7}, {60, 12}};
// Catches a dropped or doubled psalm when the lists are edited; it does not check the numbers in
// them.
static_assert(std::size(kTitledPsalms) + std::size(kLongTitledPsalms) == 63);

QList<ShiftRow> psalmRows()
{
    QList<ShiftRow> rows;
    // The second number is how many verses shift, not always the length of the psalm: Psalm 13 has
    // 4 here because its verses 5 and 6 are range rows.
    for (const auto& psalm : kTitledPsalms)
        rows.append({psalm[0], 1, psalm[0], 2, psalm[1]});
    for (const auto& psalm : kLongTitledPsalms)
        rows.append({psalm[0], 1, psalm[0], 3, psalm[1]});
    return rows;
}

const QHash<QString, QList<ShiftRow>>& shiftTable()
{
    static const QHash<QString, QList<ShiftRow>> table = [] {
        const QList<BookShifts> books = {
            {"gen", {{31, 55, 32, 1, 1}, {32, 1, 32, 2, 32}}},
            {"exo", {{8, 1, 7, 26, 4}, {8, 5, 8, 1, 28}, {22, 1, 21, 37, 1}, {22, 2, 22, 1, 30}}},
            {"lev", {{6, 1, 5, 20, 7}, {6, 8, 6, 1, 23}}},
            {"num", {{16, 36, 17, 1, 15}, {17, 1, 17, 16, 13}, {29, 40, 30, 1, 1}, {30, 1, 30, 2, 16}}},
            {"deu",
             {{12, 32, 13, 1, 1},
              {13, 1, 13, 2, 18},
              {22, 30, 23, 1, 1},
              {23, 1, 23, 2, 25},
              {29, 1, 28, 69, 1},
              {29, 2, 29, 1, 28}}},
            {"1sa", {{21, 1, 21, 2, 15}, {23, 29, 24, 1, 1}, {24, 1, 24, 2, 22}}},
            {"2sa", {{18, 33, 19, 1, 1}, {19, 1, 19, 2, 43}}},
            {"1ki", {{4, 21, 5, 1, 14}, {5, 1, 5, 15, 18}, {22, 44, 22, 45, 10}}},
            {"2ki", {{11, 21, 12, 1, 1}, {12, 1, 12, 2, 21}}},
            {"1ch", {{6, 1, 5, 27, 15}, {6, 16, 6, 1, 66}, {12, 5, 12, 6, 36}}},
            {"2ch", {{2, 1, 1, 18, 1}, {2, 2, 2, 1, 17}, {14, 1, 13, 23, 1}, {14, 2, 14, 1, 14}}},
            {"neh", {{4, 1, 3, 33, 6}, {4, 7, 4, 1, 17}, {7, 69, 7, 68, 5}, {9, 38, 10, 1, 1}, {10, 1, 10, 2, 39}}},
            {"job", {{41, 1, 40, 25, 8}, {41, 9, 41, 1, 26}}},
            {"psa", psalmRows()},
            {"ecc", {{5, 1, 4, 17, 1}, {5, 2, 5, 1, 19}}},
            {"sng", {{6, 13, 7, 1, 1}, {7, 1, 7, 2, 13}}},
            {"isa", {{9, 1, 8, 23, 1}, {9, 2, 9, 1, 20}, {64, 2, 64, 1, 11}}},
            {"jer", {{9, 1, 8, 23, 1}, {9, 2, 9, 1, 25}}},
            {"ezk", {{20, 45, 21, 1, 5}, {21, 1, 21, 6, 32}}},
            {"dan", {{4, 1, 3, 31, 3}, {4, 4, 4, 1, 34}, {5, 31, 6, 1, 1}, {6, 1, 6, 2, 28}}},
            {"hos",
             {{1, 10, 2, 1, 2},
              {2, 1, 2, 3, 23},
              {11, 12, 12, 1, 1},
              {12, 1, 12, 2, 14},
              {13, 16, 14, 1, 1},
              {14, 1, 14, 2, 9}}},
            {"jol", {{2, 28, 3, 1, 5}, {3, 1, 4, 1, 21}}},
            {"jon", {{1, 17, 2, 1, 1}, {2, 1, 2, 2, 10}}},
            {"mic", {{5, 1, 4, 14, 1}, {5, 2, 5, 1, 14}}},
            {"nam", {{1, 15, 2, 1, 1}, {2, 1, 2, 2, 13}}},
            {"zec", {{1, 18, 2, 1, 4}, {2, 1, 2, 5, 13}}},
            {"mal", {{4, 1, 3, 19, 6}}},
        };
        QHash<QString, QList<ShiftRow>> built;
        // Inserting replaces an earlier entry with the same code, so all runs of a book must stand
        // in one list.
        for (const BookShifts& book : books)
            built.insert(QString::fromLatin1(book.code), book.rows);
        return built;
    }();
    return table;
}

struct SplitRow
{
    const char* code;
    int kc;
    int kv;
    QList<int> counts;
};

const QList<SplitRow>& splitRows()
{
    // The counts run parallel to the targets of the same verse in rangeRows: of Numbers 26:1, 3
    // words go to 25:19 and 10 to 26:1. Not each verse with two targets has counts; 1 Kings 22:43
    // has none.
    static const QList<SplitRow> rows = {
        {"num", 26, 1, {3, 10}},
        {"1sa", 20, 42, {22, 5}},
    };
    return rows;
}

} // namespace

std::optional<QList<HeRange>> heWordRanges(const QString& code, int kjvChapter, int kjvVerse)
{
    for (const RangeRow& row : rangeRows()) {
        if (code == QLatin1String(row.code) && row.kc == kjvChapter && row.kv == kjvVerse)
            return row.targets;
    }
    return std::nullopt;
}

std::optional<HePlace> heShifted(const QString& code, int kjvChapter, int kjvVerse)
{
    const auto found = shiftTable().constFind(code);
    if (found == shiftTable().constEnd())
        return std::nullopt;
    // The runs of a book must not overlap, since the first one that holds the verse decides.
    for (const ShiftRow& row : *found) {
        // The end of a run is excluded. Genesis 32:5 falls in the run {32, 1, 32, 2, 32}, as 1 <=
        // 5 < 33, and gives verse 2 + 5 - 1 = 6 of chapter 32.
        if (row.kc == kjvChapter && row.kv <= kjvVerse && kjvVerse < row.kv + row.n)
            return HePlace{row.hc, row.hv + kjvVerse - row.kv};
    }
    return std::nullopt;
}

QList<HePlace> heTargetsOfKjv(const QString& code, int kjvChapter, int kjvVerse)
{
    // An empty row has to be returned as it is. If Nehemiah 7:68 fell through, it would keep its
    // own number, which is the Hebrew place of King James 7:69.
    if (const std::optional<QList<HeRange>> ranges = heWordRanges(code, kjvChapter, kjvVerse)) {
        QList<HePlace> targets;
        for (const HeRange& range : *ranges)
            targets.append({range.chapter, range.verse});
        return targets;
    }
    if (const std::optional<HePlace> shifted = heShifted(code, kjvChapter, kjvVerse))
        return {*shifted};
    return {{kjvChapter, kjvVerse}};
}

QList<HePlace> heTargetsOfTitle(const QString& code, int kjvChapter)
{
    const QList<HePlace> first = heTargetsOfKjv(code, kjvChapter, 1);
    if (first.isEmpty())
        return {};
    const auto [chapter, verse] = first.first();
    // Verse 1 was not moved down, so the title shares Hebrew verse 1 with it.
    if (verse <= 1)
        return {{chapter, 1}};
    QList<HePlace> title;
    // Each Hebrew verse before the one where King James verse 1 lands belongs to the title: Psalm
    // 51:1 lands on verse 3, which gives verses 1 and 2.
    for (int v = 1; v < verse; ++v)
        title.append({chapter, v});
    return title;
}

std::optional<QList<int>> heSplitCounts(const QString& code, int kjvChapter, int kjvVerse)
{
    for (const SplitRow& row : splitRows()) {
        if (code == QLatin1String(row.code) && row.kc == kjvChapter && row.kv == kjvVerse)
            return row.counts;
    }
    return std::nullopt;
}

} // namespace qf
