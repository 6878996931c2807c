#include "platform/Json.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(Json, KeepsMemberOrderAndTellsIntegersFromFractions)
{
    Json object = Json::object();
    object["zeta"] = 1;
    object["alpha"] = 1.5;
    object["mid"] = toStd(QStringLiteral("★ é"));
    EXPECT_EQ(dumpJson(object), QByteArray("{\"zeta\":1,\"alpha\":1.5,\"mid\":\"★ é\"}"));
    EXPECT_EQ(jsonMaybeInteger(object, "zeta"), 1);
    EXPECT_FALSE(jsonMaybeInteger(object, "alpha").has_value());
    EXPECT_EQ(jsonString(object, "mid"), QStringLiteral("★ é"));
}

TEST(Json, BadInputGivesNothingNeverThrows)
{
    for (const char* text : {"", "{", "[1,", "nul", "\xff\xfe", "{\"a\":}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseJson(QByteArray(text)).has_value());
    }
    // A value followed by a NUL and anything else, or by a second value, is no JSON text: the
    // timing files, pack indexes and form shards read through here must not pass with a tail.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } tails[] = {
        {"NUL after an object", QByteArray("{\"a\":1}\0garbage", 15)},
        {"NUL then a valid value", QByteArray("[1]\0[2]", 7)},
        {"NUL alone after a number", QByteArray("42\0", 3)},
        {"NUL inside a string", QByteArray("[\"a\0b\"]", 7)},
        {"second value", QByteArray("{} {}")},
        {"trailing letters", QByteArray("[1]x")},
    };
    for (const auto& c : tails) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parseJson(c.bytes).has_value());
    }
    EXPECT_TRUE(parseJson(QByteArray("{\"a\":1} \r\n\t")).has_value()) << "white space may follow";
    EXPECT_TRUE(parseJson(QByteArray("[\"\\u0000\"]")).has_value()) << "an escaped NUL is a character";
    const Json notAnObject = Json::array({1, 2});
    EXPECT_EQ(jsonString(notAnObject, "a", QStringLiteral("f")), QStringLiteral("f"));
    EXPECT_EQ(jsonInteger(notAnObject, "a", 9), 9);
    // Invalid UTF-8 inside a string is replaced on output instead of throwing.
    Json broken = std::string("\xc3");
    EXPECT_FALSE(dumpJson(broken).isEmpty());
}

TEST(Json, DeeplyNestedTextIsRefusedInsteadOfOverflowingTheStack)
{
    // Objects whose members grow around a deep value are what used to recurse on copy.
    QByteArray deep = "{\"a\":1,\"b\":2,\"c\":";
    deep += QByteArray(100000, '[') + QByteArray(100000, ']');
    deep += ",\"d\":4,\"e\":5}";
    EXPECT_FALSE(parseJson(deep).has_value());

    const QByteArray fine = QByteArray(500, '[') + QByteArray(500, ']');
    EXPECT_TRUE(parseJson(fine).has_value());
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(parseJson(QByteArray("[\"") + QByteArray(2000, '[') + "\\\"\"]").has_value());
}
