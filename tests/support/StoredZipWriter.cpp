/*
 * Lays out a ZIP archive by hand: a local record for each member, then the central directory, then
 * the end record. Offsets noted while the local records are written are used again in the
 * directory, so both loops must keep the same member order.
 */
#include "support/StoredZipWriter.h"

namespace qf::test {

namespace {

void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    // Low half first: 0x04034B50 goes out as 50 4B 03 04.
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

// Both `at` and `at + 1` must lie inside the array.
void patch16(QByteArray& bytes, qsizetype at, quint32 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

void patch32(QByteArray& bytes, qsizetype at, quint32 value)
{
    patch16(bytes, at, value & 0xFFFF);
    patch16(bytes, at + 2, value >> 16);
}

QByteArray zipOf(const QList<ZipEntry>& members, const QByteArray& comment, qsizetype* directoryAt)
{
    QByteArray out;
    QList<quint32> offsets;
    for (const ZipEntry& m : members) {
        // With a one-byte name and 5 data bytes a record takes 30 + 1 + 3 + 5 = 39 bytes, so the
        // second offset is 39.
        offsets << quint32(out.size());
        put32(out, 0x04034B50);
        put16(out, 10);
        put16(out, 0);
        put16(out, m.method);
        put32(out, 0);
        put32(out, 0); // crc, not checked
        put32(out, quint32(m.data.size()));
        put32(out, quint32(m.data.size()));
        put16(out, quint32(m.name.size()));
        // Must equal the length of "xyz" below.
        put16(out, 3);
        out += m.name + "xyz" + m.data;
    }
    const qsizetype directory = out.size();
    for (qsizetype i = 0; i < members.size(); ++i) {
        const ZipEntry& m = members[i];
        put32(out, 0x02014B50);
        put16(out, 20);
        put16(out, 10);
        put16(out, 0);
        put16(out, m.method);
        put32(out, 0);
        put32(out, 0);
        put32(out, quint32(m.data.size()));
        put32(out, quint32(m.data.size()));
        put16(out, quint32(m.name.size()));
        // The extra field is 2 bytes here but 3 in the local record, so a reader must take the
        // local length to find the data.
        put16(out, 2);
        put16(out, 1);
        put16(out, 0);
        put16(out, 0);
        put32(out, 0);
        put32(out, offsets[i]);
        out += m.name + "ee" + "c";
    }
    const qsizetype directorySize = out.size() - directory;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(members.size()));
    put16(out, quint32(members.size()));
    put32(out, quint32(directorySize));
    put32(out, quint32(directory));
    put16(out, quint32(comment.size()));
    out += comment;
    if (directoryAt)
        *directoryAt = directory;
    return out;
}

} // namespace qf::test
