/*
 * Checks text functions whose output has to match an expected form exactly. Some expectations come
 * from shared JSON vectors, others are written by hand for edge cases such as surrogates and
 * control characters. Each test calls pure text or time conversions, so none depends on another or
 * on any order. The traces name the vector or case that failed inside a loop.
 */
#include "community/SignedStrings.h"

#include <gtest/gtest.h>

#include "Vectors.h"

using namespace qf;
using qf::test::communityVectors;
using qf::test::vectorText;

TEST(SignedStrings, StringArraysMatchJsonStringify)
{
    for (const Json& v : communityVectors()["arrays"]) {
        QStringList items;
        for (const Json& item : v["items"])
            items << vectorText(item);
        SCOPED_TRACE(vectorText(v["text"]).toStdString());
        EXPECT_EQ(jsStringArray(items), vectorText(v["text"]));
    }
}

TEST(SignedStrings, EscapingRules)
{
    // Characters below U+0020 and lone surrogates are escaped with lower-case hex digits, while
    // the slash, U+007F and proper surrogate pairs stay raw. A reversed pair counts as two lone
    // surrogates, so both halves are escaped.
    const struct
    {
        const char* name;
        QString input;
        QString written;
    } cases[] = {
        {"unit separator", QStringLiteral("\u001f"), QStringLiteral("\"\\u001f\"")},
        {"solidus raw", QStringLiteral("a/b"), QStringLiteral("\"a/b\"")},
        {"lone high", QString(QChar(char16_t(0xD800))), QStringLiteral("\"\\ud800\"")},
        {"lone low after text", QStringLiteral("x") + QChar(char16_t(0xDFFF)), QStringLiteral("\"x\\udfff\"")},
        {"reversed pair", QString(QChar(char16_t(0xDC00))) + QChar(char16_t(0xD800)),
         QStringLiteral("\"\\udc00\\ud800\"")},
        {"proper pair raw", QStringLiteral("😀"), QStringLiteral("\"😀\"")},
        {"named escapes", QStringLiteral("\b\t\n\f\r\"\\"), QStringLiteral("\"\\b\\t\\n\\f\\r\\\"\\\\\"")},
        {"delete raw", QStringLiteral("\u007f"), QStringLiteral("\"\u007f\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsString(c.input), c.written);
    }
}

TEST(SignedStrings, CleaningMatchesIndependentVectors)
{
    for (const Json& v : communityVectors()["cleaned"]) {
        const QString input = vectorText(v["input"]);
        SCOPED_TRACE(input.toStdString());
        // The same input goes through both cleaners, since the rules for text and author can give
        // different results.
        EXPECT_EQ(cleanText(input), vectorText(v["text"]));
        EXPECT_EQ(cleanAuthor(input), vectorText(v["author"]));
    }
}

TEST(SignedStrings, AuthorIsCutAtFortyCodePointsNotUnits)
{
    // One code point written as four UTF-8 bytes, which QString stores as two units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 39 letters plus the emoji make 40 code points but 41 units, so a cut at 40 units would split
    // the pair. Likewise, 45 emoji shrink to 40 emoji, which is 80 units.
    const QString letters(39, QLatin1Char('a'));
    const struct
    {
        const char* name;
        QString input;
        QString author;
    } cases[] = {
        {"a pair as the fortieth point stays whole", letters + emoji + QLatin1Char('b'), letters + emoji},
        {"only pairs", emoji.repeated(45), emoji.repeated(40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanAuthor(c.input), c.author);
    }
}

TEST(SignedStrings, StampsInUtcWithoutFractions)
{
    for (const Json& v : communityVectors()["stamps"]) {
        const QString time = vectorText(v["time"]);
        SCOPED_TRACE(time.toStdString());
        const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
        // Stops the test at a time that doesn't parse, so stamp is called only with valid times.
        ASSERT_TRUE(parsed.isValid());
        EXPECT_EQ(stamp(parsed), vectorText(v["stamp"]));
    }
}

TEST(SignedStrings, WellFormedReplacesOnlyLoneSurrogates)
{
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    const QChar fffd(QChar::ReplacementCharacter);
    EXPECT_EQ(wellFormed(QString(high) + low), QString(high) + low);
    // Only the first high half is replaced, because the second one has a low half after it and
    // forms a pair.
    EXPECT_EQ(wellFormed(QString(high) + high + low), QString(fffd) + high + low);
    // In the wrong order neither half has a partner, so each is replaced separately.
    EXPECT_EQ(wellFormed(QString(low) + high), QString(fffd) + fffd);
    // A null string is valid input and still gives a full digest of 64 lower-case hex digits.
    EXPECT_EQ(sha256Hex(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}
