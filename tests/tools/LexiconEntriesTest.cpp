/*
 * Feeds short marked-up dictionary entries to the lexicon parser and compares the fields that come
 * back. parseStrongsEntry takes one raw entry and a language letter and gives either nothing or an
 * entry whose text is split into derivation, definition and usage, with the headword's forms and
 * the cited numbers beside them. topicRanges and topicName read the topical entries, the ranges
 * also needing a table of verse counts. The input stands inline and the tests share no state, so
 * they can run in any order. Much of the checking concerns where one part of the text ends and the
 * next begins, because a wrong cut moves words from one field to another.
 */
#include "LexiconEntries.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

// Covers the Hebrew layout, where a line break after a clause ends the derivation and a colon with
// a spaced dash starts the usage.
TEST(LexiconEntries, ReadsAHebrewEntry)
{
    // The letter is passed apart from the markup because the entry's own number is bare: n="1"
    // with u'H' has to become H1.
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral(
            "<entryFree n=\"1\"> <orth>אב</orth><lb/> <orth rend=\"bold\" type=\"trans\">'âb</orth> "
            "<pron rend=\"italic\">awb</pron><lb/> <def>A primitive word;<lb/> <hi rend=\"italic\">father</hi> in a "
            "literal and {immediate} <hi rend=\"bold\">application:</hi> - {chief} (fore-) father. Compare "
            "<ref target=\"StrongsHebrew:433\">H433</ref></def> </entryFree>"),
        u'H');
    // A fatal check, since reading through an empty optional is undefined; the field checks after
    // it don't stop the test, so one run shows each wrong field.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, QStringLiteral("H1"));
    EXPECT_EQ(e->lemma, QStringLiteral("אב"));
    EXPECT_EQ(e->translit, QStringLiteral("'âb"));
    EXPECT_EQ(e->pron, QStringLiteral("awb"));
    // The first line of the definition ends in a semicolon outside any bracket, so it is taken
    // whole as the derivation, and the semicolon stays.
    EXPECT_EQ(e->derivation, QStringLiteral("A primitive word;"));
    // The braces around a word and the highlighting marks go, while the words inside them stay.
    // The colon belongs to the separator even though it sits inside the bold mark and the dash
    // outside it, so the definition ends at "application".
    EXPECT_EQ(e->definition, QStringLiteral("father in a literal and immediate application"));
    // The usage runs to the end of the definition mark, so a closing "Compare" note stays in it,
    // with the reference reduced to its visible text.
    EXPECT_EQ(e->kjvUsage, QStringLiteral("chief (fore-) father. Compare H433"));
    // References are collected from the usage part too, not just from the derivation.
    EXPECT_EQ(e->related, QStringList{QStringLiteral("H433")});
}

