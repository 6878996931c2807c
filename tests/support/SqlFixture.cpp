/*
 * Makes database files from SQL, loads fixture text and damages copies of byte arrays. Failures
 * are recorded without stopping the test, so callers still get a return value.
 */
#include "support/SqlFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"

namespace qf::test {

QString buildSqlite(const QString& path, const QString& sql)
{
    QFile::remove(path);
    try {
        SqlDatabase db = SqlDatabase::openReadWrite(path);
        db.exec(sql);
    } catch (const QfError& error) {
        ADD_FAILURE() << "fixture SQL failed: " << error.what();
    }
    return path;
}

QString fixtureText(const QString& name)
{
    QFile file(QStringLiteral(QF_FIXTURE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QByteArray truncated(const QByteArray& bytes, qsizetype count)
{
    // Cutting 12 bytes from 10 gives max(0, -2) = 0, an empty array.
    return bytes.left(std::max<qsizetype>(0, bytes.size() - count));
}

QByteArray flipped(const QByteArray& bytes, qsizetype offset)
{
    QByteArray copy = bytes;
    // The mask is not zero, so the byte does change; an offset outside leaves the copy equal.
    if (offset >= 0 && offset < copy.size())
        copy[offset] = char(copy[offset] ^ 0x5A);
    return copy;
}

} // namespace qf::test
