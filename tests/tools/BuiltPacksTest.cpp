// Checks over the packs the build made from the SWORD modules; skipped when they were not built.
#include <map>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <markupfiltmgr.h>
#include <sqlite3.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <zlib.h>

#include "PackFiles.h"
#include "ReviewedCovers.h"
#include "VerseAlignment.h"
#include "data/records/TaggedText.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/WordSets.h"
#include "platform/Json.h"
#include "platform/sql/SqlDatabase.h"
#include "support/TempDir.h"

namespace qf {
namespace {

// Two folders come in as string literals from the build settings, which QStringLiteral needs. The
// plain .sqlite packs are read from kWork, while the manifest and the gzipped copies it names are
// read from kOut.
const QString kWork = QStringLiteral(QF_PACKS_WORK);
const QString kOut = QStringLiteral(QF_PACKS_OUT);

QString packPath(const QString& name)
{
    return kWork + u'/' + name;
}

// This has to be a macro: GTEST_SKIP returns from the function it is written in, so inside a
// helper it would leave only the helper and the test would go on. Used within a loop it ends the
// whole test, not just that round. The argument is evaluated again for the message.
#define REQUIRE_PACK(name)                                                                                             \
    if (!QFile::exists(packPath(name)))                                                                                \
    GTEST_SKIP() << "pack not built: " << qPrintable(packPath(name))

// A file that cannot be opened gives the same empty array as an empty file, so callers notice a
// missing file only through the size, digest or content they compare next.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Unpacks a whole gzip file in memory. An empty result stands for failure of any kind, and also
// for a stream that holds no data.
QByteArray gunzip(const QByteArray& packed)
{
    z_stream stream{};
    // Window bits of 15 allow the largest deflate window, and adding 16 makes zlib expect a gzip
    // header and trailer instead of its own wrapper. With plain 15 a .gz file would be refused at
    // its first bytes.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    QByteArray out;
    char buffer[1 << 16];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    // inflate gives Z_OK as long as it makes progress. A finished stream ends the loop with
    // Z_STREAM_END, damaged data with an error, and cut-off input with Z_BUF_ERROR once nothing
    // more can be read, so the loop cannot spin on bad input.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the room left over, so the difference is what this round wrote. If 64536 of
        // the 65536 bytes are still free, 1000 bytes are appended.
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    // Z_STREAM_END comes only after the gzip trailer's checksum and length have matched. Output
    // gathered before an error is dropped, so a half-read file is not taken for a whole one.
    return result == Z_STREAM_END ? out : QByteArray();
}

// Digest of every ordinary table's rows, table by table; the "built_at" row of meta is left out.
std::map<QString, QByteArray> tableDigests(const QString& path)
{
    SqlDatabase db = SqlDatabase::openReadOnly(path);
    std::map<QString, QByteArray> digests;
    // A virtual table is skipped by its CREATE statement, but the ordinary tables in which a
    // full-text index keeps its data are listed in sqlite_master too, so the index contents are
    // still part of the comparison.
    SqlStatement tables = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY name"));
    QStringList names;
    while (tables.next())
        names << tables.text(0);
    for (const QString& name : names) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The rows are read through the SQLite C interface because the number and types of the
        // columns differ from table to table and are asked for at run time.
        sqlite3_stmt* rows = nullptr;
        // No order is asked for, so the digest depends on the order in which SQLite hands out the
        // rows as well as on their values. The same rows stored in another order can give another
        // digest.
        const QByteArray sql = "SELECT * FROM \"" + name.toUtf8() + "\"";
        // An ASSERT cannot be used in a function that returns a value. If preparing fails, the
        // statement stays null, stepping it does not give SQLITE_ROW, and finalizing null does
        // nothing, so the code below still runs through.
        EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &rows, nullptr), SQLITE_OK);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            // The first column of meta is taken as the key. This one row has to be left out
            // because two builds carry different build times even when the rest is the same.
            if (name == u"meta" &&
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))) == "built_at")
                continue;
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                // The type is read before the value: asking for a blob may convert the column, and
                // SQLite does not define the reported type after a conversion.
                const int type = sqlite3_column_type(rows, c);
                // A NULL or zero-length value gives a null pointer, which is why an empty literal
                // stands in for it below. The byte count is asked for after this call, so it is
                // the length of the converted value.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, c));
                // The type number keeps values apart that have equal bytes: integer 1 goes in as
                // "1:1" and text "1" as "3:1", NULL as "5:" and empty text as "3:". The closing
                // byte 1F marks where a column ends, so "ab","c" and "a","bc" do not give the same
                // input.
                hash.addData(QByteArray::number(type) + ':' +
                             QByteArray(bytes ? bytes : "", sqlite3_column_bytes(rows, c)) + '\x1f');
            }
            // Byte 1E ends the row, so values cannot move from one row to the next without
            // changing the digest.
            hash.addData("\x1e");
        }
        sqlite3_finalize(rows);
        digests[name] = hash.result();
    }
    return digests;
}

// Gives the tagged text of one verse as the pack stores it, with its marks; callers pass it
// through plainText or parseTagged. A verse without a row gives an empty string and leaves `red`
// as it was, so a string used for a second verse would then still hold the first verse's value.
QString unitText(SqlDatabase& db, int book, int chapter, int verse, QString* red = nullptr)
{
    SqlStatement s = db.prepare(QStringLiteral("SELECT text, red FROM unit WHERE book=?1 AND chapter=?2 AND verse=?3"),
                                book, chapter, verse);
    if (!s.next())
        return {};
    if (red)
        *red = s.textOr(1);
    return s.text(0);
}

TEST(BuiltPacks, EnglishHoldsEveryKingJamesVerse)
{
    REQUIRE_PACK("lang_en.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite")));
    // Book and chapter are folded into one number to count chapters. Psalm 119 becomes 19119, and
    // since no chapter number reaches 1000, two chapters cannot meet on one value. As many
    // distinct seq values as rows means that no two verses share a place in the reading order.
    SqlStatement s = db.prepare(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT book * 1000 + chapter), COUNT(DISTINCT seq) FROM unit"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer(0), 31102);
    EXPECT_EQ(s.integer(1), 1189);
    EXPECT_EQ(s.integer(2), 31102);
    // The English edition is itself the King James text, so each verse must have a cover row that
    // points to its own chapter and verse. The join drops cover rows whose unit does not exist.
    SqlStatement cov = db.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM cov c JOIN unit u ON u.book=c.book AND u.chapter=c.chapter AND u.verse=c.verse "
        "WHERE c.kchapter=c.chapter AND c.kverse=c.verse"));
    ASSERT_TRUE(cov.next());
    EXPECT_EQ(cov.integer(0), 31102);
    // The Hebrew letter headings of Psalm 119 are kept in para and not in the verse text. This one
    // is attached to verse 1 with word -1, a value that cannot be the index of a word.
    SqlStatement section = db.prepare(
        QStringLiteral("SELECT word, text FROM para WHERE book=19 AND chapter=119 AND verse=1 AND kind='section'"));
    ASSERT_TRUE(section.next());
    EXPECT_EQ(section.integer(0), -1);
    EXPECT_EQ(section.text(1), QStringLiteral("א ALEPH."));
    // The double quotes belong to the MATCH expression and make the term a plain string. This
    // shows that the index was filled, not only that its table exists.
    SqlStatement fts = db.prepare(QStringLiteral("SELECT COUNT(*) FROM verse_fts WHERE verse_fts MATCH ?1"),
                                  QStringLiteral("\"god\""));
    ASSERT_TRUE(fts.next());
    EXPECT_GT(fts.integer(0), 3000);
}

