/*
 * Checks the conversion of Chinese text between its printed, traditional and simplified forms,
 * first with hand-written rows and then through a LangDb opened on a fixture edition. Phrase rows
 * replace sequences first, single-character rows follow, and the simplified form is made from the
 * traditional result. The edition's character folding is checked last and uses a map of its own.
 */
#include "data/records/ScriptForms.h"

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

ScriptForms::Pairs pairsOf(std::initializer_list<std::pair<const char*, const char*>> list)
{
    ScriptForms::Pairs pairs;
    for (const auto& [a, b] : list)
        pairs.append({QString::fromUtf8(a), QString::fromUtf8(b)});
    return pairs;
}

} // namespace

TEST(ScriptForms, PhraseStepsReplaceSequencesAndCharacterPassTakesSingleCharacters)
{
    ScriptForms forms({
        {QStringLiteral("trad"),
         {QStringLiteral("ab"), QStringLiteral("X")}}, // two characters: not in the character pass
        {QStringLiteral("trad"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("trad"), {QStringLiteral("d"), QString()}}, // dropped
        {QStringLiteral("trad_phrase"), {QStringLiteral("cd"), QStringLiteral("Y")}},
        {QStringLiteral("trad_phrase"), {QStringLiteral("cde"), QStringLiteral("Z")}},
        {QStringLiteral("simp"), {QStringLiteral("b"), QStringLiteral("c")}},
    });
    // With "cd" first, "cde" would turn into "Ye" and its own row would never match.
    EXPECT_EQ(forms.step(QStringLiteral("trad_phrase")), pairsOf({{"cde", "Z"}, {"cd", "Y"}})); // longest first
    // Here "a" becomes "b", "cde" and "cd" become "Z" and "Y", and the lone "d" vanishes but
    // leaves the space before it.
    EXPECT_EQ(forms.forms(QStringLiteral("ab cde cd d"), QStringLiteral("trad")), QStringLiteral("bb Z Y "));
    // The trad pass gives "bb" and simp turns both into "c"; simp alone would give "ac".
    EXPECT_EQ(forms.forms(QStringLiteral("ab"), QStringLiteral("simp")), QStringLiteral("cc")); // trad first, then simp
    // An unknown form name is treated as trad, while print returns the text as it is.
    EXPECT_EQ(forms.forms(QStringLiteral("ab"), QStringLiteral("other")), QStringLiteral("bb"));
    EXPECT_EQ(forms.forms(QStringLiteral("ab"), QStringLiteral("print")), QStringLiteral("ab"));
    EXPECT_EQ(forms.forms(QString(), QStringLiteral("simp")), QString());

    ScriptForms phraseOnly({{QStringLiteral("trad_phrase"), {QStringLiteral("ab"), QStringLiteral("X")}}});
    EXPECT_EQ(phraseOnly.forms(QStringLiteral("abab"), QStringLiteral("trad")), QStringLiteral("XX"));
}

TEST(ScriptForms, EditionConvertsTraditionalAndSimplified)
{
    test::TempDir dir;
    LangDb db(QStringLiteral("zh"), SqlDatabase::openReadOnly(test::buildChineseEdition(dir.path())));
    EXPECT_TRUE(db.hasCharForms());
    EXPECT_TRUE(db.charMode());
    EXPECT_EQ(db.wordJoin(), QString());

    const QString printed = QStringLiteral("甚麼在裏面，神愛世人");
    EXPECT_EQ(db.forms(printed, QStringLiteral("print")), printed);
    EXPECT_EQ(db.forms(printed, QStringLiteral("trad")), QStringLiteral("什麼在裡面，神愛世人"));
    EXPECT_EQ(db.forms(printed, QStringLiteral("simp")), QStringLiteral("什么在里面，神爱世人"));
    EXPECT_EQ(db.forms(printed, QStringLiteral("other")), db.forms(printed, QStringLiteral("trad")));

    // Plain text with the empty word joiner.
    const QList<PlaceText> plain = db.plainRange(Ref{43, 3, 16}, Ref{43, 3, 16});
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain.first().second, QStringLiteral("神愛世人，甚至將他的獨生子賜給他們"));
    // 甚 stays in 甚至, though 甚麼 became 什麼 above, so that replacement depends on the pair and not on
    // the single character.
    EXPECT_EQ(db.forms(plain.first().second, QStringLiteral("simp")),
              QStringLiteral("神爱世人，甚至将他的独生子赐给他们"));

    // Character folding: a later row replaces an earlier one; an empty target drops the character.
    EXPECT_EQ(db.charFold().value(QStringLiteral("為")), QStringLiteral("爲"));
    // 爱 goes back to 愛, the comma is dropped and 為 becomes 爲.
    EXPECT_EQ(LangDb::foldChars(QStringLiteral("神爱世人，因為"), db.charFold()), QStringLiteral("神愛世人因爲"));
}
