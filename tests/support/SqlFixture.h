#pragma once
// Builds SQLite files from SQL text, so data-pack fixtures stay small and readable in the tree.

#include <QByteArray>
#include <QString>

namespace qf::test {

// Runs the SQL text into a new SQLite file at `path` (replacing any file there); returns the path.
// A failing statement fails the current test with SQLite's message.
QString buildSqlite(const QString& path, const QString& sql);

// Reads a fixture from tests/support/fixtures/<name>.
QString fixtureText(const QString& name);

// A copy of the file with its last `count` bytes cut off, or one byte flipped at `offset`.
QByteArray truncated(const QByteArray& bytes, qsizetype count);
QByteArray flipped(const QByteArray& bytes, qsizetype offset);

} // namespace qf::test
