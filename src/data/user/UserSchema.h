#pragma once
// The layout of "user.sqlite": creates every missing table and index, brings files of older layouts
// up to the present one in place, and makes sure the built-in star tag exists. Every step tests what
// is missing before it changes anything, so running it on a present-day file changes nothing.

#include <functional>

#include <QString>

namespace qf {

class SqlDatabase;

class UserSchema
{
public:
    // The star tag: the one built-in tag.
    static const QString kStarName;                  // "★"
    static constexpr qint64 kStarColor = 4294551589; // 0xFFF9A825

    // `now` gives ms since the epoch.
    UserSchema(SqlDatabase& db, std::function<qint64()> now);

    // Creates and migrates everything but the visit counts. Runs inside the caller's transaction, so
    // that a failed start leaves the file exactly as it was. Throws SqlError.
    void prepare();

    // Refuses a file that SQLite's own quick check finds damaged (a cut-off file, broken pages),
    // before anything is written to it. Throws QfError(Format), or SqlError when it cannot be read.
    static void checkWhole(SqlDatabase& db);
    // After prepare(), in the same transaction: every table of the present layout holds every column
    // it should (more columns, from a later version, are fine). Throws QfError(Format) naming the
    // first table that does not, so that the caller rolls back before the file is used.
    void checkShape();

    // The lowest id among built-in tags. Throws QfError(NotFound) when there is none.
    static qint64 starId(SqlDatabase& db);

    // The CREATE TABLE statement of the entry table under the given name (fails when it exists).
    static QString taggedTableSql(const QString& name);

private:
    void createTables();
    void ensureStar();
    void addTagSort();
    void migrateTaggedToEntries();
    void migrateFavoritesIntoStar();
    void addOutboxColumns();
    void addHistoryColumns();
    void addBookmarkColours();

    SqlDatabase& m_db;
    std::function<qint64()> m_now;
};

} // namespace qf
