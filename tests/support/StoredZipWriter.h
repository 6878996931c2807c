#pragma once
// Writes ZIP archives of stored members for tests of the pack readers; a member may claim another
// compression method, and the central directory's place can be handed back for damaging it.

#include <QByteArray>
#include <QList>

namespace qf::test {

struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    quint16 method = 0; // 0 stored; anything else claims compression
};

// Little-endian writers, for tests that patch an archive.
void patch16(QByteArray& bytes, qsizetype at, quint32 value);
void patch32(QByteArray& bytes, qsizetype at, quint32 value);

// A ZIP archive of the members; `directoryAt` receives the central directory's offset.
QByteArray zipOf(const QList<ZipEntry>& members, const QByteArray& comment = {}, qsizetype* directoryAt = nullptr);

} // namespace qf::test