TEST(BuiltPacks, GenesisOneOneCarriesItsStrongsNumbers)
{
    REQUIRE_PACK("lang_en.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite")));
    const QString text = unitText(db, 1, 1, 1);
    EXPECT_EQ(plainText(text), QStringLiteral("In the beginning God created the heaven and the earth."));
    const QList<Word> words = parseTagged(text);
    // Tags are gathered by the word as printed, so words that occur more than once, such as "the",
    // share one entry. Punctuation stays on the word, hence the key "earth." with its full stop.
    std::map<QString, QStringList> tagsOf;
    for (const Word& w : words)
        tagsOf[w.text] += w.tags;
    EXPECT_EQ(tagsOf[QStringLiteral("beginning")], QStringList{QStringLiteral("H7225")});
    EXPECT_EQ(tagsOf[QStringLiteral("God")], QStringList{QStringLiteral("H430")});
    EXPECT_EQ(tagsOf[QStringLiteral("created")], QStringList{QStringLiteral("H1254")});
    EXPECT_EQ(tagsOf[QStringLiteral("heaven")], QStringList{QStringLiteral("H8064")});
    EXPECT_EQ(tagsOf[QStringLiteral("earth.")], QStringList{QStringLiteral("H776")});
    EXPECT_TRUE(tagsOf[QStringLiteral("In")].isEmpty());
    SqlStatement tag = db.prepare(QStringLiteral("SELECT COUNT(*) FROM tag WHERE strongs='H430' AND book=1 AND "
                                                 "chapter=1 AND verse=1"));
    ASSERT_TRUE(tag.next());
    // The tag table is filled apart from the tagged text, so both are checked: one row for this
    // number in this verse, matching the single "God" above.
    EXPECT_EQ(tag.integer(0), 1);
}

TEST(BuiltPacks, WordsOfChristAreRedAndAddedWordsSupplied)
{
    REQUIRE_PACK("lang_en.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite")));
    QString red;
    QString text = unitText(db, 43, 3, 16, &red);
    // Which words are red is stored in a column of its own, not in the text, so it has to be
    // handed to the parser together with the verse it belongs to.
    QList<Word> words = parseTagged(text, false, red);
    ASSERT_FALSE(words.isEmpty());
    for (const Word& w : words)
        EXPECT_TRUE(w.red) << qPrintable(w.text);

    // Matthew 3:15: the narrator is black, the Lord's answer red, "it to be so" supplied.
    text = unitText(db, 40, 3, 15, &red);
    words = parseTagged(text, false, red);
    // The checks below read fixed positions up to 7, so a short or empty list must end the test
    // here. Counting from 0, the verse opens "And Jesus answering said unto him, Suffer it", which
    // puts "Jesus" at 1, "Suffer" at 6 and "it" at 7.
    ASSERT_GT(words.size(), 8);
    EXPECT_EQ(words[1].text, QStringLiteral("Jesus"));
    EXPECT_FALSE(words[1].red);
    EXPECT_EQ(words[6].text, QStringLiteral("Suffer"));
    EXPECT_TRUE(words[6].red);
    EXPECT_TRUE(words[7].supplied);
    EXPECT_TRUE(words[7].red);
    // The verse returns to the narrator after the answer, so the red must also stop again, not
    // only start in the right place.
    EXPECT_FALSE(words.last().red);

    // Genesis 1:4 reads "that it was good", with "it was" supplied by the translators. Supplied
    // words are marked in the text itself, so the red column is not needed here.
    words = parseTagged(unitText(db, 1, 1, 4));
    QStringList supplied;
    for (const Word& w : words) {
        if (w.supplied)
            supplied << w.text;
    }
    EXPECT_EQ(supplied, (QStringList{QStringLiteral("it"), QStringLiteral("was")}));
}

