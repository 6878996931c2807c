/*
 * Checks the keys and comparisons that decide when two written forms of an original word are the
 * same. greekFormKey levels case, grave against acute accents and surrounding punctuation;
 * verseFormsOf lists one form per distinct key for a Strong's number in a verse, and sameAsRoot
 * compares a form with the dictionary lemma. chars() and word() build the input.
 */
#include "data/original/VerseForms.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Takes code units, because precomposed, combining, oxia and tonos characters can look the same in
// a literal.
QString chars(std::initializer_list<char16_t> units)
{
    QString out;
    for (const char16_t u : units)
        out.append(QChar(u));
    return out;
}

// Kind w is a shown word; the tests pass l for one that is never shown.
OrigWord word(const QString& text, const QString& strongs, const QString& qere = {}, const QString& kind = u"w"_s)
{
    OrigWord w;
    w.text = text;
    w.strongs = strongs;
    w.strongsQere = qere;
    w.kind = kind;
    return w;
}

} // namespace

TEST(GreekFormKey, TurnsEveryVariaIntoItsOxiaOrTonosCharacter)
{
    const struct
    {
        char16_t varia;
        char16_t oxia;
    } cases[] = {
        {0x1F02, 0x1F04}, {0x1F70, 0x03AC}, {0x1F72, 0x03AD}, {0x1FB2, 0x1FB4},
        {0x1FBA, 0x0386}, {0x1FD2, 0x0390}, {0x1FE2, 0x03B0}, {0x1FFA, 0x038F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.varia, 16).toStdString());
        // The key is lower case, so the capital pair 1FBA and 0386 is expected as 03AC.
        EXPECT_EQ(greekFormKey(chars({c.varia})), chars({c.oxia}).toLower());
    }
    // A separate combining grave is a mark and stays.
    EXPECT_EQ(greekFormKey(chars({0x03B1, 0x0300})), chars({0x03B1, 0x0300}));
}

TEST(GreekFormKey, TheVariaTableHasOnePairForEachGraveCharacterOfGreekExtended)
{
    int pairs = 0;
    for (char16_t c = 0x1F00; c < 0x2000; ++c) {
        const QString one(QChar{c});
        if (!QChar(c).isLetter())
            continue;
        if (one.normalized(QString::NormalizationForm_D).contains(QChar(0x0300))) {
            ++pairs;
            // A character missing from the table would come back merely in lower case, which is
            // what this rules out.
            EXPECT_NE(greekFormKey(one), one.toLower()) << std::hex << int(c);
        }
    }
    // Three of the 61 are spacing symbols, which the key drops before the table is asked.
    EXPECT_EQ(pairs, 58);
}

TEST(GreekFormKey, CapitalGraveFormWithCommaKeysLikeLowerAcuteForm)
{
    // "Καὶ," and "καί"
    const QString capitalGrave = chars({0x039A, 0x03B1, 0x1F76}) + u","_s;
    const QString lowerAcute = chars({0x03BA, 0x03B1, 0x03AF});
    EXPECT_EQ(greekFormKey(capitalGrave), greekFormKey(lowerAcute));
    // A digit, a space and a dot leave no letters and so an empty key.
    EXPECT_EQ(greekFormKey(u"1 ·"_s), QString());
}

TEST(VerseForms, ShownFormDropsSlashesAndEdges)
{
    // The space after the first slash survives, the second slash closes up and the final stop is
    // trimmed.
    EXPECT_EQ(formShown(u"ו/ ה/ארץ."_s), u"ו הארץ"_s);
    EXPECT_EQ(formShown(u"«λόγος»,"_s), u"λόγος"_s);
    EXPECT_EQ(formShown(u"—"_s), QString());
}

TEST(VerseForms, OneFormPerDistinctKeyAtItsFirstPlace)
{
    const QString kai = chars({0x03BA, 0x03B1, 0x1F76});      // καὶ
    const QString kaiAcute = chars({0x039A, 0x03B1, 0x03AF}); // Καί
    const QList<OrigWord> words = {
        word(kai, u"G2532"_s),
        word(u"λόγος"_s, u"G3056"_s),
        word(kaiAcute + u","_s, u"G2532"_s),
        word(u"καίπερ"_s, u"G2532 G4007"_s),
        word(u"·"_s, u"G2532"_s),
        word(u"ἔπεσεν"_s, u"G4098"_s, u""_s, u"l"_s),
    };
    const QList<VerseForm> forms = verseFormsOf(words, u"G2532"_s);
    // The first and third words share a key, so the first stands for both. καίπερ counts because
    // one of its two ids is G2532, and the lone dot drops out for having no letters.
    ASSERT_EQ(forms.size(), 2);
    EXPECT_EQ(forms[0].word.text, kai);
    EXPECT_EQ(forms[1].word.text, u"καίπερ"_s);
    EXPECT_FALSE(forms[0].hebrew);
    EXPECT_TRUE(verseFormsOf(words, u"G4098"_s).isEmpty()) << "a word never shown carries nothing";
}

TEST(VerseForms, ReadFormIdCountsAndHebrewKeysIgnoreAccents)
{
    // The same form once with an accent and once without, then a second form with the id only as read.
    const QString plain = u"דָּבָר"_s;
    const QString accented = u"דָּבָ֑ר"_s;
    const QList<OrigWord> words = {
        word(plain, u"H1697"_s),
        word(accented, u"H1697"_s),
        word(u"הַ/דָּבָר"_s, u"H9999"_s, u"H1697"_s),
    };
    const QList<VerseForm> forms = verseFormsOf(words, u"H1697"_s);
    ASSERT_EQ(forms.size(), 2);
    EXPECT_TRUE(forms[0].hebrew);
    EXPECT_EQ(forms[1].word.strongsQere, u"H1697"_s);
}

TEST(VerseForms, SameAsRoot)
{
    const QString oxia = chars({0x1F00, 0x03B3, 0x03AC, 0x03C0, 0x03B7}); // ἀγάπη with tonos
    // 1F71 is the oxia twin of the tonos character 03AC; both stand for the same accented alpha.
    const QString withOxiaChar = chars({0x1F00, 0x03B3, 0x1F71, 0x03C0, 0x03B7});
    const struct
    {
        const char* name;
        VerseForm form;
        QString lemma;
        // Blank or letterless input is never the same as the root: "·" against "·" is false
        // although the strings are equal.
        bool same;
    } cases[] = {
        {"oxia against tonos", {word(withOxiaChar, u"G26"_s), false}, oxia, true},
        {"grave and a comma",
         {word(chars({0x1F00, 0x03B3, 0x1F70, 0x03C0, 0x03B7}) + u","_s, u"G26"_s), false},
         oxia,
         true},
        {"empty lemma", {word(oxia, u"G26"_s), false}, u"  "_s, false},
        {"no letters", {word(u"·"_s, u"G26"_s), false}, u"·"_s, false},
        {"another word", {word(u"ἀγαπάω"_s, u"G25"_s), false}, oxia, false},
        {"Hebrew without accents", {word(u"אֱלֹהִ֑ים"_s, u"H430"_s), true}, u"אֱלֹהִים"_s, true},
        // The text writes a word's morphemes apart; the dictionary form has no slashes.
        {"Hebrew with morpheme slashes", {word(u"וְ/הָ/אָ֣רֶץ"_s, u"H776"_s), true}, u"וְהָאָרֶץ"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameAsRoot(c.form, c.lemma), c.same);
    }
}
