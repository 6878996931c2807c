// The credits' texts without a page: joining two credits, looking a credit text up, the font
// notices, and reading one pack's credits.

#include "ui/credits/CreditTexts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"
#include "ui/credits/PackCredits.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// A sentence of the second credit is dropped when enough of its words already stand in the first;
// the rest are added after a space. Both texts are trimmed, so one of blanks alone counts as
// empty.
TEST(MergeCreditPair, LeavesOutWhatTheFirstAlreadySays)
{
    struct Case
    {
        const char* name;
        QString a;
        QString b;
        QString merged;
    };
    // The two share cases sit on either side of the limit. In "The Open Bible reader recorded it."
    // five of six words are already said, so it goes. In "A human reader of Greek." only three of
    // five are, so it stays. "?!" has no words to compare and is kept.
    const Case cases[] = {
        {"first empty gives the second", u"  "_s, u" Read by B. "_s, u"Read by B."_s},
        {"second empty gives the first", u"Read by A."_s, QString(), u"Read by A."_s},
        {"equal texts once", u"Read by A."_s, u" Read by A. "_s, u"Read by A."_s},
        {"an equal sentence is dropped", u"The reader is A. It was recorded in 1992."_s,
         u"The reader is A. Each word plays alone."_s,
         u"The reader is A. It was recorded in 1992. Each word plays alone."_s},
        {"four fifths of the words said is said", u"Recorded by the Open Bible reader in 1992."_s,
         u"The Open Bible reader recorded it."_s, u"Recorded by the Open Bible reader in 1992."_s},
        {"three fifths is new", u"A human reader, 1992."_s, u"A human reader of Greek."_s,
         u"A human reader, 1992. A human reader of Greek."_s},
        {"punctuation and case do not count", u"Greek reading: Ann (Athens)."_s, u"greek reading; ann, athens!"_s,
         u"Greek reading: Ann (Athens)."_s},
        {"a sentence without words stays", u"Read by A."_s, u"?!"_s, u"Read by A. ?!"_s},
        {"Chinese sentences end at every full stop", u"由甲朗读。一九九二年录制。"_s, u"由甲朗读。每个字单独播放。"_s,
         u"由甲朗读。一九九二年录制。 每个字单独播放。"_s},
    };
    for (const Case& c : cases) {
        // The trace names the case in a failure message, and EXPECT lets the remaining cases run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeCreditPair(c.a, c.b), c.merged);
    }
}

TEST(MergeCreditPair, CutsSentencesOnlyBeforeMoreText)
{
    // The blanks between sentences belong to neither, so the two spaces after "Two!" vanish.
    EXPECT_EQ(creditSentences(u"One. Two!  Three? "_s), (QStringList{u"One."_s, u"Two!"_s, u"Three?"_s}));
    // The point in 2.1 has no blank after it and so ends nothing.
    EXPECT_EQ(creditSentences(u"Version 2.1 is here."_s), QStringList{u"Version 2.1 is here."_s});
    // A Chinese full stop cuts with or without a blank after it, and the last piece counts as a
    // sentence even without a stop.
    EXPECT_EQ(creditSentences(u"甲。乙。 丙"_s), (QStringList{u"甲。"_s, u"乙。"_s, u"丙"_s}));
}

// Sets only what sourceLine is tested with here; the credit lines and meta values stay empty.
PackCredits packWith(const QString& code, QMap<QString, QString> strings)
{
    PackCredits pack;
    pack.code = code;
    pack.strings = std::move(strings);
    return pack;
}

TEST(SourceLine, TakesThePrimaryPackThenTheBuiltInTablesThenEnglish)
{
    // Each key below ends its search at a different step. The German pack lacks some keys and
    // holds one empty text, so the search has to go on past it to the built-in tables or to the
    // English pack.
    const QList<PackCredits> packs{
        packWith(u"de"_s, {{u"xrefs.source"_s, u"Quelle: '''Torrey''' und ''Nave''"_s},
                           {u"js.audio_credit_reader"_s, QString()}}),
        packWith(u"en"_s, {{u"strongs.sources_os"_s, u"Open Scriptures Hebrew Bible"_s},
                           {u"js.audio_credit_reader"_s, u"Read by the English pack"_s}}),
    };
    EXPECT_EQ(sourceLine(u"xrefs.source"_s, u"de"_s, packs), u"Quelle: Torrey und Nave"_s)
        << "the primary pack first, without its wiki marks";
    EXPECT_EQ(sourceLine(u"js.audio_credit_reader"_s, u"de"_s, packs), u"Read by the English pack"_s)
        << "an empty text counts as none";
    EXPECT_EQ(sourceLine(u"strongs.sources_os"_s, u"de"_s, packs), u"Open Scriptures Hebrew Bible"_s);
    EXPECT_EQ(sourceLine(u"strongs.sources_strong"_s, u"de"_s, packs), u"Strong's dictionary"_s)
        << "the built-in English table last";
    EXPECT_EQ(sourceLine(u"app.results_n"_s, u"de"_s, packs), u"Ergebnisse: {n}"_s)
        << "the language's built-in table comes before English";
    // A key found nowhere gives no value at all, which a caller can tell from a text.
    EXPECT_EQ(sourceLine(u"no.such.key"_s, u"de"_s, packs), std::nullopt);
}