// Every unit of an edition, read back through the tagged-text parser, gives the text SWORD itself
// renders for that verse (pilcrows aside, which the tagged form keeps as marks).
void expectUnitsMatchSword(const QString& pack, const char* module, bool suppliedSetApart = false)
{
    // The ASSERT below leaves only this helper and not the calling test, so callers should not do
    // further work that relies on it having passed.
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(pack));
    // The plain-text filter makes SWORD drop the module's markup while rendering. The manager
    // takes over the filter object and deletes it.
    sword::SWMgr mgr(QF_SWORD_DIR, true, new sword::MarkupFilterMgr(sword::FMT_PLAIN), false, false);
    // With these options on, numbers, notes and headings would be mixed into the rendered verse
    // and differ from the pack, which does not print them among its words.
    mgr.setGlobalOption("Strong's Numbers", "Off");
    mgr.setGlobalOption("Footnotes", "Off");
    mgr.setGlobalOption("Headings", "Off");
    mgr.setGlobalOption("Words of Christ in Red", "Off");
    sword::SWModule* m = mgr.getModule(module);
    ASSERT_NE(m, nullptr);
    SqlStatement units = db.prepare(QStringLiteral("SELECT book, chapter, verse, text FROM unit ORDER BY seq"));
    int checked = 0;
    int wrong = 0;
    while (units.next()) {
        const int book = static_cast<int>(units.integer(0));
        sword::VerseKey key;
        // The packs number the books 1 to 66, while a VerseKey counts within a testament: John,
        // book 43, becomes testament 2, book 4. The parts are set from the largest to the smallest
        // because setting a book puts the chapter and verse back to their start.
        key.setTestament(book > 39 ? 2 : 1);
        key.setBook(static_cast<char>(book > 39 ? book - 39 : book));
        key.setChapter(static_cast<int>(units.integer(1)));
        key.setVerse(static_cast<int>(units.integer(2)));
        m->setKey(key);
        QString source = QString::fromUtf8(m->renderText().c_str());
        source.remove(QChar(0x00B6));
        // SWORD's own filter prints a number given without its "strong:" prefix as "<H0398>".
        static const QRegularExpression strayNumber(QStringLiteral(" ?<[HG]\\d+>"));
        // The pattern takes one space before the number along with it, so "eat <H0398> bread"
        // becomes "eat bread" and not a text with two spaces.
        source.remove(strayNumber);
        // Printed brackets cannot stand in the tagged form, where they mark supplied words.
        source.remove(u'[');
        source.remove(u']');
        // Character markers the module leaks into its text ("my name \\nd JEHOVAH").
        static const QRegularExpression leakedMarker(QStringLiteral("\\\\\\+?[a-z]+\\d*\\*? ?"));
        source.remove(leakedMarker);
        QStringList pieces;
        QString piece;
        // The source is cut by the same test for a space that belongs to the tagged form, so both
        // sides agree on what parts two words. Runs of spaces and spaces at either end give no
        // empty piece: "a  b " becomes "a b".
        for (const QChar c : source) {
            if (isTaggedSpace(c)) {
                if (!piece.isEmpty())
                    pieces << piece;
                piece.clear();
            } else {
                piece += c;
            }
        }
        // The last word usually has no space after it, so the loop alone would lose it.
        if (!piece.isEmpty())
            pieces << piece;
        const QString expected = pieces.join(u' ');
        const QString text = units.text(3);
        QStringList words;
        for (const Word& w : parseTagged(text))
            words << w.text;
        // The verse is read back in two ways, as a list of words and as plain text, and both must
        // give the source. An error in only one of the two readers is therefore caught as well.
        bool same = words.join(u' ') == expected && plainText(text) == expected;
        // The pack sets apart supplied words that the module glues to their neighbours.
        const QList<Word> parsed = parseTagged(text);
        // The looser comparison is open only to an edition that asks for it, and only in verses
        // that have a supplied word. Elsewhere a difference in spacing still counts as wrong.
        if (!same && suppliedSetApart &&
            std::any_of(parsed.begin(), parsed.end(), [](const Word& w) { return w.supplied; })) {
            QString packed = plainText(text);
            QString printed = expected;
            // With the spaces gone from both sides, the letters and their order must still agree.
            // A module that prints "Josuélos" where the pack has "Josué los" passes, but a lost or
            // changed letter does not. remove() changes the string it is called on, hence the two
            // copies.
            same = packed.remove(u' ') == printed.remove(u' ');
        }
        // The counter moves only for a wrong verse, and it goes on after the fifth although
        // nothing more is printed. With seven wrong verses there are five messages and the final
        // check reports 7.
        if (!same && ++wrong <= 5)
            ADD_FAILURE() << qPrintable(QString::fromUtf8(key.getText()))
                          << "\n  pack:   " << qPrintable(words.join(u' ')) << "\n  source: " << qPrintable(expected);
        ++checked;
    }
    EXPECT_EQ(wrong, 0);
    // Without a floor, an empty or half-filled pack would pass, having no wrong verses among the
    // few it holds.
    EXPECT_GT(checked, 31000);
}

TEST(BuiltPacks, EveryEnglishUnitReadsAsTheSourceText)
{
    REQUIRE_PACK("lang_en.sqlite");
    // The last argument keeps its default, so the English text has to match in its spacing too.
    expectUnitsMatchSword(QStringLiteral("lang_en.sqlite"), "engKJV2006eb");
}

TEST(BuiltPacks, EverySpanishUnitReadsAsTheSourceText)
{
    REQUIRE_PACK("lang_es.sqlite");
    // The last argument allows for supplied words that this module runs together with the word
    // beside them.
    expectUnitsMatchSword(QStringLiteral("lang_es.sqlite"), "spaRV1909eb", true);
}

// The rows come in no promised order and a number can be listed more than once. A verse without
// tags, or without a row at all, gives an empty list.
QStringList tagsAt(SqlDatabase& db, int book, int chapter, int verse)
{
    SqlStatement s = db.prepare(QStringLiteral("SELECT strongs FROM tag WHERE book=?1 AND chapter=?2 AND verse=?3"),
                                book, chapter, verse);
    QStringList tags;
    while (s.next())
        tags << s.text(0);
    return tags;
}

