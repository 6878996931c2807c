/*
 * Runs each built-in alias through bookKey and remembers which book first claimed the key, so that
 * no key can name two books of one language. It then pins a few rows and the results for an
 * unknown language and a book number past 66.
 */
#include "data/records/BookAliases.h"

#include <QHash>

#include <gtest/gtest.h>

#include "data/scripture/BookNames.h"

using namespace qf;

TEST(BookAliases, EveryBuiltInTableHas66RowsAndNoKeyOfTwoBooks)
{
    EXPECT_EQ(builtInAliasLanguages().size(), 16);
    for (const QString& lang : builtInAliasLanguages()) {
        SCOPED_TRACE(lang.toStdString());
        const QList<QStringList>& rows = builtInAliases(lang);
        // Fatal, because rows.at(book - 1) below needs all 66 rows.
        ASSERT_EQ(rows.size(), 66);
        QHash<QString, int> owner;
        for (int book = 1; book <= 66; ++book) {
            for (const QString& alias : rows.at(book - 1)) {
                const QString key = bookKey(alias);
                EXPECT_FALSE(key.isEmpty()) << book;
                // An unseen key falls back to the current book and passes, as does a key repeated
                // within one book's row; only a key claimed by an earlier book fails.
                const int first = owner.value(key, book);
                EXPECT_EQ(first, book) << alias.toStdString() << " also names book " << first;
                owner.insert(key, first);
            }
        }
    }
    EXPECT_EQ(builtInAliases(QStringLiteral("de")).first(), QStringList{QStringLiteral("1. Mose")});
    EXPECT_EQ(builtInAliases(QStringLiteral("pl")).at(8),
              (QStringList{QStringLiteral("I Ks. Samuela"), QStringLiteral("I Samuela"), QStringLiteral("I Sam."),
                           QStringLiteral("I Sm")}));
    EXPECT_EQ(builtInAliases(QStringLiteral("zh")).at(39),
              (QStringList{QStringLiteral("馬太福音"), QStringLiteral("馬太"), QStringLiteral("太")}));
    EXPECT_TRUE(builtInAliases(QStringLiteral("ja")).at(8).contains(QStringLiteral("Ⅰサム")));
    EXPECT_TRUE(builtInAliases(QStringLiteral("xx")).isEmpty());
    EXPECT_EQ(hebrewCommonName(22), QStringLiteral("שיר השירים"));
    EXPECT_EQ(hebrewCommonName(67), QString());
}
