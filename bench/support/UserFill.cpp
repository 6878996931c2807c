/*
 * Fills a reader's database with bulk SQL instead of one store call per row. The fills number
 * their rows with a recursive query and derive the columns from the row number by remainders, so
 * the spread is repeatable. These rows bypass the store's own methods, so the visit counts are
 * rebuilt afterwards.
 */
#include "support/UserFill.h"

#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"

namespace qf::bench {

std::unique_ptr<UserStore> filledUserStore(const QString& path, const QString& fillSql)
{
    auto store = std::make_unique<UserStore>(SqlDatabase::openWriteAhead(path), [] {});
    // With the star these make 20 tags, matching the range of 1 + i % 20 in the tag fill.
    for (int i = 0; i < 19; ++i)
        store->createTag(QStringLiteral("tag %1").arg(i), 0xFF000000 + i);
    // One transaction spares a commit for each statement of the fill.
    store->db().exec(QStringLiteral("BEGIN"));
    store->db().exec(fillSql);
    store->db().exec(QStringLiteral("COMMIT"));
    store->recountHeat();
    // Steps run until one returns false; only then are the visit counts complete.
    while (store->heatFillStep()) {
    }
    return store;
}

QString historyFill(const QString& minute)
{
    return QStringLiteral(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra)
SELECT 1600000000000 + %1 * 60000,
       CASE WHEN i % 11 = 0 THEN 'topic' WHEN i % 7 = 0 THEN 'strongs' ELSE 'read' END, 'en',
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 7) % 66 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 13) % 50 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 17) % 30 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 13) % 50 END,
       CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + (i * 17) % 30 END,
       CASE WHEN i % 11 = 0 THEN 'nave|Faith' WHEN i % 3 = 0 THEN 'v' ELSE '' END
FROM n;
)sql")
        .arg(minute);
}

QString tagsAndNotesFill()
{
    // OR IGNORE skips a row that would break a unique rule instead of ending the fill. In the
    // second set, row 10 spans chapter 11 verse 1 to chapter 15 verse 10.
    return QStringLiteral(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT OR IGNORE INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, note, ts)
SELECT 1 + i % 20, 'verse', '', 1 + i % 66, 1 + i % 50, 1 + i % 30, 1 + i % 66, 1 + i % 50, 1 + i % 30,
       CASE WHEN i % 9 = 0 THEN 'note' ELSE '' END, i
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT OR IGNORE INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, ts)
SELECT 1 + i % 20, 'verse', '', 1 + i % 66, 1 + i % 40, 1, 1 + i % 66, 5 + i % 40, 10, i
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO outbox(ts, book, kchapter, kverse, lang, text, level, status)
SELECT i, 1 + i % 66, 1 + i % 50, 1 + i % 30, 'en', 'a note', 'verse', CASE WHEN i % 10 = 0 THEN 'removed' ELSE 'draft' END
FROM n;
)sql");
}

} // namespace qf::bench
