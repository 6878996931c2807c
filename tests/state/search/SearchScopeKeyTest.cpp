/*
 * Checks the text form of a search scope, as stored with a history line: a width word, then book,
 * chapter or picked books after colons, then an optional ";b=" list of editions. Parsing is strict
 * and gives nothing for malformed text, and encoding a parsed key must lead back to the same key.
 * The last test tries this on thousands of damaged texts.
 */
#include "state/search/SearchScopeKey.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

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
        {u"all"_s, {Width::All, std::nullopt, std::nullopt, {}, std::nullopt}},
        {u"nt"_s, {Width::Nt, std::nullopt, std::nullopt, {}, std::nullopt}},
        {u"book:43"_s, {Width::Book, 43, std::nullopt, {}, std::nullopt}},
        {u"chapter:43:3"_s, {Width::Chapter, 43, 3, {}, std::nullopt}},
        {u"picked:5,6;b=en,de"_s, {Width::Picked, std::nullopt, std::nullopt, {5, 6}, QStringList{u"en"_s, u"de"_s}}},
        {u"ot;b=he"_s, {Width::Ot, std::nullopt, std::nullopt, {}, QStringList{u"he"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Both directions are checked, so these texts are also the exact spelling that encode
        // writes.
        EXPECT_EQ(SearchScopeKey::parse(c.text), c.key);
        EXPECT_EQ(c.key.encode(), c.text);
    }
    // Empty codes after ";b=" give no editions.
    EXPECT_EQ(SearchScopeKey::parse(u"chapter:43:3;b="_s), (SearchScopeKey{Width::Chapter, 43, 3, {}, std::nullopt}));
    EXPECT_EQ(SearchScopeKey::parse(u"all;b=,en,"_s)->bibles, QStringList{u"en"_s});
}

TEST(SearchScopeKey, RefusesTextThatIsNotAScope)
{
    // Each text breaks one rule: "book:43:3" has a part too many, "chapter:43" one too few,
    // "picked:5,,6" an empty number, "book: 43" a space, and "book:99999999999" does not fit an
    // int.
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
    // A fixed seed, so a failure comes back with the same texts on every run.
    QRandomGenerator random(7);
    int parsedCount = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text = seeds[round % seeds.size()];
        // The bound is drawn again at each check: the first edit always happens, a second follows
        // in two cases of three, and a third in one of three after that, so a text gets one to
        // three edits.
        for (int e = 0; e < 1 + int(random.bounded(3)); ++e) {
            // The position may be just past the end: an insertion then appends, and a removal does
            // nothing.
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
        // Keys are compared and not texts, because several spellings share a key:
        // "chapter:43:3;b=" is written back without its empty list.
        ASSERT_EQ(SearchScopeKey::parse(key->encode()), key) << text.toStdString();
    }
    // Without this the test would also pass if parse refused every text.
    EXPECT_GT(parsedCount, 0);
}
