/*
 * Checks the text folding functions against pairs of input and expected output. foldWord reduces
 * one word by the rules of its language, foldAccentsLite and scriptFold work on running text,
 * foldChars applies a map given by the caller, and heKey strips Hebrew accents but keeps the vowel
 * points.
 */
#include "data/records/Folding.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(Folding, FoldWordCases)
{
    // The language decides about elision: the same "L’Homme" folds to "homme" in French and to
    // "l’homme" in English.
    const struct
    {
        const char* name;
        const char* word;
        const char* lang;
        const char* folded;
    } cases[] = {
        {"guillemets and comma", "«Dieu»,", "fr", "dieu"},
        {"French elision", "L’Homme", "fr", "homme"},
        {"plain apostrophe elision", "qu'il", "fr", "il"},
        {"two clitics", "donne-le-moi", "fr", "donne"},
        {"euphonic t", "a-t-il", "fr", "a"},
        {"English keeps elision", "L’Homme", "en", "l’homme"},
        {"inner punctuation stays", "(well-known)", "en", "well-known"},
        {"opening bracket leads only", "word(", "en", "word("},
        {"Spanish inverted marks", "¿Quién?", "es", "quién"},
        {"only punctuation", "—;.", "en", ""},
        {"Hebrew points and sof pasuq", "בָּרָ֣א׃", "he", "ברא"},
        {"Arabic alef wasla and marks", "ٱلْحَمْدُ", "ar", "الحمد"},
        {"empty", "", "en", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foldWord(QString::fromUtf8(c.word), QString::fromUtf8(c.lang)), QString::fromUtf8(c.folded));
    }
}

TEST(Folding, AccentsScriptAndCharacterTables)
{
    EXPECT_EQ(foldAccentsLite(QStringLiteral("Élie")), QStringLiteral("Élie")); // capitals are not in the table
    EXPECT_EQ(foldAccentsLite(QStringLiteral("élie")), QStringLiteral("elie"));
    EXPECT_EQ(foldAccentsLite(QStringLiteral("cœur")), QStringLiteral("coeur"));
    EXPECT_EQ(foldAccentsLite(QStringLiteral("naïve façade æon")), QStringLiteral("naive facade aeon"));
    // Built at run time so that the text has its own heap block; isSharedWith can then tell the
    // same buffer from an equal copy.
    const QString plain = QString::fromLatin1("plain");
    EXPECT_TRUE(foldAccentsLite(plain).isSharedWith(plain)); // nothing to fold: the same text

    EXPECT_EQ(scriptFold(QStringLiteral("Grace, peace.")), QStringLiteral("Grace, peace."));
    EXPECT_EQ(scriptFold(QStringLiteral("אֱלֹהִ֑ים")), QStringLiteral("אלהים"));

    // The last key lies outside the 16-bit range and takes two UTF-16 units, so the lookup must go
    // by whole characters. "é·t𝔄" becomes "e", nothing, an unmapped "t" and "A".
    const CharFoldMap map{{QStringLiteral("é"), QStringLiteral("e")},
                          {QStringLiteral("·"), QString()},
                          {QStringLiteral("𝔄"), QStringLiteral("A")}};
    EXPECT_EQ(foldChars(QStringLiteral("é·t𝔄"), map), QStringLiteral("etA"));
    EXPECT_EQ(foldChars(QStringLiteral("é"), {}), QStringLiteral("é"));
}

TEST(HeKey, DropsAccentsMetegPaseqAndSofPasuqButKeepsPoints)
{
    // Taking out a free-standing paseq leaves two spaces side by side, so runs of white space must
    // shrink to one for the third case to match.
    const struct
    {
        const char* name;
        QString text;
        QString key;
    } cases[] = {
        {"accent", u"בְּרֵאשִׁ֖ית"_s, u"בְּרֵאשִׁית"_s},
        {"meteg", u"הָֽאָרֶץ"_s, u"הָאָרֶץ"_s},
        {"paseq and sof pasuq", u"אֱלֹהִים ׀ הָאָרֶץ׃"_s, u"אֱלֹהִים הָאָרֶץ"_s},
        {"maqaf and dagesh stay", u"אֶת־הַשָּׁמַיִם"_s, u"אֶת־הַשָּׁמַיִם"_s},
        {"white space", u"  אֵת \t  הָאָרֶץ "_s, u"אֵת הָאָרֶץ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(heKey(c.text), c.key);
    }
}
