// The readers of the Hebrew and Greek sources, the word aligner, the transliterations and the
// dictionary glosses, over small pieces written like the carried files.
#include "OriginalSources.h"

#include <QSet>

#include <gtest/gtest.h>

#include "GreekSource.h"
#include "HebrewSource.h"
#include "PackFiles.h"
#include "SourceFiles.h"
#include "StrongsGloss.h"
#include "Transliteration.h"
#include "WordAligner.h"
#include "platform/Errors.h"

namespace qf {
namespace {

// The body goes in unescaped, so a test can pass broken markup through it while the XML around it
// stays well formed. It needs no root element of its own.
QString wrapOsis(const char* body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><osis xmlns=\"http://www.bibletechnologies.net/"
                          "2003/OSIS/namespace\"><osisText><div type=\"book\">") +
           QString::fromUtf8(body) + QStringLiteral("</div></osisText></osis>");
}

// An aggregate filled by position in placed(), so a change in the order of its fields has to be
// made there as well.
struct Placed
{
    int chapter;
    int verse;
    QString text;
    QString strongs;
};

// Keeps the order of book.words, so an index into the result names the same word as that index in
// the book. The psalm test below relies on this when it reads text from one and pos from the
// other.
std::vector<Placed> placed(const OriginalBook& book)
{
    std::vector<Placed> out;
    for (const OriginalWord& w : book.words)
        out.push_back({w.chapter, w.verse, w.text, w.strongs});
    return out;
}

// The lexicon decides about the letter and not about the number: H6529 and H1008 are missing from
// the set and still come out, while a letter is kept where the lettered id is an entry.
TEST(HebrewSource, LemmasBecomeTheLexiconsIds)
{
    // 1254 is present without a letter and 3068 with one, so "1254 a" has to fall back to H1254
    // and "3068 a" has to keep its letter.
    const QSet<QString> lexicon{QStringLiteral("H1254"), QStringLiteral("H7225"), QStringLiteral("H3068a")};
    const struct
    {
        const char* lemma;
        // Ids joined by a space in the order of the lemma. A prefix letter gives none, a leading
        // zero goes (0776 becomes H776), and two parts that fall back to the same id give it once,
        // as 1121 a and 1121 b do.
        const char* ids;
    } cases[] = {
        {"b/7225", "H7225"},
        {"1254 a", "H1254"}, // no lettered entry: the number alone
        {"3068 a", "H3068a"},
        {"c/m/6529", "H6529"},
        {"1008+", "H1008"},
        {"l", ""},
        {"d/0776", "H776"},
        {"1121 a/1121 b", "H1121"},
        {"c/430/3068 a", "H430 H3068a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strongsOfLemma(QString::fromUtf8(c.lemma), lexicon), QString::fromUtf8(c.ids)) << c.lemma;
}

// Places come from two sources, the verse map and the KJV notes inside the verses. What stands
// before the King James verse 1 of a psalm goes to verse 0.
TEST(HebrewSource, MovesVersesToKingJamesPlacesAndTitlesToVerseZero)
{
    // Covers a whole verse moved, two verses tied to one, and verses split into parts. For Ps.13.6
    // the part !a points to 13:5 and !b to 13:6, and a single place must come out.
    const HebrewVerseMap map = parseVerseMap(
        "<verseMap><book osisID=\"Ps\"><verse wlc=\"Ps.3.2\" kjv=\"Ps.3.1\" type=\"full\"/>"
        "<verse wlc=\"Ps.51.2\" kjv=\"Ps.51.1\" type=\"full\"/><verse wlc=\"Ps.51.3\" kjv=\"Ps.51.1\" type=\"full\"/>"
        "<verse wlc=\"Ps.13.6!a\" kjv=\"Ps.13.5\" type=\"partial\"/><verse wlc=\"Ps.13.6!b\" kjv=\"Ps.13.6\" "
        "type=\"partial\"/><verse wlc=\"Ps.9.21!b\" kjv=\"Ps.9.20!a\" type=\"partial\"/>"
        "</book></verseMap>");
    EXPECT_EQ(map.value(QStringLiteral("Ps.3.2")), std::make_pair(3, 1));
    EXPECT_EQ(map.value(QStringLiteral("Ps.13.6")), std::make_pair(13, 5)); // where the verse begins
    // Just the !b part of this verse is mapped, which says nothing about where the verse begins,
    // so it gets no entry.
    EXPECT_FALSE(map.contains(QStringLiteral("Ps.9.21")));
    // In Psalm 23 the note stands inside the verse: the word before it is title and the two after
    // it are verse 1. In Psalm 51 the map ties both 51.2 and 51.3 to 51:1, and the earlier one,
    // which has no note, joins the title.
    const QString xml = wrapOsis(
        // A title of its own verse, and one of two verses that the map ties to King James 51:1.
        "<chapter osisID=\"Ps.3\"><verse osisID=\"Ps.3.1\"><w lemma=\"4210\" morph=\"HNcmsa\">מִזְמ֥וֹר</w>"
        "<w lemma=\"l/1732\" morph=\"HR/Np\">לְ/דָוִ֑ד</w><seg type=\"x-sof-pasuq\">׃</seg></verse>"
        "<verse osisID=\"Ps.3.2\"><note>KJV:Ps.3.1</note><w lemma=\"3068\" morph=\"HNp\">יְהוָ֗ה</w></verse>"
        "</chapter><chapter osisID=\"Ps.23\"><verse osisID=\"Ps.23.1\"><w lemma=\"4210\">מִזְמ֥וֹר</w>"
        "<note>KJV:Ps.23.1</note><w lemma=\"3068\">יְהוָ֥ה</w><w lemma=\"7462 b\">רֹ֝עִ֗/י</w></verse></chapter>"
        "<chapter osisID=\"Ps.51\"><verse osisID=\"Ps.51.1\"><w lemma=\"5329\">לַ/מְנַצֵּ֗חַ</w></verse>"
        "<verse osisID=\"Ps.51.2\"><w lemma=\"935\">בְּֽ/בוֹא</w></verse>"
        "<verse osisID=\"Ps.51.3\"><note>KJV:Ps.51.1</note><w lemma=\"2603 a\">חָנֵּ֣/נִי</w></verse></chapter>"
        // A chapter without a title mark keeps its verse 1.
        "<chapter osisID=\"Ps.1\"><verse osisID=\"Ps.1.1\"><w lemma=\"835\">אַ֥שְֽׁרֵי</w></verse></chapter>");
    // The lexicon is empty here, so the ids below show what a lemma gives without any entry to
    // match.
    const OriginalBook book = readHebrewBook(xml.toUtf8(), 19, map, {});
    const std::vector<Placed> words = placed(book);
    // Psalm 1 comes last in the markup and first here: words are returned in order of chapter and
    // verse, not in the order they were read. The indices used below depend on that.
    const std::vector<std::pair<int, int>> places{{1, 1},  {3, 0},  {3, 0},  {3, 1},  {23, 0},
                                                  {23, 1}, {23, 1}, {51, 0}, {51, 0}, {51, 1}};
    ASSERT_EQ(words.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(std::make_pair(words[i].chapter, words[i].verse), places[i]) << i;
    EXPECT_EQ(words[2].text, QStringLiteral("לְדָוִ֑ד")); // the morpheme slash is not printed
    EXPECT_EQ(words[2].strongs, QStringLiteral("H1732"));
    // pos counts from 0 within a place, so the second title word of Psalm 3 has 1.
    EXPECT_EQ(book.words[2].pos, 1);
    // The first word of 23:1. Its count starts again at 0 although the title word before it came
    // from the same source verse.
    EXPECT_EQ(book.words[5].pos, 0);
    EXPECT_EQ(words[9].text, QStringLiteral("חָנֵּ֣נִי"));
    std::vector<std::tuple<int, int, QString>> verses;
    for (const OriginalVerse& v : book.verses)
        verses.emplace_back(v.chapter, v.verse, v.text);
    // Index 1 because Psalm 1:1 sorts ahead of it. The title has a running text of its own, with
    // the closing mark set straight after the last word.
    EXPECT_EQ(verses[1], std::make_tuple(3, 0, QStringLiteral("מִזְמ֥וֹר לְדָוִ֑ד׃")));
}

// The margin's reading sits in a w element inside a note, so a reader that took each w it met
// would count five words instead of four.
TEST(HebrewSource, BuildsTheRunningTextAndSkipsTheMarginsReadForms)
{
    // The separators differ in spacing: the maqqef joins its neighbours, the paseq has a space on
    // both sides, the sof pasuq follows its word directly and the closing letter is set off by a
    // space.
    const QString xml =
        wrapOsis("<chapter osisID=\"Mal.3\"><verse osisID=\"Mal.3.19\"><note>KJV:Mal.4.1</note>"
                 "<w lemma=\"3588 a\" morph=\"HC\">כִּֽי</w><seg type=\"x-maqqef\">־</seg><w lemma=\"2009\">הִנֵּ֤ה</w>"
                 "<seg type=\"x-paseq\">׀</seg><w type=\"x-ketiv\" lemma=\"3318\">הוצא</w><note type=\"variant\">"
                 "<catchWord>הוצא</catchWord><rdg type=\"x-qere\"><w lemma=\"3318\">הַיְצֵ֣א</w></rdg></note>"
                 "<w lemma=\"d/3117\">הַ/יּוֹם֙</w><note n=\"c\">We read one or more accents differently.</note>"
                 "<seg type=\"x-sof-pasuq\">׃</seg><seg type=\"x-pe\">פ</seg></verse></chapter>");
    HebrewVerseMap map;
    // The chapter changes along with the verse, so 3:19 has to end up as 4:1 in both numbers.
    map.insert(QStringLiteral("Mal.3.19"), {4, 1});
    const OriginalBook book = readHebrewBook(xml.toUtf8(), 39, map, {});
    ASSERT_EQ(book.words.size(), 4u);
    EXPECT_EQ(book.words[2].text, QStringLiteral("הוצא")); // the written form, as printed
    for (const OriginalWord& w : book.words)
        EXPECT_EQ(std::make_pair(w.chapter, w.verse), std::make_pair(4, 1));
    EXPECT_EQ(book.words[0].morph, QStringLiteral("HC"));
    ASSERT_EQ(book.verses.size(), 1u);
    // Neither note leaves anything behind, not even a doubled space where it stood.
    EXPECT_EQ(book.verses[0].text, QStringLiteral("כִּֽי־הִנֵּ֤ה ׀ הוצא הַיּוֹם֙׃ פ"));
}

TEST(HebrewSource, RefusesBrokenMarkup)
{
    // The w is still open when the verse ends, so the XML itself is not well formed.
    EXPECT_THROW(readHebrewBook(wrapOsis("<verse osisID=\"Gen.1.1\"><w>x</verse>").toUtf8(), 1, {}, {}), QfError);
    // This one is well formed, but the word stands outside a verse and so has no place to be filed
    // under.
    EXPECT_THROW(readHebrewBook(wrapOsis("<w lemma=\"1\">בְּ</w>").toUtf8(), 1, {}, {}), QfError);
}

// The accented file gives the printed words and the parsed file gives numbers and forms without
// accents. The two are matched verse by verse, and the printed side decides which words exist.
TEST(GreekSource, PairsAccentedWordsWithTheirNumbers)
{
    // Five, four and two words: the pilcrow and the dash are not counted. Rows whose text holds a
    // comma are quoted, the middle one is not, and both ways must read alike.
    const QByteArray accented = "chapter,verse,text\n"
                                "3,16,\"¶Οὕτως γὰρ ἠγάπησεν, ἀλλ’ ἔχῃ.\"\n"
                                "3,17,Καὶ πρῶτον λόγος — ἄλλος\n"
                                "14,24,\"Τῷ δὲ\"\n";
    // Each word is followed by its number and its form in braces. A second number and form before
    // the next word is another reading of the same word, not a word of its own.
    const QByteArray parsed = "chapter,verse,text\n"
                              "3,16,ουτως 3779 {ADV} γαρ 1063 {CONJ} ηγαπησεν 25 {V-AAI-3S} αλλ 235 {CONJ} "
                              "εχη 2192 {V-PAS-3S}\n"
                              // The printed verse has a word more, and πρωτον is read two ways.
                              "3,17,και 2532 {CONJ} πρωτον 4412 {ADV-S} 4413 {A-ASN-S} αλλος 243 {A-NSM}\n"
                              "14,24,τω 3588 {T-DSM} δε 1161 {CONJ}\n";
    const OriginalBook john = readGreekBook(accented, parsed, 43);
    ASSERT_EQ(john.words.size(), 11u);
    EXPECT_EQ(john.words[0].text, QStringLiteral("Οὕτως"));
    EXPECT_EQ(john.words[0].strongs, QStringLiteral("G3779"));
    EXPECT_EQ(john.words[2].text, QStringLiteral("ἠγάπησεν"));
    EXPECT_EQ(john.words[2].morph, QStringLiteral("V-AAI-3S"));
    EXPECT_EQ(john.words[3].text, QStringLiteral("ἀλλ’"));
    EXPECT_EQ(john.words[4].pos, 4);
    // Both readings are kept in file order, and morph lists its forms in the same order, so the
    // first number belongs to the first form.
    EXPECT_EQ(john.words[6].strongs, QStringLiteral("G4412 G4413"));
    EXPECT_EQ(john.words[6].morph, QStringLiteral("ADV-S A-ASN-S"));
    EXPECT_EQ(john.words[7].text, QStringLiteral("λόγος"));
    // The parsed row has no such word. It stays in the text with empty numbers and is the one
    // counted in unaligned.
    EXPECT_TRUE(john.words[7].strongs.isEmpty());
    // The word after the gap still finds its partner, so one extra word does not shift the numbers
    // of those behind it.
    EXPECT_EQ(john.words[8].strongs, QStringLiteral("G243"));
    EXPECT_EQ(john.unaligned, 1);
    EXPECT_EQ(john.verses[0].text, QStringLiteral("Οὕτως γὰρ ἠγάπησεν, ἀλλ’ ἔχῃ."));
    EXPECT_EQ(john.words[9].chapter, 14); // only Romans moves its doxology

    // The same rows read under another book number: 14:24 becomes 16:25, in the words and in the
    // verse alike.
    const OriginalBook romans = readGreekBook(accented, parsed, 45);
    EXPECT_EQ(std::make_pair(romans.words.back().chapter, romans.words.back().verse), std::make_pair(16, 25));
    EXPECT_EQ(romans.verses.back().verse, 25);
}

TEST(GreekSource, RefusesARowWithoutNumbers)
{
    // The header line is skipped, so it is the x in the chapter column that makes this throw.
    EXPECT_THROW(parseVerseCsv("chapter,verse,text\nx,1,λογος\n"), QfError);
    // Windows line ends, a comma inside quotes and doubled quotes together. The final line end
    // must not add an empty row.
    const QList<CsvVerse> rows = parseVerseCsv("chapter,verse,text\r\n1,2,\"a, \"\"b\"\"\"\r\n");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text, QStringLiteral("a, \"b\""));
}

// Each pair holds an index into a and one into b, with -1 where a word has no partner. No index is
// dropped or used twice, and both sides stay in order.
TEST(WordAligner, PairsEqualKeysAndKeepsEveryWord)
{
    using Pairs = QList<std::pair<int, int>>;
    const struct
    {
        QStringList a;
        QStringList b;
        // For a x b against a b, the x at index 1 gets -1 and b pairs 2 with 1. In a x c against a
        // y c, x and y differ but fill the same gap between equal neighbours, so they pair as 1
        // and 1.
        Pairs expected;
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, {{0, 0}, {1, 1}}},
        {{"a", "x", "b"}, {"a", "b"}, {{0, 0}, {1, -1}, {2, 1}}},
        {{"a", "b"}, {"a", "y", "b"}, {{0, 0}, {-1, 1}, {1, 2}}},
        {{"a", "x", "c"}, {"a", "y", "c"}, {{0, 0}, {1, 1}, {2, 2}}}, // a variant keeps its partner
        {{}, {"a"}, {{-1, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alignWords(c.a, c.b), c.expected) << qPrintable(c.a.join(u' ') + u'|' + c.b.join(u' '));
}

TEST(Transliteration, GivesOneSpellingPerWord)
{
    // Accents of chanting leave no trace, and a doubling dot does not double the letter:
    // hashāmayim has one sh. In rûaḥ the vowel written under the last letter is spoken before it.
    // A word without points gives its consonants alone, as hvtsʾ.
    const struct
    {
        const char* word;
        const char* translit;
    } hebrew[] = {
        {"בְּרֵאשִׁ֖ית", "berēʾshît"}, {"בָּרָ֣א", "bārāʾ"}, {"אֱלֹהִ֑ים", "ʾĕlōhîm"}, {"הַשָּׁמַ֖יִם", "hashāmayim"}, {"וְאֵ֥ת", "veʾēt"},
        {"הָאָֽרֶץ", "hāʾārets"},    {"ר֫וּחַ", "rûaḥ"},  {"קוֹל", "qôl"},       {"הוצא", "hvtsʾ"},       {"יִשְׂרָאֵל", "yisrāʾēl"},
    };
    for (const auto& c : hebrew)
        EXPECT_EQ(hebrewTranslit(QString::fromUtf8(c.word)), QString::fromUtf8(c.translit)) << c.word;
    // Rough breathing gives an h that takes over the capital (Houtōs) and follows an initial r
    // (rhēma). Double gamma becomes ng, an iota subscript and an apostrophe disappear, and a
    // diaeresis keeps two vowels apart.
    const struct
    {
        const char* word;
        const char* translit;
    } greek[] = {
        {"Οὕτως", "Houtōs"}, {"ἠγάπησεν", "ēgapēsen"}, {"υἱὸν", "hyion"}, {"ἄγγελος", "angelos"},
        {"ῥῆμα", "rhēma"},   {"χριστοῦ", "christou"},  {"ἀλλ’", "all"},   {"Ἰησοῦς", "Iēsous"},
        {"ψυχῇ", "psychē"},  {"ἀΐδιος", "aidios"},
    };
    for (const auto& c : greek)
        EXPECT_EQ(greekTranslit(QString::fromUtf8(c.word)), QString::fromUtf8(c.translit)) << c.word;
    // Case, accents, breathings, apostrophe, comma and space all go, and the final sigma becomes
    // the ordinary one, so spellings that differ in these alone fold to the same key.
    EXPECT_EQ(foldGreek(QStringLiteral("Ἀλλ’ ὅς,")), QStringLiteral("αλλοσ"));
}

// The gloss starts where the derivation ends and stops at the first break in the meaning, such as
// a comma, a bracket, a semicolon or the colon before the renderings.
TEST(StrongsGloss, TakesTheFirstMeaningAfterTheDerivation)
{
    const struct
    {
        QChar letter;
        // In the first entry the part up to the semicolon after H7218 is derivation. The italic
        // word after it is the meaning, and its braces are dropped. In the second, "be lofty" is
        // italic too but belongs to the root, so "sky" is taken.
        const char* raw;
        // Empty when an entry holds a derivation and nothing else. Lead-ins such as "properly,"
        // and quotation marks are not part of a gloss.
        const char* gloss;
    } cases[] = {
        {u'H',
         "<entryFree n=\"7225\"><def>From the same as <ref target=\"StrongsHebrew:7218\">H7218</ref>; the <hi "
         "rend=\"italic\">{first}</hi> in {place} {time} order or rank (specifically a <hi "
         "rend=\"italic\">firstfruit</hi>): - {beginning} chief</def></entryFree>",
         "first"},
        {u'H',
         "<entryFree n=\"8064\"><def>The second form being dual of an unused singular; from an unused root meaning "
         "to <hi rend=\"italic\">be lofty</hi>; the <hi rend=\"italic\">sky</hi> (as <hi "
         "rend=\"italic\">aloft</hi>; the dual perhaps): - {air} X {astrologer} heaven (-s).</def></entryFree>",
         "sky"},
        {u'H', "<entryFree n=\"8674\"><def>Of foreign derivation;<lb/> Tattenai a Persian: - Tatnai.</def></entryFree>",
         "Tattenai a Persian"},
        {u'G',
         "<entryFree n=\"00025\"><orth>ἀγαπάω</orth>perhaps from <orth>ἄγαν</orth>;<lb/><def>to love (in a social "
         "or\n moral sense):--(be-)love(-ed).</def></entryFree>",
         "to love"},
        {u'G',
         "<entryFree n=\"01063\"><def><orig>a primary particle;</orig><lb/>\n properly, assigning a reason (used in "
         "argument,\n explanation):--and, as</def></entryFree>",
         "assigning a reason"},
        {u'G',
         "<entryFree n=\"02889\"><def><orig>probably from the base of <ref "
         "target=\"StrongsGreek:2865\">G2865</ref>;</orig><lb/>\n orderly arrangement, i.e. decoration;\n by "
         "implication, the world:--adorning, world.</def></entryFree>",
         "orderly arrangement"},
        {u'G', "<entryFree n=\"03203\"><def>Not Used</def></entryFree>", "Not Used"},
        {u'H',
         "<entryFree n=\"3808\"><def> <hi rend=\"italic\">lo</hi>; a primitive particle;<lb/> <hi "
         "rend=\"italic\">not</hi> (the simple negation): - X before</def></entryFree>",
         "not"},
        {u'G',
         "<entryFree n=\"00846\"><def>the reflexive pronoun self, used (alone or in the compound <ref "
         "target=\"StrongsGreek:1438\">G1438</ref>) of the third person:--her, it</def></entryFree>",
         "the reflexive pronoun self"},
        {u'G',
         "<entryFree n=\"01473\"><def><orig>a primary pronoun of the first person I</orig><lb/> :--I, "
         "me.</def></entryFree>",
         "I"}, // all derivation: the first rendering
        {u'H', "<entryFree n=\"9\"><def>A primitive root;</def></entryFree>", ""},
        // The derivation runs on past the dictionary's marks: the meaning starts where it ends.
        {u'G',
         "<entryFree n=\"00032\"><orth>ἄγγελος</orth> <orth rend=\"bold\" type=\"trans\">ángelos</orth> <pron "
         "rend=\"italic\">ang'-el-os</pron><lb/> from <orth>ἀγγέλλω</orth> (probably derived from <ref "
         "target=\"StrongsGreek:71\">G71</ref>;<lb/> <def>compare <ref target=\"StrongsGreek:34\">G34</ref>) (to "
         "bring tidings); a messenger; especially an \"angel\":--angel.</def></entryFree>",
         "a messenger"},
        {u'G',
         "<entryFree n=\"00077\"><def><orig>from <ref target=\"StrongsGreek:1\">G1</ref>;</orig><lb/> and <ref "
         "target=\"StrongsGreek:1160\">G1160</ref>; costless, i.e. gratuitous:--without expense.</def></entryFree>",
         "costless"},
        {u'G',
         "<entryFree n=\"04130\"><orth>πλήθω</orth> <orth rend=\"bold\" type=\"trans\">plḗthō</orth> <pron "
         "rend=\"italic\">play'-tho</pron><lb/> <def>a prolonged form of a primary</def> <orth>πλέω</orth> <pron "
         "rend=\"italic\">pleh'-o</pron><lb/> (which appears only in certain tenses);<lb/> <def>to \"fill\" "
         "(literally or figuratively):--accomplish.</def></entryFree>",
         "to fill"},
        {u'G',
         "<entryFree n=\"02983\"><def><orig>a prolonged form of a primary verb, which is use only in certain "
         "tenses; to take (properly, to get hold of; whereas <ref target=\"StrongsGreek:1209\">G1209</ref> is "
         "passive;</orig><lb/> while <ref target=\"StrongsGreek:138\">G138</ref> is more violent):--take."
         "</def></entryFree>",
         "to take"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strongsGloss(QString::fromUtf8(c.raw), c.letter), QString::fromUtf8(c.gloss)) << c.raw;
    // The entries are picked by index, so a case added before the eleventh changes this check. The
    // middle entry has no number to file it under and is left out.
    const QHash<QString, QString> glosses = strongsGlosses(
        {QString::fromUtf8(cases[0].raw), QStringLiteral("<entryFree n=\"x\"/>"), QString::fromUtf8(cases[10].raw)},
        u'H');
    // An entry without a meaning keeps its key with an empty gloss. QString() compares equal to an
    // empty string, so it does not matter which of the two is stored.
    EXPECT_EQ(glosses, (QHash<QString, QString>{{QStringLiteral("H7225"), QStringLiteral("first")},
                                                {QStringLiteral("H9"), QString()}}));
}

TEST(OriginalSources, FillsWhatTheLexiconLacksFromTheWords)
{
    QList<LexiconEntry> lexicon;
    // Has a definition but no lemma or transliteration, so those two are what the words must
    // supply.
    lexicon << LexiconEntry{QStringLiteral("G3203"), {}, {}, {}, {}, QStringLiteral("Not Used"), {}, {}};
    // Has both already, and the word given for it below is an inflected form that must not replace
    // them.
    lexicon << LexiconEntry{
        QStringLiteral("G26"), QStringLiteral("ἀγάπη"), QStringLiteral("agápē"), {}, {}, {}, {}, {}};
    const auto word = [](const char* text, const char* strongs) {
        OriginalWord w;
        w.book = 40;
        w.text = QString::fromUtf8(text);
        w.strongs = QString::fromUtf8(strongs);
        return w;
    };
    // For G3203 the form λόγον comes twice, once in a word that carries two numbers, and λόγος
    // once. The lemma taken is λόγον although λόγος comes first.
    fillLexiconGaps(
        lexicon, {word("λόγος", "G3203"), word("λόγον", "G3203"), word("λόγον", "G3203 G9999"), word("ἀγάπην", "G26")});
    ASSERT_EQ(lexicon.size(), 3);
    EXPECT_EQ(lexicon[0].lemma, QStringLiteral("λόγον"));
    EXPECT_EQ(lexicon[0].translit, QStringLiteral("logon"));
    EXPECT_EQ(lexicon[0].definition, QStringLiteral("Not Used"));
    EXPECT_EQ(lexicon[1].lemma, QStringLiteral("ἀγάπη")); // the dictionary's own stays
    // An id that the words use and the lexicon lacks gets a new entry behind the existing ones.
    EXPECT_EQ(lexicon[2].id, QStringLiteral("G9999"));
    EXPECT_EQ(lexicon[2].lemma, QStringLiteral("λόγον"));
}

TEST(SourceFiles, UnpacksGzipAndRefusesADamagedStream)
{
    // Very repetitive text packs to a small fraction of its length, so the unpacker has to produce
    // far more bytes than it is given.
    const QByteArray text = QByteArray("בְּרֵאשִׁ֖ית ").repeated(5000);
    EXPECT_EQ(gunzipBytes(gzipBytes(text)), text);
    const QByteArray packed = gzipBytes(text);
    // The header is intact and the data simply stops, so the unpacker must notice the missing end
    // instead of returning what it has so far.
    EXPECT_THROW(gunzipBytes(packed.left(packed.size() / 2)), QfError);
    EXPECT_THROW(gunzipBytes("not gzip"), QfError);
    EXPECT_THROW(readSourceFile(QStringLiteral("/nonexistent/Gen.xml.gz")), QfError);
}

} // namespace
} // namespace qf
