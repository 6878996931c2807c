#include "ui/settings/CharFormsSample.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The Chinese fixture's tables with units of our own, all in John 1 unless said.
std::unique_ptr<LangDb> chineseWith(test::TempDir& dir, const QString& units, const QString& forms = {})
{
    QString sql = test::fixtureText(u"lang_zh.sql"_s);
    // Keep the fixture's tables and form steps, but read only the units given here.
    sql += u"DELETE FROM unit; DELETE FROM cov;\n"_s + units +
           u"\nINSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;\n"_s + forms;
    return std::make_unique<LangDb>(u"zh"_s, SqlDatabase::openReadOnly(test::buildEdition(dir.path(), u"zh"_s, sql)));
}

QString unit(int book, int chapter, int verse, int seq, const QString& text)
{
    return u"INSERT INTO unit VALUES (%1, %2, %3, %4, 'v', NULL, '%5', NULL, NULL, NULL);\n"_s.arg(book)
        .arg(chapter)
        .arg(verse)
        .arg(seq)
        .arg(text);
}

TEST(CharFormsSample, TheFixtureEditionFallsBackToItsFirstSimplifiedWindow)
{
    test::TempDir dir;
    LangDb db(u"zh"_s, SqlDatabase::openReadOnly(test::buildChineseEdition(dir.path())));
    CharFormsSamples samples;
    // John 3:16 begins 神愛世人: simplified 神爱世人, traditional unchanged.
    EXPECT_EQ(samples.sampleOf(db, 1), (CharSample{u"神愛世人"_s, u"神愛世人"_s, u"神爱世人"_s}));
    EXPECT_EQ(samples.searches(), 1);
}

TEST(CharFormsSample, AWindowThatDiffersInAllThreeFormsWinsAndIsKept)
{
    test::TempDir dir;
    // The fallback met first in John 1 does not end the search: John 3 has a window that differs in
    // all three forms.
    auto db = chineseWith(dir, unit(43, 1, 1, 1, u"神 愛 世 人"_s) + unit(43, 3, 16, 2, u"裏 着 愛 人"_s));
    CharFormsSamples samples;
    const CharSample expected{u"裏着愛人"_s, u"裡著愛人"_s, u"里着爱人"_s};
    EXPECT_EQ(samples.sampleOf(*db, 1), expected);
    EXPECT_EQ(samples.sampleOf(*db, 1), expected);
    EXPECT_EQ(samples.searches(), 1) << "the second build reads the kept sample";
}

TEST(CharFormsSample, NoneIsKeptAndNotSearchedAgainUntilTheEditionsReopen)
{
    test::TempDir dir;
    // Only four-ideograph windows broken by a digit, a Latin letter or a punctuation mark.
    auto db = chineseWith(dir, unit(43, 1, 1, 1, u"愛 1 世 人 們"_s) + unit(43, 1, 2, 2, u"愛 世 A 人 們"_s) +
                                   unit(43, 1, 3, 3, u"愛 世 ， 人 們"_s));
    CharFormsSamples samples;
    EXPECT_EQ(samples.sampleOf(*db, 1), std::nullopt);
    EXPECT_EQ(samples.sampleOf(*db, 1), std::nullopt);
    EXPECT_EQ(samples.searches(), 1);
    // The editions closed and opened again: a new object is searched afresh.
    EXPECT_EQ(samples.sampleOf(*db, 2), std::nullopt);
    EXPECT_EQ(samples.searches(), 2);
}

TEST(CharFormsSample, TablesThatChangeNothingGiveNoSample)
{
    test::TempDir dir;
    auto db = chineseWith(dir, unit(43, 1, 1, 1, u"上 帝 世 人"_s));
    CharFormsSamples samples;
    EXPECT_EQ(samples.sampleOf(*db, 1), std::nullopt);
}

TEST(CharFormsSample, TheChoiceIsOfferedForFormTablesOrAChineseLanguageNotOpenYet)
{
    test::TempDir dir;
    LangDb chinese(u"zh"_s, SqlDatabase::openReadOnly(test::buildChineseEdition(dir.path())));
    LangDb english(u"en"_s, SqlDatabase::openReadOnly(test::buildEnglishEdition(dir.path())));
    EXPECT_TRUE(chineseFormsShown({&english, &chinese}, {}));
    EXPECT_FALSE(chineseFormsShown({&english}, {u"es"_s, u"zhx"_s}));
    for (const QString& closed : {u"zh"_s, u"zh_tw"_s, u"zh-Hant"_s})
        EXPECT_TRUE(chineseFormsShown({&english}, {closed})) << closed.toStdString();
    CharFormsSamples samples;
    EXPECT_EQ(samples.sampleOf(english, 1), std::nullopt);
    EXPECT_EQ(samples.searches(), 0) << "an edition without form tables is not searched";
}

TEST(CharFormsSample, IdeographRanges)
{
    for (const char32_t c : {U'\u3400', U'\u9FFF', U'\uF900', U'\uFAFF', U'\U00020000', U'\U0002FA1F'})
        EXPECT_TRUE(isChineseIdeograph(c));
    for (const char32_t c : {U'\u33FF', U'\uA000', U'\uFB00', U'\U0001FFFF', U'\U0002FA20', U'A', U'\uFF0C'})
        EXPECT_FALSE(isChineseIdeograph(c));
}

} // namespace
} // namespace qf