TEST(BuiltPacks, SpanishVersesSitBesideTheKingJamesVersesTheyRender)
{
    REQUIRE_PACK("lang_es.sqlite");
    SqlDatabase es = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_es.sqlite")));
    SqlDatabase en = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite")));
    // Verses whose cover was settled by hand, found by the edition's own book, chapter and verse.
    // A second entry for the same verse would replace the first.
    std::map<std::tuple<int, int, int>, QList<VersePlace>> reviewed;
    for (const ReviewedCover& r : reina1909ReviewedCovers())
        reviewed[{r.book, r.place.chapter, r.place.verse}] = r.kjv;

    SqlStatement units = es.prepare(QStringLiteral("SELECT book, chapter, verse FROM unit ORDER BY seq"));
    int checked = 0;
    int wrong = 0;
    while (units.next()) {
        const int book = static_cast<int>(units.integer(0));
        const int chapter = static_cast<int>(units.integer(1));
        const int verse = static_cast<int>(units.integer(2));
        SqlStatement cov = es.prepare(
            QStringLiteral("SELECT kchapter, kverse FROM cov WHERE book=?1 AND chapter=?2 AND verse=?3 ORDER BY "
                           "kchapter, kverse"),
            book, chapter, verse);
        QList<VersePlace> places;
        QStringList kjvTags;
        while (cov.next()) {
            places.append({static_cast<int>(cov.integer(0)), static_cast<int>(cov.integer(1))});
            // A Spanish verse may render several King James verses, so the tags of the verses it
            // covers are pooled before the comparison. Compared with one of them alone, it would
            // seem to have tags too many.
            kjvTags += tagsAt(en, book, places.last().chapter, places.last().verse);
        }
        // A reviewed verse is judged by its places alone, since its tags are not expected to
        // settle the matter. The lists are compared in order, and the query sorts by chapter and
        // verse, so the reviewed list must be written in that order too.
        const auto exception = reviewed.find({book, chapter, verse});
        const bool ok = exception != reviewed.end() ? exception->second == places
                                                    : tagsAgree(tagsAt(es, book, chapter, verse), kjvTags);
        if (!ok && ++wrong <= 5)
            ADD_FAILURE() << book << ' ' << chapter << ':' << verse << " covers " << places.size()
                          << " King James verses whose tags do not agree";
        ++checked;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 31000);
    EXPECT_EQ(tagsAt(es, 4, 12, 16), QStringList()); // the edition left its 12:16 empty

    // Parallel reading of Numbers 13: every King James verse beside the Spanish verse that renders it.
    LangDb spanish(QStringLiteral("es"), SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_es.sqlite"))));
    // holder() is asked with a King James reference and answers with the edition's own. The
    // Spanish text begins its chapter 13 one verse earlier, so King James 12:16 is found at
    // Spanish 13:1.
    EXPECT_EQ(spanish.holder(Ref{4, 12, 16}).value().ref, (Ref{4, 13, 1}));
    EXPECT_TRUE(plainText(spanish.holder(Ref{4, 12, 16})->text).startsWith(QStringLiteral("Y DESPUÉS movió")));
    for (int verse = 1; verse <= 33; ++verse) {
        SCOPED_TRACE(verse);
        // Here the lookup goes through LangDb, as a reader's would, and not through the cov table
        // directly. The first verse found is the one compared, so the list must not be empty.
        const QList<Unit> beside = spanish.covering(Ref{4, 13, verse});
        ASSERT_FALSE(beside.isEmpty());
        EXPECT_TRUE(tagsAgree(tagsAt(es, 4, beside[0].ref.chapter, beside[0].ref.verse), tagsAt(en, 4, 13, verse)));
    }
}

TEST(BuiltPacks, NoUnitOfACarriedPackHoldsStrayMarkup)
{
    REQUIRE_PACK("lang_es.sqlite");
    for (const QString& name : {QStringLiteral("lang_en.sqlite"), QStringLiteral("lang_es.sqlite")}) {
        SCOPED_TRACE(qPrintable(name));
        SqlDatabase db = SqlDatabase::openReadOnly(packPath(name));
        // sup and note may be NULL, and joining NULL to a text gives NULL, which would let the row
        // slip past the GLOB test; ifnull prevents that. GLOB has no escape sign, so the backslash
        // in the class stands for itself, next to the two angle brackets.
        SqlStatement s = db.prepare(QStringLiteral(
            "SELECT book, chapter, verse, text FROM unit WHERE text || ifnull(sup, '') || ifnull(note, '') GLOB "
            "'*[\\<>]*' OR text = ''"));
        if (s.next())
            ADD_FAILURE() << s.integer(0) << ' ' << s.integer(1) << ':' << s.integer(2) << ' ' << qPrintable(s.text(3));
    }
    SqlDatabase en = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite")));
    // In this verse the module can print a character marker before the divine name. The pack must
    // have only the name, with single spaces around it.
    EXPECT_EQ(plainText(unitText(en, 2, 6, 3)),
              QStringLiteral("And I appeared unto Abraham, unto Isaac, and unto Jacob, by the name of God Almighty, "
                             "but by my name JEHOVAH was I not known to them."));

    SqlDatabase es = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_es.sqlite")));
    // The supplied word must be a word of its own, with its mark on it alone and a space on both
    // sides, so the marks and the joined words are both checked.
    const QList<Word> words = parseTagged(unitText(es, 1, 2, 12));
    QStringList shown;
    QStringList supplied;
    for (const Word& w : words) {
        shown << w.text;
        if (w.supplied)
            supplied << w.text;
    }
    EXPECT_TRUE(shown.join(u' ').contains(QStringLiteral("hay allí también bdelio"))) << qPrintable(shown.join(u' '));
    EXPECT_EQ(supplied, QStringList{QStringLiteral("también")});
    EXPECT_TRUE(plainText(unitText(es, 1, 5, 3)).contains(QStringLiteral("y engendró un hijo á su semejanza")));
}

TEST(BuiltPacks, EachEditionCarriesItsOwnShortBookNamesAndNoTwoBooksShareOne)
{
    // Only a sample of the names is written out for each edition, among them the easily confused
    // Philippians (50) and Philemon (57). The check that no two books share a name runs over the
    // full list of 66.
    const struct
    {
        const char* pack;
        const char* lang;
        std::map<int, QString> some;
    } cases[] = {
        {"lang_en.sqlite",
         "en",
         {{1, QStringLiteral("Gen")},
          {2, QStringLiteral("Exod")},
          {4, QStringLiteral("Num")},
          {25, QStringLiteral("Lam")},
          {50, QStringLiteral("Phil")},
          {57, QStringLiteral("Phlm")},
          {66, QStringLiteral("Rev")}}},
        {"lang_es.sqlite",
         "es",
         {{1, QStringLiteral("Gn")},
          {2, QStringLiteral("Éx")},
          {50, QStringLiteral("Fil")},
          {57, QStringLiteral("Flm")},
          {43, QStringLiteral("Jn")},
          {66, QStringLiteral("Ap")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        const QString name = QString::fromLatin1(c.pack);
        REQUIRE_PACK(name);
        LangDb edition(QString::fromLatin1(c.lang), SqlDatabase::openReadOnly(packPath(name)));
        const QMap<int, QString>& short_ = edition.abbrevs();
        ASSERT_EQ(short_.size(), 66);
        for (const auto& [book, expected] : c.some)
            EXPECT_EQ(short_.value(book), expected) << book;
        // Maps a short name back to the book that had it first, so that a clash can be reported
        // with both book numbers.
        QMap<QString, int> seen;
        for (auto it = short_.begin(); it != short_.end(); ++it) {
            EXPECT_FALSE(seen.contains(*it))
                << qPrintable(*it) << " is on books " << seen.value(*it) << " and " << it.key();
            seen.insert(*it, it.key());
        }
    }
}

TEST(BuiltPacks, EnglishCarriesSubscriptionsAndFindsPsalmTitles)
{
    REQUIRE_PACK("lang_en.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite")));
    // Galatians 6:18 is the last verse of the letter. The subscription is kept as that verse's
    // note, not as part of its text.
    SqlStatement note = db.prepare(QStringLiteral("SELECT note FROM unit WHERE book=48 AND chapter=6 AND verse=18"));
    ASSERT_TRUE(note.next());
    EXPECT_EQ(note.textOr(0), QStringLiteral("Unto the Galatians written from Rome."));
    // Subscriptions keep the words the translators supplied in brackets, as the verses do.
    for (const auto& [book, chapter, verse, supplied] :
         {std::tuple{45, 16, 27, "[and sent]"}, std::tuple{46, 16, 24, "[epistle]"}}) {
        SCOPED_TRACE(supplied);
        SqlStatement kept = db.prepare(
            QStringLiteral("SELECT note FROM unit WHERE book=?1 AND chapter=?2 AND verse=?3"), book, chapter, verse);
        ASSERT_TRUE(kept.next());
        EXPECT_TRUE(kept.textOr(0).contains(QString::fromLatin1(supplied))) << kept.textOr(0).toStdString();
    }
    // Books 45 to 58 are Romans to Hebrews, 58 - 45 + 1 = 14 letters. The inner query finds the
    // last unit of each book by reading order, so a subscription attached to an earlier verse
    // would lower the count.
    SqlStatement letters = db.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM unit u WHERE u.book BETWEEN 45 AND 58 AND u.note LIKE '%written%' AND u.seq = "
        "(SELECT MAX(seq) FROM unit WHERE book = u.book)"));
    ASSERT_TRUE(letters.next());
    EXPECT_EQ(letters.integer(0), 14);

    LangDb english(QStringLiteral("en"), SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_en.sqlite"))));
    LangSearch search(english);
    // A psalm title has no unit of its own. Words found in it must bring up verse 1 of the psalm,
    // and the check below makes sure that they stand in that verse's sup and not in its text.
    const QList<SearchHit> hits = search.search(QStringLiteral("fled from Absalom"), 20);
    const auto title = std::find_if(hits.begin(), hits.end(), [](const SearchHit& h) {
        return h.unit.ref == Ref{19, 3, 1};
    });
    ASSERT_NE(title, hits.end());
    EXPECT_TRUE(plainText(title->unit.sup.value_or(QString())).contains(QStringLiteral("fled from Absalom")));
    // The name before the colon limits the match to one column of the index. Verses that mention
    // Absalom in their text are not counted, which leaves the title of Psalm 3.
    SqlStatement titleHits = db.prepare(QStringLiteral("SELECT COUNT(*) FROM verse_fts WHERE verse_fts MATCH ?1"),
                                        QStringLiteral("title : \"absalom\""));
    ASSERT_TRUE(titleHits.next());
    EXPECT_EQ(titleHits.integer(0), 1); // a hit in a title is told apart by its column
}

TEST(BuiltPacks, SpanishNamesStandApartFromTheSuppliedPronounAfterThem)
{
    REQUIRE_PACK("lang_es.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("lang_es.sqlite")));
    // In each place a supplied pronoun follows a name directly. The accented letters are why these
    // literals are read as UTF-8.
    for (const auto& [book, chapter, verse, words] :
         {std::tuple{6, 5, 4, "Josué los"}, std::tuple{19, 35, 5, "Jehová los"}, std::tuple{58, 6, 3, "Dios lo"}}) {
        SCOPED_TRACE(words);
        const QString plain = plainText(unitText(db, book, chapter, verse));
        EXPECT_TRUE(plain.contains(QString::fromUtf8(words))) << plain.toStdString();
    }
}

TEST(BuiltPacks, CoreHoldsTheDictionaryEntriesAndTopics)
{
    REQUIRE_PACK("core.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("core.sqlite")));
    SqlStatement s =
        db.prepare(QStringLiteral("SELECT lemma, translit, pron, definition, kjv_usage FROM strongs WHERE id=?1"),
                   QStringLiteral("H430"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("אלהים"));
    EXPECT_EQ(s.text(1), QStringLiteral("'ĕlôhîym"));
    EXPECT_EQ(s.text(2), QStringLiteral("el-o-heem'"));
    EXPECT_TRUE(s.text(3).startsWith(QStringLiteral("Plural of H433; gods in the ordinary sense")));
    EXPECT_TRUE(s.text(4).contains(QStringLiteral("mighty")));
    s = db.prepare(QStringLiteral("SELECT lemma, translit, derivation, definition FROM strongs WHERE id=?1"),
                   QStringLiteral("G26"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("ἀγάπη"));
    EXPECT_EQ(s.text(1), QStringLiteral("agápē"));
    // The derivation keeps its closing semicolon, and what comes after it belongs to the
    // definition. The entries below test where that cut falls when the source marks it
    // differently.
    EXPECT_EQ(s.text(2), QStringLiteral("from G25;"));
    EXPECT_TRUE(s.text(3).startsWith(QStringLiteral("love, i.e. affection or benevolence")));
    // The dictionary opens this entry before its definition mark.
    s = db.prepare(QStringLiteral("SELECT derivation, definition FROM strongs WHERE id=?1"), QStringLiteral("G32"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("from ἀγγέλλω angéllō (probably derived from G71; compare G34) (to bring "
                                        "tidings);"));
    EXPECT_EQ(s.text(1), QStringLiteral("a messenger; especially an \"angel\"; by implication, a pastor"));
    // This one gives its whole derivation before the mark and marks none.
    s = db.prepare(QStringLiteral("SELECT derivation, definition FROM strongs WHERE id=?1"), QStringLiteral("G40"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("from ἅγος hágos (an awful thing) (compare G53, G2282);"));
    EXPECT_TRUE(s.text(1).startsWith(QStringLiteral("sacred (physically, pure")));
    // These start their derivation before the mark, and the definition opens with the rest of it.
    s = db.prepare(QStringLiteral("SELECT derivation FROM strongs WHERE id=?1"), QStringLiteral("G3700"));
    ASSERT_TRUE(s.next());
    EXPECT_TRUE(s.text(0).startsWith(QStringLiteral("a (middle voice) prolonged form of the primary (middle voice) "
                                                    "ὄπτομαι óptomai; which is used for it")));
    s = db.prepare(QStringLiteral("SELECT derivation, definition FROM strongs WHERE id=?1"), QStringLiteral("G3501"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("a primary word;"));
    EXPECT_TRUE(s.text(1).startsWith(QStringLiteral("\"new\"")));

    // Each row is one number the pack must give. H853 is counted although the King James text has
    // no word for it, and the cross-reference table must exist but be empty: a missing table would
    // fail in the query, not give 0.
    const struct
    {
        const char* what;
        const char* sql;
        qint64 expected;
    } counts[] = {
        {"books", "SELECT COUNT(*) FROM book", 66},
        {"New Testament books", "SELECT COUNT(*) FROM book WHERE testament='NT'", 27},
        {"John's slug", "SELECT COUNT(*) FROM book WHERE id=43 AND slug='john' AND name='John'", 1},
        {"verses", "SELECT COUNT(*) FROM kjv", 31102},
        {"H430 in Genesis 1:1",
         "SELECT COUNT(*) FROM strongs_occ WHERE strongs='H430' AND book=1 AND chapter=1 AND verse=1", 1},
        {"Nave's topic over John 3:16",
         "SELECT COUNT(*) FROM topic_ref WHERE source='Nave' AND book=43 AND chapter=3 AND vs<=16 AND ve>=16", 1},
        {"H853 (untranslated) in Genesis 1:1",
         "SELECT COUNT(*) FROM strongs_occ WHERE strongs='H853' AND book=1 AND chapter=1 AND verse=1", 1},
        {"cross references", "SELECT COUNT(*) FROM xref", 0},
        {"built_at", "SELECT COUNT(*) FROM meta WHERE key='built_at'", 1},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.what);
        SqlStatement q = db.prepare(QString::fromUtf8(c.sql));
        ASSERT_TRUE(q.next());
        // Several topics may cover the verse, so this row asks for at least one. It is known by
        // the start of its label, so changing "Nave" in the table would turn the check into an
        // exact one. The range test in its query counts a passage such as verses 14 to 18 as
        // covering verse 16.
        if (c.expected == 1 && QByteArray(c.what).startsWith("Nave"))
            EXPECT_GE(q.integer(0), 1);
        else
            EXPECT_EQ(q.integer(0), c.expected);
    }
}

// One word as it stands in the database, read without CoreDb, so that a test can hold the stored
// rows against what CoreDb makes of them.
struct StoredWord
{
    QString text;
    // May be empty for a word without a number, and may hold several ids parted by spaces.
    QString strongs;
    QString morph;
    QString translit;
    QString gloss;
};

// The table name is joined into the SQL because a name cannot be a bound parameter; it must be a
// table with these same columns, such as orig_word or il_page. Words come in the order of pos, on
// which the checks by index rely, and an unknown verse gives an empty list.
QList<StoredWord> storedWords(SqlDatabase& db, int book, int chapter, int verse, const char* table = "orig_word")
{
    SqlStatement s =
        db.prepare(QStringLiteral("SELECT text, strongs, morph, translit, gloss FROM ") + QLatin1String(table) +
                       QStringLiteral(" WHERE book=?1 AND chapter=?2 AND verse=?3 ORDER BY pos"),
                   book, chapter, verse);
    QList<StoredWord> words;
    while (s.next())
        words.append({s.text(0), s.textOr(1), s.textOr(2), s.textOr(3), s.textOr(4)});
    return words;
}

QStringList idsOf(const QList<StoredWord>& words)
{
    QStringList ids;
    for (const StoredWord& w : words)
        ids << w.strongs;
    return ids;
}

TEST(BuiltPacks, CoreHoldsTheOriginalWordsOfKnownVerses)
{
    REQUIRE_PACK("core.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("core.sqlite")));

    const QList<StoredWord> genesis = storedWords(db, 1, 1, 1);
    // H853 appears twice: the Hebrew object marker stands before both "heaven" and "earth" and is
    // kept although it is not translated.
    EXPECT_EQ(idsOf(genesis), (QStringList{"H7225", "H1254", "H430", "H853", "H8064", "H853", "H776"}));
    ASSERT_EQ(genesis.size(), 7);
    EXPECT_EQ(genesis[0].text, QStringLiteral("בְּרֵאשִׁ֖ית")); // the source's order of points
    EXPECT_EQ(genesis[0].morph, QStringLiteral("HR/Ncfsa"));
    EXPECT_EQ(genesis[0].translit, QStringLiteral("berēʾshît"));
    EXPECT_EQ(genesis[2].gloss, QStringLiteral("gods"));
    EXPECT_EQ(genesis[6].gloss, QStringLiteral("earth"));

    const QList<StoredWord> john = storedWords(db, 43, 3, 16);
    ASSERT_GT(john.size(), 7);
    EXPECT_EQ(idsOf(john).mid(0, 7), (QStringList{"G3779", "G1063", "G25", "G3588", "G2316", "G3588", "G2889"}));
    EXPECT_EQ(john[0].text, QStringLiteral("Οὕτως"));
    EXPECT_EQ(john[2].text, QStringLiteral("ἠγάπησεν"));
    EXPECT_EQ(john[2].morph, QStringLiteral("V-AAI-3S"));
    EXPECT_EQ(john[2].gloss, QStringLiteral("to love"));
    SqlStatement lemma = db.prepare(QStringLiteral("SELECT translit FROM strongs WHERE id='G25'"));
    ASSERT_TRUE(lemma.next());
    EXPECT_EQ(lemma.text(0), QStringLiteral("agapáō"));

    // Hebrew Malachi 3:19-24 is King James 4:1-6; the King James chapter 3 ends at verse 18.
    const QList<StoredWord> malachi = storedWords(db, 39, 4, 1);
    ASSERT_FALSE(malachi.isEmpty());
    EXPECT_EQ(malachi[0].text, QStringLiteral("כִּֽי"));
    EXPECT_EQ(malachi[0].strongs, QStringLiteral("H3588"));
    // The words must be moved to the King James numbering, not copied there. If the Hebrew numbers
    // had been left in place too, rows would remain at 3:19 and beyond.
    SqlStatement past =
        db.prepare(QStringLiteral("SELECT COUNT(*) FROM orig_word WHERE book=39 AND chapter=3 AND verse>18"));
    ASSERT_TRUE(past.next());
    EXPECT_EQ(past.integer(0), 0);
    // The running text keeps the Hebrew hyphen that ties the first two words together, while the
    // word list above has the first word without it. The two tables therefore cannot be compared
    // by simply joining the words.
    SqlStatement running =
        db.prepare(QStringLiteral("SELECT text FROM orig_verse WHERE book=39 AND chapter=4 AND verse=1"));
    ASSERT_TRUE(running.next());
    EXPECT_TRUE(running.text(0).startsWith(QStringLiteral("כִּֽי־הִנֵּ֤ה הַיּוֹם֙ בָּ֔א"))) << qPrintable(running.text(0));

    // A psalm title stands at verse 0, as superscription words.
    const QList<StoredWord> title = storedWords(db, 19, 3, 0, "il_page");
    EXPECT_EQ(idsOf(title), idsOf(storedWords(db, 19, 3, 0)));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(title[0].strongs, QStringLiteral("H4210"));
    // A comparison counts as 1 or 0 in SQLite, so the sum is the number of words of kind 's'. If
    // it equals the count of rows, no other kind of word stands at verse 0. The distinct count
    // shows that titles were found in more than 100 chapters.
    SqlStatement kinds = db.prepare(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT book * 1000 + chapter), "
                                                   "SUM(kind = 's') FROM il_page WHERE verse = 0"));
    ASSERT_TRUE(kinds.next());
    EXPECT_EQ(kinds.integer(0), kinds.integer(2));
    EXPECT_GT(kinds.integer(1), 100);
    // Verse 1 itself starts after the title, so the title's words are not stored a second time
    // there.
    EXPECT_EQ(storedWords(db, 19, 3, 1).value(0).strongs, QStringLiteral("H3068"));

    // As the reader sees them: verse 1 opens with the title's words where no unit holds verse 0.
    CoreDb core(SqlDatabase::openReadOnly(packPath(QStringLiteral("core.sqlite"))));
    // CoreDb puts the title's rows in front of the verse's own rows. With a title of n words, the
    // first n must be of kind 's', no later one may be, and the word at index n is the first of
    // the stored verse 1.
    const QList<OrigWord> psalm = core.origWords(Ref{19, 3, 1});
    ASSERT_EQ(psalm.size(), title.size() + storedWords(db, 19, 3, 1).size());
    QStringList psalmKinds;
    for (const OrigWord& w : psalm)
        psalmKinds << w.kind;
    EXPECT_EQ(psalmKinds.count(QStringLiteral("s")), title.size());
    EXPECT_EQ(psalmKinds.mid(0, title.size()), QStringList(title.size(), QStringLiteral("s")));
    EXPECT_EQ(psalm[title.size()].strongs, QStringLiteral("H3068"));
    const ChapterWords chapter = core.origWordsOfChapter(19, 3);
    EXPECT_EQ(chapter.verses, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})); // il_page holds the title and verse 1
    EXPECT_EQ(core.origWords(Ref{1, 1, 1}).size(), 7);
    EXPECT_TRUE(core.origVerse(Ref{19, 3, 0}).has_value());
    EXPECT_EQ(storedWords(db, 19, 23, 0).size(), 2); // its title shares Hebrew verse 1

    // Romans' closing doxology, which the Byzantine text prints after 14:23.
    EXPECT_EQ(storedWords(db, 45, 16, 25).value(0).text, QStringLiteral("Τῷ"));
    // The King James text has the doxology at 16:25-27, so its words must have been moved and
    // nothing may be left under the Byzantine numbers.
    EXPECT_TRUE(storedWords(db, 45, 14, 24).isEmpty());
}

TEST(BuiltPacks, EveryKingJamesVerseHasOriginalWordsButWhereTheSourcesLackIt)
{
    REQUIRE_PACK("core.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("core.sqlite")));
    // Each is a King James verse with no counterpart in the source, not a reading failure.
    const std::pair<const char*, const char*> lacking[] = {
        {"16.7.68", "Nehemiah 7:68: not in the Leningrad Codex (Hebrew 7:68 is King James 7:69)"},
        {"42.17.36", "Luke 17:36: not in the Byzantine text"},
        {"44.8.37", "Acts 8:37: not in the Byzantine text"},
        {"44.15.34", "Acts 15:34: not in the Byzantine text"},
        {"44.24.7", "Acts 24:7: not in the Byzantine text, which prints 24:6b-8a apart without Strong's numbers"},
    };
    // Ordering by the numeric columns matters because the result is compared with the list above
    // item by item: 8:37 comes before 15:34, where an ordering by text would turn them round.
    SqlStatement s = db.prepare(QStringLiteral(
        "SELECT k.book, k.chapter, k.verse FROM kjv k WHERE NOT EXISTS (SELECT 1 FROM orig_word o WHERE "
        "o.book=k.book AND o.chapter=k.chapter AND o.verse=k.verse) ORDER BY k.book, k.chapter, k.verse"));
    QStringList missing;
    while (s.next())
        missing << QStringLiteral("%1.%2.%3").arg(s.integer(0)).arg(s.integer(1)).arg(s.integer(2));
    QStringList expected;
    for (const auto& [place, reason] : lacking)
        expected << QString::fromLatin1(place);
    EXPECT_EQ(missing, expected);

    // Apart from the two word totals, each query counts rows that break a rule and must give 0.
    // Positions are checked by their ends: three words at 0, 1, 2 have the highest position 2 = 3
    // - 1, while a gap as in 0, 1, 3 gives 3 and is counted.
    const struct
    {
        const char* what;
        const char* sql;
        qint64 expected;
    } counts[] = {
        {"Hebrew words", "SELECT COUNT(*) FROM orig_word WHERE book <= 39", 305507},
        {"Greek words", "SELECT COUNT(*) FROM orig_word WHERE book >= 40", 140149},
        {"words outside King James verses and titles",
         "SELECT COUNT(*) FROM orig_word o WHERE o.verse > 0 AND NOT EXISTS (SELECT 1 FROM kjv k WHERE "
         "k.book=o.book AND k.chapter=o.chapter AND k.verse=o.verse)",
         0},
        {"verses whose positions do not run 0, 1, ...",
         "SELECT COUNT(*) FROM (SELECT book, chapter, verse FROM orig_word GROUP BY book, chapter, verse "
         "HAVING MIN(pos) <> 0 OR MAX(pos) <> COUNT(*) - 1)",
         0},
        {"running texts without words",
         "SELECT COUNT(*) FROM orig_verse v WHERE NOT EXISTS (SELECT 1 FROM orig_word o WHERE o.book=v.book AND "
         "o.chapter=v.chapter AND o.verse=v.verse)",
         0},
        {"ids the lexicon lacks",
         "SELECT COUNT(*) FROM orig_word o WHERE o.strongs IS NOT NULL AND o.strongs NOT LIKE '% %' AND NOT "
         "EXISTS (SELECT 1 FROM strongs s WHERE s.id=o.strongs)",
         0},
        {"lexicon entries without lemma",
         "SELECT COUNT(*) FROM strongs WHERE lemma IS NULL AND id IN "
         "(SELECT strongs FROM orig_word)",
         0},
        {"malformed ids",
         "SELECT COUNT(*) FROM orig_word WHERE strongs IS NOT NULL AND "
         "(strongs GLOB '*[^HG0-9 ]*' OR strongs GLOB '*[0-9][HG]*')",
         0},
        {"words without transliteration", "SELECT COUNT(*) FROM orig_word WHERE translit IS NULL", 0},
    };
    // Words with several ids are left out of the lexicon check, since "H1 H2" as a whole matches
    // no single entry. The check for malformed ids still covers them: it allows the space but
    // counts a digit followed directly by a letter, as in "H1H2".
    for (const auto& c : counts) {
        SCOPED_TRACE(c.what);
        SqlStatement q = db.prepare(QString::fromUtf8(c.sql));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), c.expected);
    }
}

TEST(BuiltPacks, CoreCreditsTheOriginalSources)
{
    REQUIRE_PACK("core.sqlite");
    SqlDatabase db = SqlDatabase::openReadOnly(packPath(QStringLiteral("core.sqlite")));
    SqlStatement s =
        db.prepare(QStringLiteral("SELECT text, licence_url FROM credit WHERE kind='original' ORDER BY ord"));
    QStringList lines;
    while (s.next())
        lines << s.text(0);
    // The credits must match to the letter and in the order given by ord, and a further source
    // under this kind would make the test fail.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Original work of the Open Scriptures Hebrew Bible available at "
                                                 "https://github.com/openscriptures/morphhb"),
                                  QStringLiteral("Robinson–Pierpont Byzantine Textform 2018, public domain")}));
}

