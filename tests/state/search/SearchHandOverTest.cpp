#include "state/search/SearchHandOver.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

#include "state/reading/LocationCode.h"
#include "state/search/SearchScopeKey.h"

using namespace qf;
using namespace Qt::StringLiterals;

TEST(SearchScopeKey, ReadsAndWritesStoredScopes)
{
    struct Case
    {
        QString text;
        SearchScopeKey key;
    };
    const Case cases[] = {
        {u"all"_s, {u"all"_s, std::nullopt, std::nullopt, {}, std::nullopt}},
        {u"nt"_s, {u"nt"_s, std::nullopt, std::nullopt, {}, std::nullopt}},
        {u"book:43"_s, {u"book"_s, 43, std::nullopt, {}, std::nullopt}},
        {u"chapter:43:3"_s, {u"chapter"_s, 43, 3, {}, std::nullopt}},
        {u"picked:5,6;b=en,de"_s, {u"picked"_s, std::nullopt, std::nullopt, {5, 6}, QStringList{u"en"_s, u"de"_s}}},
        {u"ot;b=he"_s, {u"ot"_s, std::nullopt, std::nullopt, {}, QStringList{u"he"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SearchScopeKey::parse(c.text), c.key);
        EXPECT_EQ(c.key.encode(), c.text);
    }
    // Empty codes after ";b=" give no editions.
    EXPECT_EQ(SearchScopeKey::parse(u"chapter:43:3;b="_s), (SearchScopeKey{u"chapter"_s, 43, 3, {}, std::nullopt}));
    EXPECT_EQ(SearchScopeKey::parse(u"all;b=,en,"_s)->bibles, QStringList{u"en"_s});
}

TEST(SearchScopeKey, RefusesTextThatIsNotAScope)
{
    for (const QString& text :
         {u""_s, u"all:"_s, u"every"_s, u"book:john"_s, u"book:43:3"_s, u"chapter:43"_s, u"chapter:43:x"_s,
          u"picked:"_s, u"picked:5,,6"_s, u"picked:5,x"_s, u"book: 43"_s, u"book:99999999999"_s, u"none;b=en"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(SearchScopeKey::parse(text), std::nullopt);
    }
}

TEST(SearchScopeKey, WhatParsesIsWrittenBackToTheSameKey)
{
    const QString alphabet = u"allotntbookchapterpicked:;b=,0123456789-+x "_s;
    const QStringList seeds{u"picked:5,6;b=en,de"_s, u"chapter:43:3"_s, u"book:1;b=en"_s, u"nt"_s};
    QRandomGenerator random(7);
    int parsedCount = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text = seeds[round % seeds.size()];
        for (int e = 0; e < 1 + int(random.bounded(3)); ++e) {
            const auto at = qsizetype(random.bounded(int(text.size()) + 1));
            const QChar c = alphabet[qsizetype(random.bounded(int(alphabet.size())))];
            if (random.bounded(2) == 0)
                text.insert(at, c);
            else if (at < text.size())
                text.remove(at, 1);
        }
        const std::optional<SearchScopeKey> key = SearchScopeKey::parse(text);
        if (!key)
            continue;
        ++parsedCount;
        ASSERT_EQ(SearchScopeKey::parse(key->encode()), key) << text.toStdString();
    }
    EXPECT_GT(parsedCount, 0);
}

TEST(SearchHandOver, HandsOverAnOriginWithANewVersion)
{
    SearchHandOver handOver;
    handOver.handOverFrom(SearchFrom{u"en"_s, 43, 3}, QString());
    handOver.handOverFrom(std::nullopt, u"book"_s);
    EXPECT_EQ(handOver.searchFromVersion, 2);
    EXPECT_EQ(handOver.searchFrom, std::nullopt);
    EXPECT_EQ(handOver.searchScope, u"book"_s);
    EXPECT_EQ((SearchFrom{u"en"_s, 43, 3}).toString(), u"SearchFrom(en, 43, 3)"_s);
    EXPECT_EQ((SearchFrom{u"de"_s, 1, std::nullopt}).toString(), u"SearchFrom(de, 1, null)"_s);
    const QSet<SearchFrom> origins{SearchFrom{u"en"_s, 43, 3}, SearchFrom{u"en"_s, 43, 3}, SearchFrom{u"en"_s, 43, {}}};
    EXPECT_EQ(origins.size(), 2);
}

TEST(SearchHandOver, TakesASearchCodeAndTheScreenEmptiesIt)
{
    const Result<ParsedCode> parsed =
        LocationCode::parse(u"qf:q/en/love%20one%20another?mode=phrase&in=nt&bibles=en,de"_s, {});
    ASSERT_TRUE(parsed.isOk());
    SearchHandOver handOver;
    handOver.searchPicked = {5};
    handOver.takeSearchCode(std::get<SearchCode>(*parsed), true);
    EXPECT_EQ(handOver.searchQuery, u"love one another"_s);
    EXPECT_EQ(handOver.searchLang, u"en"_s);
    EXPECT_EQ(handOver.searchMode, u"phrase"_s);
    EXPECT_EQ(handOver.searchIn, u"nt"_s);
    EXPECT_EQ(handOver.searchBibles, (QStringList{u"en"_s, u"de"_s}));
    EXPECT_EQ(handOver.searchFromVersion, 0);

    handOver.takeSearchCode(std::get<SearchCode>(*parsed), false);
    EXPECT_TRUE(handOver.searchLang.isEmpty());

    handOver.clearQuery();
    EXPECT_EQ(handOver, SearchHandOver());
}

TEST(SearchHandOver, ReplaysASearchHistoryLine)
{
    struct Case
    {
        const char* name;
        QString scope;
        std::optional<SearchFrom> from;
        QString scopeWord;
        QString in;
        QList<int> picked;
        std::optional<QStringList> bibles;
    };
    const Case cases[] = {
        {"a chapter scope hands over its chapter",
         u"chapter:43:3;b=en"_s,
         SearchFrom{u"sv"_s, 43, 3},
         u"chapter"_s,
         QString(),
         {},
         QStringList{u"en"_s}},
        {"a book scope hands over the whole book",
         u"book:19"_s,
         SearchFrom{u"sv"_s, 19, std::nullopt},
         u"book"_s,
         QString(),
         {},
         std::nullopt},
        {"picked books", u"picked:5,6"_s, std::nullopt, QString(), u"picked"_s, {5, 6}, std::nullopt},
        {"a kind word", u"nt;b=de"_s, std::nullopt, QString(), u"nt"_s, {}, QStringList{u"de"_s}},
        {"a scope that does not parse hands over the query alone",
         u"chapter:x"_s,
         std::nullopt,
         QString(),
         QString(),
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchHandOver handOver;
        handOver.searchMode = u"phrase"_s;
        handOver.replay(u"love"_s, u"sv"_s, c.scope, u"de"_s, true);
        EXPECT_EQ(handOver.searchQuery, u"love"_s);
        EXPECT_EQ(handOver.searchLang, u"de"_s);
        EXPECT_TRUE(handOver.searchMode.isEmpty());
        EXPECT_EQ(handOver.searchFrom, c.from);
        EXPECT_EQ(handOver.searchFromVersion, c.from ? 1 : 0);
        EXPECT_EQ(handOver.searchScope, c.scopeWord);
        EXPECT_EQ(handOver.searchIn, c.in);
        EXPECT_EQ(handOver.searchPicked, c.picked);
        EXPECT_EQ(handOver.searchBibles, c.bibles);
    }
}
