/*
 * Pins down how one catalogue entry is read from JSON and how its kind maps to text and back.
 * Absent keys are mostly tolerated, while a value of the wrong type refuses the whole entry, with
 * credit as the exception. The reader judges types only; rules about pack names and digests are
 * applied later by the code that uses the entry.
 */
#include "data/packs/DatasetInfo.h"

#include <gtest/gtest.h>

#include "platform/Json.h"

using namespace qf;
using namespace Qt::StringLiterals;

TEST(DatasetInfo, ReadsEveryKeyAndRefusesWrongTypes)
{
    // The two-letter digests are accepted as they are, and the additional lang_extra key does no
    // harm.
    const auto full = DatasetInfo::fromJson(Json::parse(R"({"name":"lang_he.sqlite","kind":"lang","lang":"he",
        "label":"Hebrew","version":"2","edition_name":"WLC","built_at":"2026-01-31T08:15:00Z","bytes":10,
        "gz":"lang_he.sqlite.gz","gz_bytes":4,"gz_sha256":"AB","sha256":"cd","credit":7,"lang_extra":1})"));
    ASSERT_TRUE(full.isOk());
    EXPECT_EQ(full->lang, u"he"_s);
    EXPECT_EQ(full->editionName, u"WLC"_s);
    EXPECT_EQ(full->bytes, 10);
    EXPECT_EQ(full->gzBytes, 4);
    EXPECT_EQ(full->credit, std::nullopt) << "a credit that is not text counts as absent";

    // A name is enough. An absent kind becomes Lang, while an absent lang stays nullopt, so
    // callers can tell it from a text.
    const auto bare = DatasetInfo::fromJson(Json::parse(R"({"name":"core.sqlite"})"));
    ASSERT_TRUE(bare.isOk());
    EXPECT_EQ(bare->kind, DatasetKind::Lang);
    EXPECT_EQ(bare->lang, std::nullopt);

    // Each text breaks one thing: no name, a number as name, bytes as text or as a fraction, a
    // number as label, an array as gz. The size 1.5 is refused, not cut to 1.
    for (const char* bad : {R"({})", R"({"name":5})", R"({"name":"a","bytes":"10"})", R"({"name":"a","bytes":1.5})",
                            R"({"name":"a","label":3})", R"({"name":"a","gz":[]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DatasetInfo::fromJson(Json::parse(bad)).isOk());
    }
}

TEST(DatasetInfo, KindsReadAndWriteAsCataloguesSpellThem)
{
    const std::pair<DatasetKind, QString> kinds[] = {
        {DatasetKind::Core, u"core"_s}, {DatasetKind::Lang, u"lang"_s}, {DatasetKind::Audio, u"audio"_s}};
    for (const auto& [kind, text] : kinds) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(datasetKindText(kind), text);
        EXPECT_EQ(datasetKindOf(text), kind);
        // Reads the same text through a whole entry, so the reader and datasetKindOf cannot drift
        // apart.
        const auto read = DatasetInfo::fromJson(Json{{"name", "a"}, {"kind", toStd(text)}});
        ASSERT_TRUE(read.isOk());
        EXPECT_EQ(read->kind, kind);
    }
    // A kind no build knows yet is kept apart, not taken for one of the three.
    for (const QString& other : {u"video"_s, u"Lang"_s, u""_s}) {
        SCOPED_TRACE(other.toStdString());
        // Matching respects case: lang is known, Lang is not.
        EXPECT_EQ(datasetKindOf(other), DatasetKind::Unknown);
        EXPECT_EQ(DatasetInfo::fromJson(Json{{"name", "a"}, {"kind", toStd(other)}})->kind, DatasetKind::Unknown);
    }
    // The way back loses the spelling: video reads as Unknown, and Unknown writes as empty text.
    EXPECT_TRUE(datasetKindText(DatasetKind::Unknown).isEmpty());
    // An unfamiliar text still gives a readable entry, but a kind that is not text refuses it.
    EXPECT_FALSE(DatasetInfo::fromJson(Json{{"name", "a"}, {"kind", 1}}).isOk());
}
