/*
 * Feeds the two comment parsers well-formed, malformed and randomly damaged bytes. Good input must
 * keep its order and tolerate missing fields; bad input must come back as an error with a fixed
 * key for each parser, whatever the damage was.
 */
#include "community/CommentFiles.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qf;

TEST(CommentFiles, ReadsTheIndex)
{
    // The stamp may be a string or a number, so 12 is read as "12". A missing or null stamp, or an
    // entry that is an array, gives an empty stamp and still keeps the book.
    const auto index = CommentIndex::parse(
        R"({"at":"top","books":{"en/John":{"at":"v3"},"de/Genesis":{"at":12},"en/Acts":[],"fr/Mark":{},"x":{"at":null}}})");
    ASSERT_TRUE(index.isOk());
    const QList<std::pair<QString, QString>> expected{{QStringLiteral("en/John"), QStringLiteral("v3")},
                                                      {QStringLiteral("de/Genesis"), QStringLiteral("12")},
                                                      {QStringLiteral("en/Acts"), QString()},
                                                      {QStringLiteral("fr/Mark"), QString()},
                                                      {QStringLiteral("x"), QString()}};
    EXPECT_EQ(index->books, expected);

    // Covers empty input, a wrong top level, a missing or mistyped books field, and a byte that is
    // not valid UTF-8.
    for (const char* bad : {"", "[]", "{}", R"({"books":[]})", R"({"books":"x"})", "{\"books\":{\"\xff\":{}}}"}) {
        SCOPED_TRACE(bad);
        const auto failed = CommentIndex::parse(QByteArray(bad));
        ASSERT_FALSE(failed.isOk());
        EXPECT_EQ(failed.error().kind, ErrorKind::Format);
        EXPECT_EQ(failed.error().key, QStringLiteral("Not a comments index"));
    }
}

TEST(CommentFiles, ReadsABookFile)
{
    // The language is left out and must read as empty. Sorting would put "3#X" before "3/16",
    // because # sorts before /, so the expected list also proves that the file's order is kept.
    const auto file = BookComments::parse(
        R"({"book":"John","at":"v3","pkeys":{"Bible/John/3/16#Notes":"<li>a</li>","Bible/John/3#X":"<li>b</li>"}})");
    ASSERT_TRUE(file.isOk());
    EXPECT_EQ(file->lang, QString());
    EXPECT_EQ(file->book, QStringLiteral("John"));
    EXPECT_EQ(file->at, QStringLiteral("v3"));
    const QList<std::pair<QString, QString>> pools{
        {QStringLiteral("Bible/John/3/16#Notes"), QStringLiteral("<li>a</li>")},
        {QStringLiteral("Bible/John/3#X"), QStringLiteral("<li>b</li>")}};
    EXPECT_EQ(file->pools, pools);

    // A book file has to be an object whose pkeys is an object; a language alone is not enough.
    for (const char* bad : {"nope", "[1]", R"({"lang":"en"})", R"({"pkeys":[]})", R"({"pkeys":null})"}) {
        SCOPED_TRACE(bad);
        const auto failed = BookComments::parse(QByteArray(bad));
        ASSERT_FALSE(failed.isOk());
        EXPECT_EQ(failed.error().key, QStringLiteral("Not a comments file"));
    }
}

TEST(CommentFiles, SurviveAnyBytes)
{
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    QRandomGenerator random(7);
    const QByteArray seeds[] = {R"({"books":{"en/John":{"at":"v"}}})", R"({"lang":"en","pkeys":{"k":"<li>"}})"};
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes = seeds[i % 2];
        // Overwrites 0 to 4 bytes in place, so some inputs stay intact and the length does not
        // change. Both parsers get the bytes, which means each also sees the other's format.
        for (int e = int(random.bounded(5)); e > 0; --e)
            bytes[int(random.bounded(int(bytes.size())))] = char(random.bounded(256));
        const auto index = CommentIndex::parse(bytes);
        const auto file = BookComments::parse(bytes);
        if (!index.isOk()) {
            EXPECT_EQ(index.error().key, QStringLiteral("Not a comments index"));
        }
        if (!file.isOk()) {
            EXPECT_EQ(file.error().key, QStringLiteral("Not a comments file"));
        }
    }
}