TEST(FontNotices, AreTheHeadOfTheCarriedLicenceFile)
{
    // Reads the licence file carried in the source tree, so a change to the head of that file can
    // fail this test.
    const QString notices = fontNotices(QStringLiteral(QF_SOURCE_ASSETS));
    EXPECT_TRUE(notices.startsWith(u"Noto fonts carried with Quillfold"_s)) << notices.toStdString();
    EXPECT_TRUE(notices.endsWith(u"Version 1.1."_s)) << "trimmed, before the licence text";
    EXPECT_FALSE(notices.contains(u"SIL OPEN FONT LICENSE"_s));

    test::TempDir dir;
    // A folder that does not exist gives an empty text and no failure.
    EXPECT_EQ(fontNotices(dir.path(u"none"_s)), QString());
    // The function is given the assets folder and finds fonts/OFL.txt below it, so the file is
    // written at that depth.
    dir.write(u"assets/fonts/OFL.txt"_s, "SIL OPEN FONT LICENSE Version 1.1\n\nPREAMBLE");
    EXPECT_EQ(fontNotices(dir.path(u"assets"_s)), u"SIL OPEN FONT LICENSE Version 1.1\n\nPREAMBLE"_s)
        << "a file that begins with the licence is kept whole";
}

// Joined on after the required edition tables and before the INSERT lines, because the SQL needs
// the table before its rows. No column is NOT NULL, so a row may leave out its address, licence or
// book.
const QString kCreditTables = uR"(
CREATE TABLE credit (text TEXT, url TEXT, licence TEXT, licence_url TEXT, kind TEXT, book INTEGER, ord INTEGER);
)"_s;

TEST(ReadPackCredits, GroupsCreditRowsAndOrdersThemByKindBookAndOrder)
{
    test::TempDir dir;
    // The rows are inserted out of order on purpose for the sorting. The Luther rows differ only
    // in kind, book and order, so they are one credit. Verse credits come first, then chapter,
    // then strongs; the picture row comes last although its book is 1 and its order 0.
    const QString path =
        test::buildEdition(dir.path(), u"de"_s, QString::fromLatin1(test::kRequiredEditionTables) + kCreditTables + uR"(
INSERT INTO meta VALUES ('label', 'Deutsch'), ('edition_note', NULL);
INSERT INTO string VALUES ('xrefs.source', 'Torrey'), ('app.credits', 'Quellen'), ('glossary.source', 'Glossar');
INSERT INTO credit VALUES
  ('Lexicon', NULL, NULL, NULL, 'strongs', NULL, 1),
  ('Luther 1912', 'https://example.org/luther', 'Public domain', NULL, 'verse', 40, 2),
  ('Luther 1912', 'https://example.org/luther', 'Public domain', NULL, 'verse', 1, 9),
  ('Notes', NULL, 'CC BY 4.0', 'https://creativecommons.org/licenses/by/4.0/', 'chapter', 2, 1),
  ('Other', NULL, NULL, NULL, 'picture', 1, 0),
  ('Luther 1912', 'https://example.org/luther', 'Public domain', NULL, 'chapter', 1, 1);
)"_s);
    SqlDatabase db = SqlDatabase::openReadOnly(path);
    const PackCredits credits = readPackCredits(u"de"_s, db);

    // A NULL column is expected as no value, not as an empty text.
    const QList<CreditLine> expected{
        {u"Luther 1912"_s, u"https://example.org/luther"_s, u"Public domain"_s, std::nullopt},
        {u"Notes"_s, std::nullopt, u"CC BY 4.0"_s, u"https://creativecommons.org/licenses/by/4.0/"_s},
        {u"Lexicon"_s, std::nullopt, std::nullopt, std::nullopt},
        {u"Other"_s, std::nullopt, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(credits.lines, expected) << "three Luther rows give one line, placed by its verse rows";
    // The fallback "missing" tells a key that was read with a NULL value from a key that was not
    // read at all.
    EXPECT_EQ(credits.meta.value(u"edition_note"_s, u"missing"_s), QString()) << "a NULL value reads as empty";
    EXPECT_EQ(credits.strings,
              (QMap<QString, QString>{{u"xrefs.source"_s, u"Torrey"_s}, {u"glossary.source"_s, u"Glossar"_s}}))
        << "only the credit keys of the string table";
}

TEST(ReadPackCredits, APackWithoutCreditOrStringTableHasNoLines)
{
    test::TempDir dir;
    // Only the meta table exists here. The absent credit and string tables must read as empty and
    // must not set the error.
    const QString path = test::buildSqlite(dir.path(u"lang_fr.sqlite"_s), uR"(
CREATE TABLE meta (key TEXT, value TEXT);
INSERT INTO meta VALUES ('version', 'LSG');
)"_s);
    SqlDatabase db = SqlDatabase::openReadOnly(path);
    const PackCredits credits = readPackCredits(u"fr"_s, db);
    EXPECT_TRUE(credits.lines.isEmpty());
    EXPECT_TRUE(credits.strings.isEmpty());
    EXPECT_FALSE(credits.error);
}

TEST(PackCredits, EditionIsTheNameThenTheVersionThenTheCode)
{
    struct Case
    {
        const char* name;
        QMap<QString, QString> meta;
        QString edition;
    };
    // An empty name is passed over like a missing one. With neither name nor version the code is
    // used in capitals, de becoming DE, and the label Deutsch is not considered.
    const Case cases[] = {
        {"edition name", {{u"edition_name"_s, u"Luther 1912"_s}, {u"version"_s, u"LUT"_s}}, u"Luther 1912"_s},
        {"empty name, version", {{u"edition_name"_s, QString()}, {u"version"_s, u"LUT"_s}}, u"LUT"_s},
        {"neither", {{u"label"_s, u"Deutsch"_s}}, u"DE"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackCredits pack;
        pack.code = u"de"_s;
        pack.meta = c.meta;
        EXPECT_EQ(pack.edition(), c.edition);
    }
}

} // namespace
} // namespace qf
