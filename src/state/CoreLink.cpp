/*
 * Copies the build stamp and books into memory on construction, while comment sections are queried
 * anew on each call and so need the connection still open.
 */
#include "state/CoreLink.h"

#include "platform/SqlStatement.h"

using namespace Qt::StringLiterals;

namespace qf {

PlainCore::PlainCore(SqlDatabase db) : m_db(std::move(db))
{
    SqlStatement meta = m_db.prepare(u"SELECT key, value FROM meta WHERE key = 'built_at'"_s);
    if (meta.next())
        m_builtAt = meta.textOr(1);
    SqlStatement rows = m_db.prepare(u"SELECT id, name, slug, testament FROM book ORDER BY id"_s);
    while (rows.next())
        m_books.append(Book{static_cast<int>(rows.integer(0)), rows.text(1), rows.text(2), rows.text(3)});
}

QList<CoreSection> PlainCore::commentSections()
{
    QList<CoreSection> sections;
    // SQLite cannot prepare a SELECT on a missing table, so without this test such a pack would
    // fail here.
    if (!m_db.hasTable(u"comment_section"_s))
        return sections;
    SqlStatement rows = m_db.prepare(u"SELECT level, anchor, label_key FROM comment_section ORDER BY level, ord"_s);
    while (rows.next())
        sections.append(CoreSection{rows.text(0), rows.text(1), rows.text(2)});
    return sections;
}

void PlainCore::close()
{
    // builtAt() and books() still answer after this, from the copies in the members.
    m_db.close();
}

std::unique_ptr<CoreData> openPlainCore(SqlDatabase db)
{
    return std::make_unique<PlainCore>(std::move(db));
}

} // namespace qf