TEST(BuiltPacks, ManifestListsThePackedFilesWithTheirDigests)
{
    REQUIRE_PACK("core.sqlite");
    // The manifest must parse and have its list before anything is read from it; an unreadable
    // file arrives here as empty text and stops at the check below.
    const std::optional<Json> parsed = parseJson(readFile(kOut + QStringLiteral("/base_manifest.json")));
    ASSERT_TRUE(parsed && parsed->contains("files"));
    const Json& manifest = *parsed;
    QStringList names;
    for (const Json& entry : manifest["files"]) {
        const QString name = fromStd(entry["name"].get<std::string>());
        SCOPED_TRACE(qPrintable(name));
        names << name;
        EXPECT_EQ(entry["kind"].get<std::string>(), name == u"core.sqlite" ? "core" : "lang");
        // The manifest describes two files for each pack: the gzipped one in the output folder and
        // the plain one in the work folder. Each has its own digest and size, so both are read.
        const QByteArray packed = readFile(kOut + u'/' + fromStd(entry["gz"].get<std::string>()));
        const QByteArray plain = readFile(packPath(name));
        EXPECT_EQ(fromStd(entry["gz_sha256"].get<std::string>()), sha256Hex(packed));
        EXPECT_EQ(fromStd(entry["sha256"].get<std::string>()), sha256Hex(plain));
        EXPECT_EQ(entry["bytes"].get<qint64>(), plain.size());
        EXPECT_EQ(entry["gz_bytes"].get<qint64>(), packed.size());
        // Comparing first and testing the result keeps the whole contents of two databases out of
        // the test log when they differ.
        EXPECT_TRUE(gunzip(packed) == plain);
        SqlDatabase db = SqlDatabase::openReadOnly(packPath(name));
        SqlStatement at = db.prepare(QStringLiteral("SELECT value FROM meta WHERE key='built_at'"));
        ASSERT_TRUE(at.next());
        // The build time in the manifest must be the one stored inside the pack itself, so the two
        // cannot come from different builds.
        EXPECT_EQ(fromStd(entry["built_at"].get<std::string>()), at.text(0));
    }
    // The order counts as well: core first, then the languages.
    EXPECT_EQ(names, (QStringList{QStringLiteral("core.sqlite"), QStringLiteral("lang_en.sqlite"),
                                  QStringLiteral("lang_es.sqlite")}));
}

