/*
 * Checks how an author is recognised: the tag derived from a key and a nid, the form of a new nid,
 * the cached signing key, and the rule that decides whether an entry is one's own. The tag test
 * compares with stored vectors, while the others use literal values in place.
 */
#include "community/AuthorId.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "Vectors.h"

using namespace qf;
using qf::test::communityVectors;
using qf::test::vectorText;

TEST(AuthorId, OwnTagMatchesIndependentVectorsAndDependsOnTheKey)
{
    const QString nid = QStringLiteral("0123456789abcdef0123456789abcdef");
    QSet<QString> tags;
    for (const Json& v : communityVectors()["keys"]) {
        const QString hex = vectorText(v["hex"]);
        SCOPED_TRACE(hex.toStdString());
        EXPECT_EQ(ownTag(hex, nid), vectorText(v["ownTag"]));
        // Upper-case hex must give the same tag, so the spelling of a stored key does not change
        // the identity.
        EXPECT_EQ(ownTag(hex.toUpper(), nid), vectorText(v["ownTag"]));
        tags.insert(ownTag(hex, nid));
    }
    // Two keys sharing a tag would leave the set smaller than the list of vectors.
    EXPECT_EQ(tags.size(), qsizetype(communityVectors()["keys"].size()));
    // Same key with the nid cut to 16 characters: the tag has to depend on the nid too.
    EXPECT_NE(ownTag(QStringLiteral("1"), nid), ownTag(QStringLiteral("1"), nid.left(16)));
}

TEST(AuthorId, NewNidIsThirtyTwoRandomHexDigits)
{
    const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{32}")));
    const QString first = newNid();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(newNid(), first);
}

// Equal pointers show that a second call reuses the built key and that a copy made afterwards
// shares it. For unusable hex the result is null, so callers have to test it. The last string has
// 64 valid hex digits, which shows that length and digits alone do not make a key.
TEST(AuthorId, KeyIsBuiltOnceAndNullWhenUnusable)
{
    AuthorId id;
    id.privateHex = QStringLiteral("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
    const DeviceKey* key = id.key();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->fingerprint(), QStringLiteral("5a7a78cca4a0f420"));
    EXPECT_EQ(id.key(), key);
    const AuthorId copy = id;
    EXPECT_EQ(copy.key(), key);
    EXPECT_EQ(copy, id);

    for (const char* hex : {"", "zz", "0", "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551"}) {
        SCOPED_TRACE(hex);
        AuthorId unusable;
        unusable.privateHex = QString::fromLatin1(hex);
        EXPECT_EQ(unusable.key(), nullptr);
    }
}

// The first evidence that settles the matter wins. A foreign fingerprint gives false even when
// note id and hash both match, whereas an unknown note id such as n2 still lets the hash decide.
// The hash counts together with its pool, so the same hash under verse 17 is not mine.
TEST(AuthorId, EntryIsMineByFingerprintThenNoteIdThenHash)
{
    const QSet<QString> mine{QStringLiteral("aaaaaaaaaaaaaaaa")};
    const auto sentEntry = [](const QString& pool, const QString& hash) {
        return pool == QLatin1String("Bible/John/3/16#Notes") && hash == QLatin1String("1111111111111111");
    };
    const auto sentNid = [](const QString& nid) { return nid == QLatin1String("n1"); };
    const struct
    {
        const char* name;
        const char* hash;
        const char* fp;
        const char* nid;
        const char* pool;
        bool own;
    } cases[] = {
        {"fingerprint of mine", "", "aaaaaaaaaaaaaaaa", "", "", true},
        {"foreign fingerprint beats my note id", "1111111111111111", "bbbbbbbbbbbbbbbb", "n1", "Bible/John/3/16#Notes",
         false},
        {"my note id", "", "", "n1", "", true},
        {"other note id falls to the hash", "1111111111111111", "", "n2", "Bible/John/3/16#Notes", true},
        {"sent entry hash", "1111111111111111", "", "", "Bible/John/3/16#Notes", true},
        {"hash in another pool", "1111111111111111", "", "", "Bible/John/3/17#Notes", false},
        {"nothing known", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryIsMine(QString::fromLatin1(c.hash), QString::fromLatin1(c.fp), mine, QString::fromLatin1(c.nid),
                              QString::fromLatin1(c.pool), sentEntry, sentNid),
                  c.own);
    }
}
