/*
 * Checks how typed text and an edition's rows lead to a book and to the name shown for it. bookKey
 * normalises names to keys, aliasBook resolves a whole key to one book or nullopt, and
 * booksMatching lists the books that fit a partial one. Built-in aliases fill in what an edition
 * lacks, so most tests first build a small edition in a temporary directory and open it read-only.
 */
#include "data/scripture/BookNames.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// Placed before a test's INSERT statements, so that book_name exists when they run.
const char* const kSchema = R"(
CREATE TABLE meta (key TEXT, value TEXT);
CREATE TABLE string (key TEXT, value TEXT);
CREATE TABLE book_name (book INTEGER, name TEXT, name_edition TEXT, abbr TEXT, steps TEXT);
)";

// gtest makes a new fixture object for each test, so each one works in its own directory and
// editions cannot mix.
class BookNamesTest : public ::testing::Test
{
protected:
    std::unique_ptr<LangDb> open(const QString& path, const QString& lang)
    {
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }
    // The rows must be complete SQL statements, as they are appended to the schema unchanged.
    std::unique_ptr<LangDb> edition(const QString& lang, const QString& rows)
    {
        return open(test::buildEdition(dir.path(), lang, QLatin1String(kSchema) + rows), lang);
    }

    // Outlives the editions, which are local to the test bodies, so each LangDb is gone before its
    // directory object.
    test::TempDir dir;
};

} // namespace

// An ordinal before the name becomes a digit, whether written "I", "i.", "First", "1st" or "Ⅰ";
// then case, accents, spaces and marks are folded away. "Isaiah" keeps its first letter, since
// nothing separates it from the rest. Text made only of marks gives an empty key.
TEST(BookKey, NormalisesOrdinalsNumeralsAndMarks)
{
    const struct
    {
        const char* text;
        const char* key;
    } cases[] = {
        {"1 Sam.", "1sam"},    {"1Sam", "1sam"},           {"I Sam", "1sam"},
        {"i. sam", "1sam"},    {"First Sam", "1sam"},      {"1st  Samuel", "1samuel"},
        {"III John", "3john"}, {"Second Kings", "2kings"}, {"Ⅰサム", "1サム"},
        {"ⅱ Kings", "2kings"}, {"Isaiah", "isaiah"},       {"Ésaïe", "esaie"},
        {"ש״א", "שא"},         {"Filip'ян", "filipян"},    {"  ", ""},
        {".-,", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bookKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key));
    }
}