TEST(BuiltPacks, WordSetsHoldWhatTheIndexFinds)
{
    REQUIRE_PACK("lang_en.sqlite");
    for (const QString& name : {QStringLiteral("lang_en.sqlite"), QStringLiteral("lang_es.sqlite")}) {
        SCOPED_TRACE(qPrintable(name));
        SqlDatabase db = SqlDatabase::openReadOnly(packPath(name));
        QStringList terms;
        SqlStatement stored = db.prepare(QStringLiteral("SELECT term FROM word_set"));
        while (stored.next())
            terms << stored.text(0);
        EXPECT_GT(terms.size(), 20);
        WordSets sets(db);
        for (const QString& term : terms) {
            SCOPED_TRACE(qPrintable(term));
            // Each stored term is put in parentheses and handed to split(), which must recognise
            // it. The rows it gives back are then held against the index's own answer for the same
            // term.
            const std::optional<WordSets::Split> split = sets.split(u'(' + term + u')');
            ASSERT_TRUE(split);
            QList<qint64> fromSet;
            // The set keeps one bit for each row in 64-bit words, so its size times 64 is the
            // number of rows it can speak of: 487 words reach rows 0 to 31167. The size is widened
            // before multiplying so that the product is worked out in 64 bits.
            for (qint64 row = 0; row < qint64(split->rows.size()) * 64; ++row) {
                if (hasRow(split->rows, row))
                    fromSet << row;
            }
            QList<qint64> fromIndex;
            // A stored term is already a complete MATCH expression and is bound as it stands. The
            // ordering is needed because the set above is walked from the lowest row upwards and
            // the two lists are compared item by item.
            SqlStatement rows =
                db.prepare(QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ?1 ORDER BY rowid"), term);
            while (rows.next())
                fromIndex << rows.integer(0);
            EXPECT_EQ(fromSet, fromIndex);
        }
        if (name == QLatin1String("lang_en.sqlite")) {
            // In these raw strings the double quotes are part of the term. A star after the
            // closing quote asks for words that begin so, which means "and"* also finds "Andrew";
            // the third term is a phrase of two words.
            for (const char* common : {R"("and"*)", R"("the"*)", R"("the lord")"})
                EXPECT_TRUE(terms.contains(QLatin1String(common))) << common;
        }
    }
}

TEST(BuiltPacks, RebuildingGivesTheSameContent)
{
    REQUIRE_PACK("core.sqlite");
    test::TempDir dir;
    QProcess builder;
    builder.setProcessChannelMode(QProcess::ForwardedChannels);
    // The build time passed here is a fixed value of its own, so the new packs differ from the
    // existing ones in that row at least, which is the row tableDigests leaves out.
    builder.start(QStringLiteral(QF_PACKBUILDER),
                  {QStringLiteral("--sword"), QStringLiteral(QF_SWORD_DIR), QStringLiteral("--work"),
                   dir.path(QStringLiteral("work")), QStringLiteral("--out"), dir.path(QStringLiteral("out")),
                   QStringLiteral("--originals"), QStringLiteral(QF_ORIGINALS_DIR), QStringLiteral("--built-at"),
                   QStringLiteral("2031-05-06T07:08:09Z")});
    // Waits for up to ten minutes. The result is also false when the builder could not be started,
    // so the exit code is looked at only after a real run.
    ASSERT_TRUE(builder.waitForFinished(600000));
    ASSERT_EQ(builder.exitCode(), 0);
    for (const QString& name :
         {QStringLiteral("core.sqlite"), QStringLiteral("lang_en.sqlite"), QStringLiteral("lang_es.sqlite")}) {
        SCOPED_TRACE(qPrintable(name));
        // The maps are compared whole, so a table that exists in only one of the two packs fails
        // the check just as changed rows do, and the message names the table.
        EXPECT_EQ(tableDigests(packPath(name)), tableDigests(dir.path(QStringLiteral("work/")) + name));
        SqlDatabase db = SqlDatabase::openReadOnly(dir.path(QStringLiteral("work/")) + name);
        SqlStatement at = db.prepare(QStringLiteral("SELECT value FROM meta WHERE key='built_at'"));
        ASSERT_TRUE(at.next());
        // Shows that the given build time reached the pack, which the digests above cannot show
        // because they pass over this row.
        EXPECT_EQ(at.text(0), QStringLiteral("2031-05-06T07:08:09Z"));
    }
}

} // namespace
} // namespace qf
