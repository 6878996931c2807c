/*
 * Checks the text form of a private key: writing a hex key as typed text, reading it back, and
 * refusing text with a slip in it. Written keys are compared with precomputed vectors first, then
 * one sample key is respelled and damaged in many ways. Reading goes through a helper that turns a
 * refusal into text, so good and bad input are compared in the same way. Damaged samples are built
 * by digit position with the hyphens removed.
 */
#include "community/TypedId.h"

#include <gtest/gtest.h>

#include "Vectors.h"
#include "community/DeviceKey.h"

using namespace qf;
using qf::test::communityVectors;
using qf::test::vectorText;

namespace {

// Returns the key's hex, or "BadTypedId " followed by the refusal's key, so one string comparison
// covers both outcomes. Another kind of exception passes through and fails the test.
QString keyOf(const QString& typed)
{
    try {
        return idFromTypedText(typed);
    } catch (const BadTypedId& error) {
        return QStringLiteral("BadTypedId ") + error.key();
    }
}

const QString sampleHex = QStringLiteral("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");

// The typed text with the character at a position (hyphens not counted) replaced.
QString withChar(QString typed, int index, QChar c)
{
    // Hyphens go first so that the index counts digits: index 7 is the eighth digit, whereas in
    // the hyphenated text it would be the seventh.
    typed.remove(QLatin1Char('-'));
    typed[index] = c;
    return typed;
}

} // namespace

TEST(TypedId, MatchesIndependentVectors)
{
    for (const Json& v : communityVectors()["keys"]) {
        const QString hex = vectorText(v["privateHex"]);
        SCOPED_TRACE(hex.toStdString());
        EXPECT_EQ(idToTypedText(vectorText(v["hex"])), vectorText(v["typed"]));
        const auto check = typedCheck(hex);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(check[i], v["check"][i].get<int>());
        // The way back is compared with privateHex, not with the hex that was written, because
        // reading gives the full-width form.
        EXPECT_EQ(keyOf(vectorText(v["typed"])), hex);
    }
}

TEST(TypedId, ReadingForgivesCaseAndSeparators)
{
    const QString typed = idToTypedText(sampleHex);
    // 60 digits in twelve groups of five, plus the 11 hyphens between them.
    ASSERT_EQ(typed.size(), 71);
    QString spaced = typed;
    spaced.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Position 3 lies inside the first group, so white space has to be ignored between any two
    // digits and not just at group borders.
    spaced.insert(3, QStringLiteral("\n \t"));
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"as written", typed},
        {"lower case", typed.toLower()},
        {"no hyphens", QString(typed).remove(QLatin1Char('-'))},
        {"spaces and breaks anywhere", spaced},
        {"other punctuation and non-ASCII", QString(typed).replace(QLatin1Char('-'), QStringLiteral(".·_"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyOf(c.text), sampleHex);
    }
}

TEST(TypedId, RefusesMistypedIdsWithTheirKeys)
{
    const QString typed = idToTypedText(sampleHex);
    const QString bare = QString(typed).remove(QLatin1Char('-'));
    // A private key must lie from 1 to one below the curve's order. The order itself therefore
    // gets correct length, digits and check digits from idToTypedText and is refused for its value
    // alone, as is zero.
    const QString curveOrder = QStringLiteral("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
    // The 60 digits are 52 for the key and 8 for the check. 52 digits of 5 bits hold 260 bits, so
    // the 52nd (index 51) carries the key's last bit and four padding bits that must be zero. The
    // look-alike and check-digit cases pick their replacement by the digit already there, since
    // putting the same digit back would leave the text valid.
    const struct
    {
        const char* name;
        QString text;
        const char* key;
    } cases[] = {
        {"59 characters", bare.left(59), "app.sig_in_length"},
        {"61 characters", bare + QLatin1Char('A'), "app.sig_in_length"},
        {"length before characters", bare.left(59) + QLatin1Char('O') + QLatin1Char('0'), "app.sig_in_length"},
        {"empty", QString(), "app.sig_in_length"},
        {"an O", withChar(typed, 7, QLatin1Char('O')), "app.sig_in_char"},
        {"a zero", withChar(typed, 59, QLatin1Char('0')), "app.sig_in_char"},
        {"a one", withChar(typed, 0, QLatin1Char('1')), "app.sig_in_char"},
        {"an I", withChar(typed, 30, QLatin1Char('i')), "app.sig_in_char"},
        {"look-alike 8 for B",
         withChar(typed, 10, bare.at(10) == QLatin1Char('8') ? QLatin1Char('B') : QLatin1Char('8')),
         "app.sig_in_check"},
        {"wrong check digit",
         withChar(typed, 59, bare.at(59) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A')),
         "app.sig_in_check"},
        {"52nd digit with low bits", withChar(typed, 51, QLatin1Char('B')), "app.sig_in_check"},
        {"52nd digit differing only in its padding bits", withChar(typed, 51, QLatin1Char('T')), "app.sig_in_check"},
        {"52nd digit S is allowed but breaks the check",
         withChar(typed, 51, bare.at(51) == QLatin1Char('S') ? QLatin1Char('A') : QLatin1Char('S')),
         "app.sig_in_check"},
        {"no valid key", idToTypedText(curveOrder), "app.sig_in_check"},
        {"zero key", idToTypedText(QStringLiteral("0")), "app.sig_in_check"},
    };
    ASSERT_EQ(bare.at(51), QLatin1Char('S')); // the key's last bit is 1, so "T" differs in padding alone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyOf(c.text), QStringLiteral("BadTypedId ") + QString::fromLatin1(c.key));
    }
    // Caught here and not through keyOf, which keeps the key but drops what() and kind().
    try {
        (void)idFromTypedText(QStringLiteral("x"));
        // Without this a call that returned normally would skip both checks below and pass.
        ADD_FAILURE() << "no throw";
    } catch (const BadTypedId& error) {
        EXPECT_STREQ(error.what(), "BadTypedId(app.sig_in_length)");
        EXPECT_EQ(error.kind(), ErrorKind::Format);
    }
}

TEST(TypedId, SmallKeyKeepsSixtyCharactersWithLeadingAs)
{
    const QString typed = idToTypedText(QStringLiteral("abcde"));
    EXPECT_EQ(typed.size(), 71);
    // The key has 20 significant bits, so 236 zero bits lead it and the first 47 digits are all A.
    EXPECT_TRUE(typed.startsWith(QStringLiteral("AAAAA-AAAAA-")));
    EXPECT_EQ(keyOf(typed), QString(59, QLatin1Char('0')) + QStringLiteral("abcde"));
    const DeviceKey fresh = DeviceKey::generate();
    EXPECT_EQ(keyOf(idToTypedText(fresh.privateHex())), fresh.privateHex());
}