// Covers the Greek layout: a padded number, an extra spelling in ASCII letters, a marked
// derivation and ":--" before the usage.
TEST(LexiconEntries, ReadsAGreekEntry)
{
    // The three orth elements differ only in their attributes. The one of type "writing" must end
    // up in neither the lemma nor the transliteration, although it stands between the two that do.
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral(
            "<entryFree n=\"00026\"> <orth>ἀγάπη</orth> <orth type=\"writing\">A)GA/PH</orth> "
            "<orth rend=\"bold\" type=\"trans\">agápē</orth> <pron rend=\"italic\">ag-ah'-pay</pron><lb/> <lb/> "
            "<def><orig>from <ref target=\"StrongsGreek:25\">G25</ref>;</orig><lb/> love, i.e. affection:--(feast "
            "of) charity(-ably), love. </def> </entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    // Leading zeros are dropped, so 00026 gives G26, the same unpadded form that references use,
    // as in G25. Keeping the zeros would stop the two from matching.
    EXPECT_EQ(e->id, QStringLiteral("G26"));
    EXPECT_EQ(e->lemma, QStringLiteral("ἀγάπη"));
    EXPECT_EQ(e->translit, QStringLiteral("agápē"));
    // The derivation is the text of the orig mark with its reference flattened to "G25". Its
    // closing semicolon is kept.
    EXPECT_EQ(e->derivation, QStringLiteral("from G25;"));
    // The cut falls at ":--", and neither the colon nor the dashes stay on either side. The
    // definition therefore ends without punctuation, while the usage keeps its full stop.
    EXPECT_EQ(e->definition, QStringLiteral("love, i.e. affection"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("(feast of) charity(-ably), love."));
    EXPECT_EQ(e->related, QStringList{QStringLiteral("G25")});
}

// Guards against a later form in the same entry overwriting the headword's own.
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
    // There are two plain orth elements, two transliterations and two pronunciations in this
    // entry, and in each pair the first has to win. Taking the last would give ἄγαν, ágan and
    // ag'-an.
    EXPECT_EQ(e->lemma, QStringLiteral("ἀγαπάω"));
    EXPECT_EQ(e->translit, QStringLiteral("agapáō"));
    EXPECT_EQ(e->pron, QStringLiteral("ag-ap-ah'-o"));
}

// A line break ends the derivation only where a clause ends. Here the line stops at "select6",
// with no semicolon before the break.
TEST(LexiconEntries, KeepsALineBreakInsideTheMeaningInTheDefinition)
{
    // The entry has no orth or pron at all, so this also shows that a missing headword doesn't
    // make the parser reject an entry that has a number.
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral("<entryFree n=\"1254\"><def>A primitive root; to <hi>create</hi>; to <hi>select</hi>6<lb/> "
                       "<hi>feed</hi>: - {choose} create</def></entryFree>"),
        u'H');
    ASSERT_TRUE(e);
    // Although "A primitive root;" looks like a derivation, the Hebrew line it opens doesn't end
    // there, so nothing is split off and the field stays empty.
    EXPECT_TRUE(e->derivation.isEmpty());
    // The break turns into a single space, giving "select6 feed"; dropping it outright would join
    // the two words. The stray 6 is part of the text and is kept.
    EXPECT_EQ(e->definition, QStringLiteral("A primitive root; to create; to select6 feed"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("choose create"));
}

// The first line does end in a semicolon, but inside an open bracket, so the break can't be used
// as the cut.
TEST(LexiconEntries, ABreakInsideAGreekMeaningsBracketsLosesNothingOfIt)
{
    // The meaning runs on over the break: its first line is no derivation.
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral("<entryFree n=\"2983\"><def>a prolonged form of a primary verb; to take (properly, to get "
                       "hold of; whereas <ref target=\"StrongsGreek:1209\">G1209</ref> is passive;<lb/> while "
                       "<ref target=\"StrongsGreek:138\">G138</ref> is more violent):--take.</def></entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    // The cut moves back to the last semicolon outside brackets, the one after "primary verb".
    // Cutting at the break would have put "to take (properly, ..." in the derivation and left a
    // closing bracket without its opening in the definition.
    EXPECT_EQ(e->derivation, QStringLiteral("a prolonged form of a primary verb;"));
    EXPECT_EQ(e->definition, QStringLiteral("to take (properly, to get hold of; whereas G1209 is passive; while G138 "
                                            "is more violent)"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("take."));
}

// Holds the same words as the previous test, but with an orig mark closing at the bad place. The
// three text fields must come out the same, so bracket balance outranks the mark.
TEST(LexiconEntries, AGreekDerivationMarkThatClosesInsideTheMeaningLosesNothingOfIt)
{
    const std::optional<LexiconEntry> e = parseStrongsEntry(
        QStringLiteral("<entryFree n=\"02983\"><def><orig>a prolonged form of a primary verb; to take (properly, "
                       "to get hold of; whereas <ref target=\"StrongsGreek:1209\">G1209</ref> is passive;</orig><lb/> "
                       "while <ref target=\"StrongsGreek:138\">G138</ref> is more violent):--take.</def></entryFree>"),
        u'G');
    ASSERT_TRUE(e);
    // The mark covers everything up to "is passive;", yet only its first clause is derivation; the
    // rest goes back to the front of the definition, ahead of the text after the mark.
    EXPECT_EQ(e->derivation, QStringLiteral("a prolonged form of a primary verb;"));
    EXPECT_EQ(e->definition, QStringLiteral("to take (properly, to get hold of; whereas G1209 is passive; while G138 "
                                            "is more violent)"));
    EXPECT_EQ(e->kjvUsage, QStringLiteral("take."));
}

// The dictionaries' marks do not always fall where the derivation ends and the meaning starts:
// each case is cut from a real entry.
TEST(LexiconEntries, ReadsTheDerivationAndTheMeaningAsWholeSentencesWhereverTheMarksFall)
{
    // Each row is one entry with the fields expected from it. To pin down a new placement of the
    // marks, add a row; where two rows look alike but expect different results, the difference
    // between them is the rule, so don't loosen one to satisfy the other.
    const struct
    {
        // Printed with any failure in the row, which is the only way to tell from the output which
        // row failed.
        const char* what;
        // One row is Hebrew and the rest are Greek. The Hebrew row expects an empty derivation
        // when its first line breaks inside a bracket, whereas the Greek entry 2983 above still
        // yields its first clause.
        QChar letter;
        // Text outside the def and orig marks counts as well. In 00032 the opening "from ἀγγέλλω
        // ..." stands before the definition mark and leaves a bracket open, so the derivation runs
        // on through "compare G34)" to the next semicolon, after "(to bring tidings)".
        const char* raw;
        // Empty where no derivation can be cut cleanly. After an orig mark, "and G1160;" in 00077
        // cites a source and joins the derivation, but "and yet" in 02543 cites none and starts
        // the meaning. Joined parts need a semicolon between them: 04483 has none after G2036, so
        // one is added, while 04126 brings its own and gets no second.
        const char* derivation;
        // Takes whatever the derivation doesn't claim, so meaning isn't lost when the cut fails.
        // In 02402 the opening has no semicolon, so all of it, down to "perspiration", becomes the
        // definition even though it stands before the definition mark, which itself holds only the
        // usage.
        const char* definition;
        // May reach past the last definition mark: in 00138 the words after it continue the
        // sentence about borrowed forms, so they are appended to the usage, without the "writing"
        // spelling and the pronunciation.
        const char* usage;
        // Listed in the order the references appear, including those outside the definition mark,
        // such as G71 in 00032. An empty list means the entry cites nothing.
        QStringList related;
    } cases[] = {
        {"an opening before the definition mark leaves a bracket open",
         u'G',
         "<entryFree n=\"00032\"> <orth>ἄγγελος</orth> <orth type=\"writing\">A)/GGELOS</orth> <orth rend=\"bold\" "
         "type=\"trans\">ángelos</orth> <pron rend=\"italic\">ang'-el-os</pron><lb/> <lb/> from <orth>ἀγγέλλω</orth> "
         "<orth type=\"writing\">A)GGE/LLW</orth> <orth rend=\"bold\" type=\"trans\">angéllō</orth> (probably "
         "derived from <ref target=\"StrongsGreek:71\">G71</ref>;<lb/> <def>compare <ref target=\"StrongsGreek:34\">"
         "G34</ref>) (to bring tidings); a messenger; especially an \"angel\":--angel, messenger. </def> </entryFree>",
         "from ἀγγέλλω angéllō (probably derived from G71; compare G34) (to bring tidings);",
         "a messenger; especially an \"angel\"",
         "angel, messenger.",
         {"G71", "G34"}},
        {"a derivation mark outside the definition runs on into it",
         u'G',
         "<entryFree n=\"00676\"> <orth>ἀπρόσιτος</orth> <orth rend=\"bold\" type=\"trans\">aprósitos</orth> <pron "
         "rend=\"italic\">ap-ros'-ee-tos</pron><lb/> <lb/> <orig>from <ref target=\"StrongsGreek:1\">G1</ref> (as a "
         "negative particle) and a compound of <ref target=\"StrongsGreek:4314\">G4314</ref> and </orig> "
         "<orth>εἶμι</orth> <orth rend=\"bold\" type=\"trans\">eîmi</orth><def> (to go); inaccessible:--which no "
         "man can approach.</def> </entryFree>",
         "from G1 (as a negative particle) and a compound of G4314 and εἶμι eîmi (to go);",
         "inaccessible",
         "which no man can approach.",
         {"G1", "G4314"}},
        {"an opening whose clause ends on the definition's first line",
         u'G',
         "<entryFree n=\"00766\"> <orth>ἀσέλγεια</orth> <orth rend=\"bold\" type=\"trans\">asélgeia</orth> <pron "
         "rend=\"italic\">as-elg'-i-a</pron><lb/> <lb/> from a presumed <orth>σελγής</orth> <orth rend=\"bold\" "
         "type=\"trans\">selgḗs</orth> <def>(of uncertain derivation, but apparently meaning continent);<lb/> "
         "licentiousness (sometimes including other vices):--filthy, wantonness. </def> </entryFree>",
         "from a presumed σελγής selgḗs (of uncertain derivation, but apparently meaning continent);",
         "licentiousness (sometimes including other vices)",
         "filthy, wantonness.",
         {}},
        {"an opening that closes its bracket too soon",
         u'G',
         "<entryFree n=\"04434\"> <orth>πτωχός</orth> <orth rend=\"bold\" type=\"trans\">ptōchós</orth> <pron "
         "rend=\"italic\">pto-khos'</pron><lb/> <lb/> from <orth>πτώσσω</orth> <orth rend=\"bold\" "
         "type=\"trans\">ptṓssō</orth> (to crouch);<lb/> <def>akin to <ref target=\"StrongsGreek:4422\">G4422</ref> "
         "and the alternate of <ref target=\"StrongsGreek:4098\">G4098</ref>); a beggar (as cringing):--poor. "
         "</def> </entryFree>",
         "from πτώσσω ptṓssō (to crouch); akin to G4422 and the alternate of G4098);",
         "a beggar (as cringing)",
         "poor.",
         {"G4422", "G4098"}},
        {"an opening whose bracket nothing closes ends with the definition's first line",
         u'G',
         "<entryFree n=\"05177\"> <orth>τυγχάνω</orth> <orth rend=\"bold\" type=\"trans\">tynchánō</orth> <pron "
         "rend=\"italic\">toong-khan'-o</pron><lb/> probably for an obsolete <orth>τύχω</orth> <orth rend=\"bold\" "
         "type=\"trans\">týchō</orth> (for which the middle voice of another alternate <orth>τεύχω</orth> <orth "
         "rend=\"bold\" type=\"trans\">teúchō</orth> <def>(to make ready or bring to pass) is used in certain "
         "tenses;<lb/> akin to the base of <ref target=\"StrongsGreek:5088\">G5088</ref>; properly, to affect:--be, "
         "chance. </def> </entryFree>",
         "probably for an obsolete τύχω týchō (for which the middle voice of another alternate τεύχω teúchō (to "
         "make ready or bring to pass) is used in certain tenses;",
         "akin to the base of G5088; properly, to affect",
         "be, chance.",
         {"G5088"}},
        {"an opening with no clause end is all meaning",
         u'G',
         "<entryFree n=\"02402\"> <orth>ἱδρώς</orth> <orth rend=\"bold\" type=\"trans\">hidrṓs</orth> <pron "
         "rend=\"italic\">hid-roce'</pron><lb/> <lb/> a strengthened form of a primary <orth>ἴδος</orth> <orth "
         "rend=\"bold\" type=\"trans\">ídos</orth> (sweat): perspiration<lb/> <def>:--sweat. </def> </entryFree>",
         "",
         "a strengthened form of a primary ἴδος ídos (sweat): perspiration",
         "sweat.",
         {}},
        {"a whole derivation before the definition mark",
         u'G',
         "<entryFree n=\"00040\"> <orth>ἅγιος</orth> <orth type=\"writing\">A(/GIOS</orth> <orth rend=\"bold\" "
         "type=\"trans\">hágios</orth> <pron rend=\"italic\">hag'-ee-os</pron><lb/> <lb/> from <orth>ἅγος</orth> "
         "<orth type=\"writing\">A(/GOS</orth> <orth rend=\"bold\" type=\"trans\">hágos</orth> (an awful thing) "
         "(compare <ref target=\"StrongsGreek:53\">G53</ref>, <ref target=\"StrongsGreek:2282\">G2282</ref>);<lb/> "
         "<def>sacred (physically, pure):--(most) holy (one, thing), saint. </def> </entryFree>",
         "from ἅγος hágos (an awful thing) (compare G53, G2282);",
         "sacred (physically, pure)",
         "(most) holy (one, thing), saint.",
         {"G53", "G2282"}},
        {"another form's line before a whole derivation stays out of it",
         u'G',
         "<entryFree n=\"01856\"> <orth>ἐξωθέω</orth> <orth rend=\"bold\" type=\"trans\">exōthéō</orth> <pron "
         "rend=\"italic\">ex-o-theh'-o</pron><lb/> or <orth>ἐξώθω</orth> <orth type=\"writing\">E)CW/QW</orth> "
         "<orth rend=\"bold\" type=\"trans\">exṓthō</orth> <pron rend=\"italic\">ex-o'-tho</pron><lb/> <lb/> from "
         "<ref target=\"StrongsGreek:1537\">G1537</ref> and <orth>ὠθέω</orth> <orth rend=\"bold\" "
         "type=\"trans\">ōthéō</orth> (to push);<lb/> <def>to expel; by implication, to propel:--drive out, thrust "
         "in. </def> </entryFree>",
         "from G1537 and ὠθέω ōthéō (to push);",
         "to expel; by implication, to propel",
         "drive out, thrust in.",
         {"G1537"}},
        {"forms listed before the definition mark are no derivation; the definition opens with it",
         u'G',
         "<entryFree n=\"03501\"> <orth>νέος</orth> <orth rend=\"bold\" type=\"trans\">néos</orth> <pron "
         "rend=\"italic\">neh'-os</pron><lb/> including the comparative <orth>νεότερος</orth> <orth rend=\"bold\" "
         "type=\"trans\">neóteros</orth> <pron rend=\"italic\">neh-o'-ter-os</pron><lb/> ;<def> a primary "
         "word;\"new\", i.e. youthful:--new, young. </def> </entryFree>",
         "a primary word;",
         "\"new\", i.e. youthful",
         "new, young.",
         {}},
        {"a meaning that opens the definition after listed forms stays the meaning",
         u'G',
         "<entryFree n=\"04183\"> <orth>πολύς</orth> <orth rend=\"bold\" type=\"trans\">polýs</orth> <pron "
         "rend=\"italic\">pol-oos'</pron><lb/> <lb/> including the forms from the alternate <orth>πολλός</orth> "
         "<orth rend=\"bold\" type=\"trans\">pollós</orth>;<lb/> <def>(singular) much or (plural) many; neuter as "
         "adverb, largely:--abundant, much. </def> </entryFree>",
         "",
         "(singular) much or (plural) many; neuter as adverb, largely",
         "abundant, much.",
         {}},
        {"a derivation opening a definition whose meaning closes a bracket never opened stays with it",
         u'G',
         "<entryFree n=\"04092\"> <orth>πίμπρημι</orth> <orth rend=\"bold\" type=\"trans\">pímprēmi</orth> <pron "
         "rend=\"italic\">pim'-pray-mee</pron><lb/> ; <lb/> <def>a reduplicated and prolonged form of a "
         "primary</def> <orth>πρέω</orth> <orth rend=\"bold\" type=\"trans\">préō</orth> <pron "
         "rend=\"italic\">preh'-o</pron><lb/> ; <def>which occurs only in certain tenses); to fire:--be swollen. "
         "</def> </entryFree>",
         "",
         "a reduplicated and prolonged form of a primary πρέω préō; which occurs only in certain tenses); to fire",
         "be swollen.",
         {}},
        {"a whole derivation before the definition mark that the definition carries on",
         u'G',
         "<entryFree n=\"01156\"> <orth>δάνειον</orth> <orth rend=\"bold\" type=\"trans\">dáneion</orth> <pron "
         "rend=\"italic\">dan'-i-on</pron><lb/> <lb/> from <orth>δάνος</orth> <orth rend=\"bold\" "
         "type=\"trans\">dános</orth> (a gift);<lb/> <def>probably akin to the base of <ref "
         "target=\"StrongsGreek:1325\">G1325</ref>; a loan:--debt. </def> </entryFree>",
         "from δάνος dános (a gift); probably akin to the base of G1325;",
         "a loan",
         "debt.",
         {"G1325"}},
        {"a note on the word's use that opens the definition is meaning",
         u'G',
         "<entryFree n=\"01646\"> <orth>ἐλάχιστος</orth> <orth rend=\"bold\" type=\"trans\">eláchistos</orth> "
         "<pron rend=\"italic\">el-akh'-is-tos</pron><lb/> <lb/> superlative of <orth>ἔλαχυς</orth> <orth "
         "rend=\"bold\" type=\"trans\">élachys</orth> (short);<lb/> <def>used as equivalent to <ref "
         "target=\"StrongsGreek:3398\">G3398</ref>; least:--least. </def> </entryFree>",
         "superlative of ἔλαχυς élachys (short);",
         "used as equivalent to G3398; least",
         "least.",
         {"G3398"}},
        {"an opening before the derivation mark that names the word it comes from",
         u'G',
         "<entryFree n=\"04483\"> <orth>ῥέω</orth> <orth rend=\"bold\" type=\"trans\">rhéō</orth> <pron "
         "rend=\"italic\">hreh'-o</pron><lb/> , for certain tenses of which a prolonged form <orth>ἐρέω</orth> "
         "<orth rend=\"bold\" type=\"trans\">eréō</orth> <pron rend=\"italic\">er-eh'-o</pron><lb/> is used; and "
         "both as alternate for <ref target=\"StrongsGreek:2036\">G2036</ref> <lb/> <def><orig>perhaps akin with <ref "
         "target=\"StrongsGreek:4482\">G4482</ref>;</orig><lb/> to utter, i.e. speak or say:--speak. </def> "
         "</entryFree>",
         "for certain tenses of which a prolonged form ἐρέω eréō is used; and both as alternate for G2036; perhaps "
         "akin with G4482;",
         "to utter, i.e. speak or say",
         "speak.",
         {"G2036", "G4482"}},
        {"an opening before the derivation mark that ends its own clause",
         u'G',
         "<entryFree n=\"04126\"> <orth>πλέω</orth> <orth rend=\"bold\" type=\"trans\">pléō</orth> <pron "
         "rend=\"italic\">pleh'-o</pron><lb/> , another form for <orth>πλεύω</orth> <orth rend=\"bold\" "
         "type=\"trans\">pleúō</orth> <pron rend=\"italic\">plyoo'-o</pron><lb/> ; which is used in certain "
         "tenses; <lb/> <def><orig>probably a form of <ref target=\"StrongsGreek:4150\">G4150</ref>;</orig><lb/> to "
         "pass in a vessel:--sail. </def> </entryFree>",
         "another form for πλεύω pleúō; which is used in certain tenses; probably a form of G4150;",
         "to pass in a vessel",
         "sail.",
         {"G4150"}},
        {"a pronunciation set outside its mark before the derivation mark stays out of it",
         u'G',
         "<entryFree n=\"03378\"> <orth>μὴ οὐκ</orth> <orth rend=\"bold\" type=\"trans\">mḕ ouk</orth> <pron "
         "rend=\"italic\">ouk</pron><lb/> may ook <lb/> <def><orig>i.e. <ref target=\"StrongsGreek:3361\">G3361</ref> "
         "and <ref target=\"StrongsGreek:3756\">G3756</ref>;</orig><lb/> is it not that?:--neither. </def> "
         "</entryFree>",
         "i.e. G3361 and G3756;",
         "is it not that?",
         "neither.",
         {"G3361", "G3756"}},
        {"a variant form before the derivation mark stays out of it",
         u'G',
         "<entryFree n=\"03779\"> <orth>οὕτω</orth> <orth rend=\"bold\" type=\"trans\">hoútō</orth> <pron "
         "rend=\"italic\">hoo'-to</pron><lb/> , or (before a vowel <orth>οὕτως</orth> <orth rend=\"bold\" "
         "type=\"trans\">hoútōs</orth> <pron rend=\"italic\">hoo'-toce</pron><lb/> <lb/> <def><orig>adverb from "
         "<ref target=\"StrongsGreek:3778\">G3778</ref>;</orig><lb/> in this way (referring to what precedes or "
         "follows):--after that, thus. </def> </entryFree>",
         "adverb from G3778;",
         "in this way (referring to what precedes or follows)",
         "after that, thus.",
         {"G3778"}},
        {"a derivation mark that closes before its second source",
         u'G',
         "<entryFree n=\"00077\"> <def><orig>from <ref target=\"StrongsGreek:1\">G1</ref> (as negative "
         "particle);</orig><lb/> and <ref target=\"StrongsGreek:1160\">G1160</ref>; costless, i.e. gratuitous:--"
         "without expense. </def> </entryFree>",
         "from G1 (as negative particle); and G1160;",
         "costless, i.e. gratuitous",
         "without expense.",
         {"G1", "G1160"}},
        {"a meaning that starts with \"and\" names no source",
         u'G',
         "<entryFree n=\"02543\"> <def><orig>from <ref target=\"StrongsGreek:2532\">G2532</ref> and <ref "
         "target=\"StrongsGreek:5104\">G5104</ref>;</orig><lb/> and yet, i.e. nevertheless:--although. </def> "
         "</entryFree>",
         "from G2532 and G5104;",
         "and yet, i.e. nevertheless",
         "although.",
         {"G2532", "G5104"}},
        {"a marked derivation whose bracket nothing closes",
         u'G',
         "<entryFree n=\"02819\"> <def><orig>probably from <ref target=\"StrongsGreek:2806\">G2806</ref> (through "
         "the idea of using bits of wood, for the purpose;</orig><lb/> a die (for drawing chances); by implication, "
         "a portion:--lot. </def> </entryFree>",
         "probably from G2806 (through the idea of using bits of wood, for the purpose;",
         "a die (for drawing chances); by implication, a portion",
         "lot.",
         {"G2806"}},
        {"a first line that breaks inside brackets is no derivation",
         u'H',
         "<entryFree n=\"2688\"> <def>From <ref target=\"StrongsHebrew:2686\">H2686</ref> and <ref "
         "target=\"StrongsHebrew:8558\">H8558</ref>; <hi rend=\"italic\">division</hi> <hi rend=\"italic\">of</hi> "
         "(the <hi rend=\"italic\">palm tree</hi>;<lb/> <hi rend=\"italic\">Chatsetson {tamar}</hi> a place in <hi "
         "rend=\"bold\">Palestine:</hi> - Hazezon-tamar.</def> </entryFree>",
         "",
         "From H2686 and H8558; division of (the palm tree; Chatsetson tamar a place in Palestine",
         "Hazezon-tamar.",
         {"H2686", "H8558"}},
        {"forms between two definition marks",
         u'G',
         "<entryFree n=\"02147\"> <orth>εὑρίσκω</orth> <orth rend=\"bold\" type=\"trans\">heurískō</orth> <pron "
         "rend=\"italic\">hyoo-ris'-ko</pron><lb/> , <lb/> <def>a prolonged form of a primary </def> "
         "<orth>εὕρω</orth> <orth type=\"writing\">EU(/RW</orth> <orth rend=\"bold\" type=\"trans\">heúrō</orth> "
         "<pron rend=\"italic\">hyoo'-ro</pron><lb/> , which (together with another cognate form) "
         "<orth>εὑρέω</orth> <orth rend=\"bold\" type=\"trans\">heuréō</orth> <pron "
         "rend=\"italic\">hyoo-reh'-o</pron><lb/> <def> is used for it in all the tenses except the present;<lb/> "
         "to find (literally or figuratively):--find, get. </def> </entryFree>",
         "a prolonged form of a primary εὕρω heúrō, which (together with another cognate form) εὑρέω heuréō is "
         "used for it in all the tenses except the present;",
         "to find (literally or figuratively)",
         "find, get.",
         {}},
        {"a line break between two definition marks ends the derivation",
         u'G',
         "<entryFree n=\"04130\"> <orth>πλήθω</orth> <orth rend=\"bold\" type=\"trans\">plḗthō</orth> <pron "
         "rend=\"italic\">play'-tho</pron><lb/> ; <lb/> <def>a prolonged form of a primary</def> <orth>πλέω</orth> "
         "<orth rend=\"bold\" type=\"trans\">pléō</orth> <pron rend=\"italic\">pleh'-o</pron><lb/> (which appears "
         "only in certain tenses);<lb/> <def>to \"fill\" (literally or figuratively):--accomplish. </def> "
         "</entryFree>",
         "a prolonged form of a primary πλέω pléō (which appears only in certain tenses);",
         "to \"fill\" (literally or figuratively)",
         "accomplish.",
         {}},
        {"words after the last definition mark",
         u'G',
         "<entryFree n=\"00138\"> <orth>αἱρέομαι</orth> <orth rend=\"bold\" type=\"trans\">hairéomai</orth> <pron "
         "rend=\"italic\">hahee-reh'-om-ahee</pron><lb/> <lb/> <def><orig>probably akin to <ref "
         "target=\"StrongsGreek:142\">G142</ref>;</orig>"
         "<lb/> to take for oneself:--choose. Some of the forms are borrowed from a cognate </def> "
         "<orth>ἕλλομαι</orth> <orth type=\"writing\">E(/LLOMAI</orth> <orth rend=\"bold\" "
         "type=\"trans\">héllomai</orth> <pron rend=\"italic\">hel'-lom-ahee</pron><lb/> ; which is otherwise "
         "obsolete. </entryFree>",
         "probably akin to G142;",
         "to take for oneself",
         "choose. Some of the forms are borrowed from a cognate ἕλλομαι héllomai; which is otherwise obsolete.",
         {"G142"}},
    };
    // Taken by reference so that the strings and lists of a row aren't copied on each pass.
    for (const auto& c : cases) {
        // The trace lasts until the end of the loop body, so a failure in one row is never
        // labelled with another's description.
        SCOPED_TRACE(c.what);
        // The rows hold plain char pointers, so the Greek letters and accents have to be decoded
        // as UTF-8 here and in the comparisons below.
        const std::optional<LexiconEntry> e = parseStrongsEntry(QString::fromUtf8(c.raw), c.letter);
        // Leaves the whole test, not just this row: if one entry gives nothing, the rows after it
        // aren't run.
        ASSERT_TRUE(e);
        // An expected "" matches a null string as well as an empty one, since QString treats them
        // as equal in a comparison.
        EXPECT_EQ(e->derivation, QString::fromUtf8(c.derivation));
        EXPECT_EQ(e->definition, QString::fromUtf8(c.definition));
        EXPECT_EQ(e->kjvUsage, QString::fromUtf8(c.usage));
        // List comparison depends on order, so the right numbers in the wrong order fail too.
        EXPECT_EQ(e->related, c.related);
    }
}

// An entry without a usable number has no id to be stored or cited under, so the result is an
// empty optional and not a half-filled entry.
TEST(LexiconEntries, SkipsEntriesWithoutNumber)
{
    // The n attribute is present but holds no digits, which is a different path from having no
    // attribute at all.
    EXPECT_FALSE(parseStrongsEntry(QStringLiteral("<entryFree n=\"x\"><def>a</def></entryFree>"), u'H'));
    // Text without any markup must also come back empty, whichever letter is given.
    EXPECT_FALSE(parseStrongsEntry(QStringLiteral("no markup"), u'G'));
}

// Each range covers verses of a single chapter, so a reference that crosses a chapter end has to
// be split, and that needs the number of verses in the chapter.
TEST(LexiconEntries, CutsTopicRangesAtChapterEnds)
{
    // Each pair is book times 1000 plus chapter, then the number of verses: 20017 is chapter 17 of
    // book 20, with 28 verses. Genesis 3 is left out on purpose, so that one reference below
    // points to a chapter with no count.
    const VerseCounts counts{{1001, 31}, {1002, 25}, {20017, 28}, {20025, 28}};
    // Mixes a single verse, a range within a chapter, a range over a chapter end, a whole chapter,
    // an unknown book, an uncounted chapter and a link to another topic.
    const QString raw = QStringLiteral(
        "<entryFree n=\"ADJUDICATION AT LAW\"><def> <lb/>→ TO BE AVOIDED <ref osisRef=\"Prov.17.14\">Pr 17:14"
        "</ref>; <ref osisRef=\"Prov.25.8-Prov.25.10\">25:8-10</ref> <ref osisRef=\"Gen.1.30-Gen.2.2\">x</ref>"
        " <ref osisRef=\"Gen.2\">x</ref> <ref osisRef=\"Xyz.1.1\">x</ref> <ref osisRef=\"Gen.3.1\">x</ref>"
        " <lb/>→ See <ref target=\"Nave:COURTS\">COURTS</ref></def></entryFree>");
    // Fields are book, chapter, first verse and last verse. Genesis 1:30 to 2:2 becomes 30-31,
    // closed by the count of 31, and then 1-2 of the next chapter. "Gen.2" has no verse, so it
    // covers 1-25. The overlap between those two is kept, not merged, and the order is that of the
    // text.
    const QList<TopicRange> expected{{20, 17, 14, 14}, {20, 25, 8, 10}, {1, 1, 30, 31}, {1, 2, 1, 2}, {1, 2, 1, 25}};
    // The unknown book Xyz, the uncounted Genesis 3 and the link to COURTS, which has no osisRef,
    // add nothing and don't stop the references around them from being read.
    EXPECT_EQ(topicRanges(raw, counts), expected);
    // The name comes from the n attribute with its capitals and spaces unchanged, the same
    // attribute that holds the number in the other dictionaries.
    EXPECT_EQ(topicName(raw), QStringLiteral("ADJUDICATION AT LAW"));
}

} // namespace
} // namespace qf