TEST_F(BookNamesTest, EnglishAliasesAndPrefixes)
{
    auto en = open(test::buildEnglishEdition(dir.path()), QStringLiteral("en"));
    for (const char* typed : {"Jn", "jn.", "JHN", "John", "the gospel according to john"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(aliasBook(*en, QString::fromUtf8(typed)), 43);
    }
    // "Ju" fits books 7 and 65, so no single book is chosen here, while booksMatching below lists
    // both.
    EXPECT_EQ(aliasBook(*en, QStringLiteral("Ju")), std::nullopt);
    EXPECT_EQ(aliasBook(*en, QStringLiteral("I Sam.")), 9);
    EXPECT_EQ(aliasBook(*en, QStringLiteral("Psalter")), 19); // alternate name
    EXPECT_EQ(aliasBook(*en, QStringLiteral("...")), std::nullopt);

    EXPECT_EQ(booksMatching(*en, QStringLiteral("ju")), (QList<int>{7, 65}));
    // A lone digit finds the eight books whose names begin with that ordinal.
    EXPECT_EQ(booksMatching(*en, QStringLiteral("1")), (QList<int>{9, 11, 13, 46, 52, 54, 60, 62}));
    // The ordinal may be left out: "sa" is compared with the name after the digit as well.
    EXPECT_EQ(booksMatching(*en, QStringLiteral("sa")), (QList<int>{9, 10}));
    // A key that fits no book gives an empty list; text without a key, as on the next line, gives
    // nullopt.
    EXPECT_EQ(booksMatching(*en, QStringLiteral("zzz")), QList<int>{});
    EXPECT_EQ(booksMatching(*en, QStringLiteral(" - ")), std::nullopt);
}

TEST_F(BookNamesTest, KeysClaimedByTwoBooksAreBlocked)
{
    // Book 2's alternate name is book 1's name; book 43's abbreviation is Jude's alias.
    auto en = edition(QStringLiteral("en"),
                      QStringLiteral("INSERT INTO book_name VALUES (1, 'Genesis', 'Genesis', NULL, NULL),"
                                     "(2, 'Exodus', 'Exodus', NULL, 'Genesis'), (43, 'John', 'John', 'Jude', NULL),"
                                     "(65, 'Jude', 'Jude', NULL, NULL);"));
    EXPECT_EQ(aliasBook(*en, QStringLiteral("Genesis")), std::nullopt); // built-in row cannot bring it back
    // Only the shared key is blocked; the other built-in aliases of book 1 still work.
    EXPECT_EQ(aliasBook(*en, QStringLiteral("Gen")), 1);
    EXPECT_EQ(aliasBook(*en, QStringLiteral("Jude")), 65);           // the abbreviation only fills
    EXPECT_EQ(aliasBook(*en, QStringLiteral("Mark")), std::nullopt); // not carried
    // The set holds normalised keys, hence the lower case.
    EXPECT_TRUE(en->aliasTable().blocked.contains(QStringLiteral("genesis")));
}

// English aliases also work in a German edition, but not where they clash with its own names. "Es"
// begins both Esra and Ester, so it stays unresolved and booksMatching offers both, while "Est"
// fits only Ester.
TEST_F(BookNamesTest, EnglishFallbackNeverHidesANameOfTheEdition)
{
    auto de = edition(QStringLiteral("de"),
                      QStringLiteral("INSERT INTO book_name VALUES (1, '1. Mose', '1. Mose', NULL, NULL),"
                                     "(15, 'Esra', 'Esra', NULL, NULL), (17, 'Ester', 'Ester', NULL, NULL);"));
    EXPECT_EQ(aliasBook(*de, QStringLiteral("Gen")), 1);
    EXPECT_EQ(aliasBook(*de, QStringLiteral("1Mo")), std::nullopt); // German row 1 has only the name
    EXPECT_EQ(aliasBook(*de, QStringLiteral("Es")), std::nullopt);  // would hide "Esra"
    EXPECT_EQ(aliasBook(*de, QStringLiteral("Est")), 17);
    EXPECT_EQ(aliasBook(*de, QStringLiteral("Esther")), 17);
    EXPECT_EQ(booksMatching(*de, QStringLiteral("es")), (QList<int>{15, 17}));
}

TEST_F(BookNamesTest, CommonNamesOfPolishAndHebrewEditions)
{
    auto en = open(test::buildEnglishEdition(dir.path()), QStringLiteral("en"));
    EXPECT_EQ(commonBookName(*en, 43), std::nullopt);
    // Without a common name the printed title stands alone; where there is one, it follows in
    // parentheses, as for the Hebrew book 1 below.
    EXPECT_EQ(bookNameBoth(*en, 43), QStringLiteral("The Gospel According to John"));

    auto he = open(test::buildHebrewEdition(dir.path()), QStringLiteral("he"));
    EXPECT_EQ(commonBookName(*he, 1), QStringLiteral("בראשית"));         // built-in name
    EXPECT_EQ(commonBookName(*he, 43), QStringLiteral("הבשורה ליוחנן")); // the file's own, trimmed
    EXPECT_EQ(commonBookName(*he, 2), std::nullopt);                     // printed name not longer
    EXPECT_EQ(bookNameBoth(*he, 1), QStringLiteral("ספר בראשית הנקרא ספר הבריאה (בראשית)"));

    auto pl = edition(QStringLiteral("pl"),
                      QStringLiteral("INSERT INTO book_name VALUES (40, 'Ew. Mat.', 'Ewangelia Mateusza', NULL, NULL),"
                                     "(41, 'Marek', 'Ewangelia Marka', NULL, NULL), (8, 'Rut', 'Rut', NULL, NULL),"
                                     "(9, ' I Samuela ', '   ', NULL, NULL);"));
    EXPECT_EQ(commonBookName(*pl, 40), std::nullopt); // a mere contraction
    // Marek is shorter than the printed name and not a word-by-word contraction of it, so it
    // counts as a common name.
    EXPECT_EQ(commonBookName(*pl, 41), QStringLiteral("Marek"));
    EXPECT_EQ(commonBookName(*pl, 8), std::nullopt);
    EXPECT_EQ(commonBookName(*pl, 9), std::nullopt); // blank printed name: the name itself
    // Empty although Marek was found above, so that name does not come from this list.
    EXPECT_TRUE(pl->commonNames().isEmpty());
    // "1 Sm" has the same key as the built-in Polish alias "I Sm", which the edition's own row
    // does not contain.
    EXPECT_EQ(aliasBook(*pl, QStringLiteral("1 Sm")), 9);
}

TEST(BookNames, ContractionsAndImportableNames)
{
    // Each short word must begin the word at the same position: "Ew" fits "Ewangelia" and "Mat"
    // fits "Mateusza", but "Mar" does not. Case, full stops and repeated spaces are ignored.
    EXPECT_TRUE(isContraction(QStringLiteral("Ew. Mat."), QStringLiteral("Ewangelia Mateusza")));
    EXPECT_TRUE(isContraction(QStringLiteral("EW MAT"), QStringLiteral("ewangelia  mateusza")));
    EXPECT_FALSE(isContraction(QStringLiteral("Mateusza"), QStringLiteral("Ewangelia Mateusza")));
    EXPECT_FALSE(isContraction(QStringLiteral("Ew. Mar."), QStringLiteral("Ewangelia Mateusza")));

    // Only the last extension counts, in either case, so "backup.qfbackup.zip" is judged as a zip
    // file. A name without an extension is accepted.
    const struct
    {
        const char* name;
        bool accepted;
    } cases[] = {
        {"notes.QFBACKUP", true}, {"README", true},          {"tags.qftags", true},          {"export.json", true},
        {"notes.txt", false},     {"archive.tar.gz", false}, {"backup.qfbackup.zip", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importableName(QString::fromUtf8(c.name)), c.accepted);
    }
}
