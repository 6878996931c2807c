/*
 * Checks, without a database, how typed text becomes an FTS5 expression. Typed text is split into
 * words and minus words, words are cut to stems, and ftsQuery joins them by match mode or
 * ladderQuery by rung. The expected strings are compared character by character, so brackets and
 * spacing count too.
 */
#include "data/search/QueryForms.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(QueryForms, ExpressionsOfEveryModeAndRung)
{
    struct Case
    {
        const char* query;
        int rung; // 0: use `mode`
        MatchMode mode;
        const char* expected;
    };
    // A stem of three or more characters gets a star and matches as a prefix; a shorter one must
    // match whole, so "so" has no star but "so)" does. Minus words are neither starred nor
    // stemmed, and each one wraps the expression in another NOT. Phrase mode keeps the words as
    // typed in one string. A quote left inside a string is doubled, which is how FTS5 escapes it.
    // A lone hyphen is dropped, and --x excludes the word -x.
    const Case cases[] = {
        {"God so loved -world", 0, MatchMode::All, R"((("god"* AND "so" AND "lov"*) NOT "world"))"},
        {"God so loved -world", 0, MatchMode::Any, R"((("god"* OR "so" OR "lov"*) NOT "world"))"},
        {"God so loved -world", 0, MatchMode::Phrase, R"((("God so loved") NOT "world"))"},
        {"God so loved -world", 0, MatchMode::Pattern, ""},
        {"God so loved", 1, MatchMode::All, R"(("god"* + "so" + "lov"*))"},
        {"God so loved", 2, MatchMode::All, R"((NEAR("god"* "so" "lov"*, 5)))"},
        {"God so loved", 3, MatchMode::All, R"(("god"* AND "so" AND "lov"*))"},
        {"God so loved", 4, MatchMode::All, R"(("god"* OR "so" OR "lov"*))"},
        {"God so loved -world -sin", 2, MatchMode::All, R"((((NEAR("god"* "so" "lov"*, 5)) NOT "world") NOT "sin"))"},
        {"God", 1, MatchMode::All, R"(("god"*))"},
        {"God", 2, MatchMode::All, R"(("god"*))"},
        {"God", 3, MatchMode::All, R"(("god"*))"},
        {"goeth", 0, MatchMode::All, R"(("goeth"*))"},
        {"going", 0, MatchMode::All, R"(("going"*))"},
        {"sings", 0, MatchMode::All, R"(("sing"*))"},
        {"sins", 0, MatchMode::All, R"(("sins"*))"},
        {"cities blessed", 0, MatchMode::All, R"(("cit"* AND "bless"*))"},
        {"God --x", 0, MatchMode::All, R"((("god"*) NOT "-x"))"},
        {"God - so", 0, MatchMode::All, R"(("god"* AND "so"))"},
        {R"(bless"ed)", 0, MatchMode::All, R"(("bless"*))"},
        {R"(a"b)", 0, MatchMode::All, R"(("a""b"))"},
        {"Let there, be", 0, MatchMode::Phrase, R"(("Let there, be"))"},
        // Typed FTS5 syntax stays inside the strings.
        {"text:god", 0, MatchMode::All, R"(("text:god"*))"},
        {"NEAR(god so)", 0, MatchMode::Any, R"x(("near(god"* OR "so)"*))x"},
        {"god* AND (so", 0, MatchMode::All, R"(("god*"* AND "and"* AND "(so"*))"},
        {"\"god so\" OR", 0, MatchMode::Phrase, R"(("""god so"" OR"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        SCOPED_TRACE(c.rung);
        const QString query = QString::fromUtf8(c.query);
        const QString got = c.rung == 0 ? ftsQuery(query, c.mode) : ladderQuery(query, c.rung);
        EXPECT_EQ(got, QString::fromUtf8(c.expected));
    }
}

TEST(QueryForms, NothingToSearchGivesEmptyExpressions)
{
    // Minus words alone give nothing either, because NOT in FTS5 needs an expression on its left.
    for (const char* query : {"", "   ", "-", "-a -b", " - -- "}) {
        SCOPED_TRACE(query);
        for (MatchMode mode : {MatchMode::All, MatchMode::Any, MatchMode::Phrase, MatchMode::Pattern})
            EXPECT_TRUE(ftsQuery(QString::fromUtf8(query), mode).isEmpty());
        for (int rung = 1; rung <= 4; ++rung)
            EXPECT_TRUE(ladderQuery(QString::fromUtf8(query), rung).isEmpty());
    }
}

TEST(QueryForms, StemsSplitsAndModeNames)
{
    // An ending is cut only if enough of the word remains: goeth and going would leave two letters
    // and stay whole, while loved and cities may shrink to three. A plain s needs four letters
    // left, so sings becomes sing but sins stays.
    const std::pair<const char*, const char*> stems[] = {{"Loved", "lov"},   {"cities", "cit"}, {"blessed", "bless"},
                                                         {"goeth", "goeth"}, {"God", "god"},    {"going", "going"},
                                                         {"sings", "sing"},  {"sins", "sins"},  {"greatest", "great"}};
    for (const auto& [word, stem] : stems)
        EXPECT_EQ(searchStem(QString::fromUtf8(word)), QString::fromUtf8(stem)) << word;

    // Splitting keeps case and repeated words and removes just the first hyphen of a minus word.
    // The Hebrew point after the second God is dropped, so both words come out equal.
    const TypedWords typed = typedWords(QStringLiteral("  -a God - --x God\u05B0 "));
    EXPECT_EQ(typed.words, QStringList({QStringLiteral("God"), QStringLiteral("God")}));
    EXPECT_EQ(typed.minus, QStringList({QStringLiteral("a"), QStringLiteral("-x")}));

    EXPECT_EQ(matchModeName(MatchMode::Phrase), QStringLiteral("phrase"));
    EXPECT_EQ(matchModeFromName(QStringLiteral("pattern")), MatchMode::Pattern);
    // Names are matched in lower case exactly; anything else gives no mode.
    EXPECT_EQ(matchModeFromName(QStringLiteral("All")), std::nullopt);
}
