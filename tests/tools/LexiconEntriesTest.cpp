#include "LexiconEntries.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(LexiconEntries, ReadsAHebrewEntry)
{
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral(
            "<entryFree n=\"1\"> <orth>אב</orth><lb/> <orth rend=\"bold\" type=\"trans\">'âb</orth> "
            "<pron rend=\"italic\">awb</pron><lb/> <def>A primitive word;<lb/> <hi rend=\"italic\">father</hi> in a "
            "literal and {immediate} <hi rend=\"bold\">application:</hi> - {chief} (fore-) father. Compare "
            "<ref target=\"StrongsHebrew:433\">H433</ref></def> </entryFree>"),
        u'H');
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, QStringLiteral("H1"));
    EXPECT_EQ(e->lemma, QStringLiteral("אב"));
    EXPECT_EQ(e->translit, QStringLiteral("'âb"));
    EXPECT_EQ(e->pron, QStringLiteral("awb"));
    EXPECT_EQ(e->derivation, QStringLiteral("A primitive word;"));
    EXPECT_EQ(e->definition, QStringLiteral("father in a literal and immediate application"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("chief (fore-) father. Compare H433"));
    EXPECT_EQ(e->related, QStringList{QStringLiteral("H433")});
}

TEST(LexiconEntries, ReadsAGreekEntry)
{
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral(
            "<entryFree n=\"00026\"> <orth>ἀγάπη</orth> <orth type=\"writing\">A)GA/PH</orth> "
            "<orth rend=\"bold\" type=\"trans\">agápē</orth> <pron rend=\"italic\">ag-ah'-pay</pron><lb/> <lb/> "
            "<def><orig>from <ref target=\"StrongsGreek:25\">G25</ref>;</orig><lb/> love, i.e. affection:--(feast "
            "of) charity(-ably), love. </def> </entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, QStringLiteral("G26"));
    EXPECT_EQ(e->lemma, QStringLiteral("ἀγάπη"));
    EXPECT_EQ(e->translit, QStringLiteral("agápē"));
    EXPECT_EQ(e->derivation, QStringLiteral("from G25;"));
    EXPECT_EQ(e->definition, QStringLiteral("love, i.e. affection"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("(feast of) charity(-ably), love."));
    EXPECT_EQ(e->related, QStringList{QStringLiteral("G25")});
}

TEST(LexiconEntries, KeepsTheHeadwordsOwnTransliterationAndPronunciation)
{
    // The second form and the word of the derivation carry theirs too; they are not the headword's.
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral(
            "<entryFree n=\"00025\"><orth>ἀγαπάω</orth><orth rend=\"bold\" type=\"trans\">agapáō</orth> "
            "<pron rend=\"italic\">ag-ap-ah'-o</pron><lb/> perhaps from <orth>ἄγαν</orth> <orth rend=\"bold\" "
            "type=\"trans\">ágan</orth> <pron rend=\"italic\">ag'-an</pron> (much);<lb/><def>to love:--love."
            "</def></entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    EXPECT_EQ(e->lemma, QStringLiteral("ἀγαπάω"));
    EXPECT_EQ(e->translit, QStringLiteral("agapáō"));
    EXPECT_EQ(e->pron, QStringLiteral("ag-ap-ah'-o"));
}

TEST(LexiconEntries, KeepsALineBreakInsideTheMeaningInTheDefinition)
{
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral("<entryFree n=\"1254\"><def>A primitive root; to <hi>create</hi>; to <hi>select</hi>6<lb/> "
                       "<hi>feed</hi>: - {choose} create</def></entryFree>"),
        u'H');
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->derivation.isEmpty());
    EXPECT_EQ(e->definition, QStringLiteral("A primitive root; to create; to select6 feed"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("choose create"));
}

TEST(LexiconEntries, ABreakInsideAGreekMeaningsBracketsLosesNothingOfIt)
{
    // The meaning runs on over the break: its first line is no derivation.
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral("<entryFree n=\"2983\"><def>a prolonged form of a primary verb; to take (properly, to get "
                       "hold of; whereas <ref target=\"StrongsGreek:1209\">G1209</ref> is passive;<lb/> while "
                       "<ref target=\"StrongsGreek:138\">G138</ref> is more violent):--take.</def></entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->derivation.isEmpty());
    EXPECT_EQ(e->definition, QStringLiteral("a prolonged form of a primary verb; to take (properly, to get hold of; "
                                            "whereas G1209 is passive; while G138 is more violent)"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("take."));
}

TEST(LexiconEntries, AGreekDerivationMarkThatClosesInsideTheMeaningLosesNothingOfIt)
{
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral("<entryFree n=\"02983\"><def><orig>a prolonged form of a primary verb; to take (properly, "
                       "to get hold of; whereas <ref target=\"StrongsGreek:1209\">G1209</ref> is passive;</orig><lb/> "
                       "while <ref target=\"StrongsGreek:138\">G138</ref> is more violent):--take.</def></entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->derivation.isEmpty());
    EXPECT_EQ(e->definition, QStringLiteral("a prolonged form of a primary verb; to take (properly, to get hold of; "
                                            "whereas G1209 is passive; while G138 is more violent)"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("take."));
}

TEST(LexiconEntries, SkipsEntriesWithoutNumber)
{
    EXPECT_FALSE(parseStrongsEntry(QStringLiteral("<entryFree n=\"x\"><def>a</def></entryFree>"), u'H'));
    EXPECT_FALSE(parseStrongsEntry(QStringLiteral("no markup"), u'G'));
}

TEST(LexiconEntries, CutsTopicRangesAtChapterEnds)
{
    const VerseCounts counts{{1001, 31}, {1002, 25}, {20017, 28}, {20025, 28}};
    const QString raw = QStringLiteral(
        "<entryFree n=\"ADJUDICATION AT LAW\"><def> <lb/>→ TO BE AVOIDED <ref osisRef=\"Prov.17.14\">Pr 17:14"
        "</ref>; <ref osisRef=\"Prov.25.8-Prov.25.10\">25:8-10</ref> <ref osisRef=\"Gen.1.30-Gen.2.2\">x</ref>"
        " <ref osisRef=\"Gen.2\">x</ref> <ref osisRef=\"Xyz.1.1\">x</ref> <ref osisRef=\"Gen.3.1\">x</ref>"
        " <lb/>→ See <ref target=\"Nave:COURTS\">COURTS</ref></def></entryFree>");
    const QList<TopicRange> expected{{20, 17, 14, 14}, {20, 25, 8, 10}, {1, 1, 30, 31}, {1, 2, 1, 2}, {1, 2, 1, 25}};
    EXPECT_EQ(topicRanges(raw, counts), expected);
    EXPECT_EQ(topicName(raw), QStringLiteral("ADJUDICATION AT LAW"));
}

} // namespace
} // namespace qf
