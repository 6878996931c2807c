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
