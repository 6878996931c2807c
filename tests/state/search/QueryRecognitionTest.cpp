/*
 * Checks the recognisers that decide what a typed query is before it is searched as words: a Bible
 * reference, a Strong's number, a bare number or a quoted phrase. The reference test needs an
 * opened edition, because names are matched against that edition's books and chapters, while the
 * other recognisers take the text alone. An empty optional stands for text that is not of the form
 * asked for.
 */
#include "state/search/QueryRecognition.h"

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

TEST(QueryRecognition, RecognisesReferencesInTheEditionsBookNames)
{
    test::TempDir dir;
    // A chapter of Proverbs besides the fixture's books: Proverbs and Philemon are equally long and
    // both hold "p" then "e".
    LangDb english(u"en"_s, SqlDatabase::openReadOnly(test::buildEdition(
                                dir.path(), u"en"_s,
                                test::fixtureText(u"lang_en.sql"_s) +
                                    u"INSERT INTO unit VALUES (20, 1, 1, 9001, 'v', NULL, 'The proverbs', "
                                    u"NULL, NULL, NULL, NULL);"_s)));
    // A verse of 0 in the expected Ref means that the text names a chapter alone: "John 3" gives
    // {43, 3, 0}, while "jn 3:16" gives {43, 3, 16}.
    struct Case
    {
        const char* name;
        QString text;
        // Also empty when the text has the right form but the edition lacks the chapter, as with
        // "John 99".
        std::optional<Ref> expected;
    } cases[] = {
        {"book and chapter, no verse", u"John 3"_s, Ref{43, 3, 0}},
        {"alias with colon", u"jn 3:16"_s, Ref{43, 3, 16}},
        {"letters in order, dot", u"jhn 3.16"_s, Ref{43, 3, 16}},
        {"name with a number", u"1 john 4"_s, std::nullopt}, // 1 John has no chapter 4 in the fixture
        {"chapter the edition lacks", u"John 99"_s, std::nullopt},
        {"lower case and spaces", u"  genesis 1 2 "_s, Ref{1, 1, 2}},
        {"abbreviation with a final dot", u"Gen. 1:1"_s, Ref{1, 1, 1}},
        {"two equally long near names: the lower book", u"pe 1"_s, Ref{20, 1, 0}},
        {"a Strong's number is no reference", u"G26"_s, std::nullopt},
        {"words only", u"love"_s, std::nullopt},
        {"chapter too large", u"John 99999999999999"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseReference(english, c.text), c.expected);
    }
}

TEST(QueryRecognition, StrongsNumbersBareNumbersAndQuotedPhrases)
{
    // The letter is raised to upper case and leading zeros are dropped, so "h0430" becomes "H430",
    // but "H0" keeps its only zero.
    EXPECT_EQ(strongsIdOf(u"h0430"_s), std::optional<QString>(u"H430"_s));
    EXPECT_EQ(strongsIdOf(u"G26"_s), std::optional<QString>(u"G26"_s));
    EXPECT_EQ(strongsIdOf(u"H0"_s), std::optional<QString>(u"H0"_s));
    EXPECT_EQ(strongsIdOf(u"G123456"_s), std::nullopt);
    EXPECT_EQ(strongsIdOf(u"G 26"_s), std::nullopt);
    // The value counts and not the spelling, so "0430" gives 430; a single letter among the digits
    // refuses the whole text.
    EXPECT_EQ(bareNumberOf(u"0430"_s), std::optional<int>(430));
    EXPECT_EQ(bareNumberOf(u"43a"_s), std::nullopt);

    struct Case
    {
        const char* name;
        QString text;
        // The text between the outer marks with the spaces at its ends cut; if nothing is left
        // after the cut, there is no phrase.
        std::optional<QString> inside;
    } cases[] = {
        {"straight quotes", u"\"in the beginning\""_s, u"in the beginning"_s},
        {"guillemets", u"« in the beginning »"_s, u"in the beginning"_s},
        {"German quotes", u"„im Anfang“"_s, u"im Anfang"_s},
        {"curly quotes", u"“in the beginning”"_s, u"in the beginning"_s},
        {"two quotes only", u"\"\""_s, std::nullopt},
        {"a quote inside", u"\"in \"the\" beginning\""_s, std::nullopt},
        {"unquoted", u"in the beginning"_s, std::nullopt},
        {"only spaces inside", u"\"  \""_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quotedPhrase(c.text), c.inside);
    }
}

} // namespace
} // namespace qf
