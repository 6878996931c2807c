/*
 * Finds the data of each member of an uncompressed ZIP archive without copying it. The reader
 * locates the end record from the back, walks the central directory it points to, and follows each
 * entry to its local header, where the data position is worked out. The first fault ends the walk
 * with an error, so callers get the full list or none. memberBytes() then turns a listed member
 * into a view of the same archive.
 */
#include "data/packs/StoredZip.h"

#include "data/packs/DatasetInfo.h"
#include "platform/StrictUtf8.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr quint32 kEndSignature = 0x06054B50;
constexpr quint32 kEntrySignature = 0x02014B50;
constexpr quint32 kLocalSignature = 0x04034B50;
constexpr qint64 kEndSize = 22;
constexpr qint64 kEntrySize = 46;
constexpr qint64 kLocalSize = 30;
// The comment's length is a 16-bit field, which bounds how far back the end record can start.
constexpr qint64 kLongestComment = 65535;

// Little-endian reads; callers have checked the bounds.
quint32 u16(QByteArrayView bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8;
}

quint32 u32(QByteArrayView bytes, qint64 at)
{
    return u16(bytes, at) | u16(bytes, at + 2) << 16;
}

} // namespace

Error badPackError(const QString& reason)
{
    return Error{ErrorKind::BadPack, u"the audio pack cannot be read: "_s + reason, reason};
}

Result<QList<ZipMember>> readStoredZip(QByteArrayView archive)
{
    using Members = Result<QList<ZipMember>>;
    const qint64 length = archive.size();

    qint64 end = -1;
    // Goes backwards because a comment of unknown length may follow the record. An archive under
    // 22 bytes starts below zero and skips the loop.
    for (qint64 at = length - kEndSize; at >= 0 && at >= length - kEndSize - kLongestComment; --at) {
        if (u32(archive, at) == kEndSignature) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return badPackError(u"not a zip file"_s);

    const quint32 count = u16(archive, end + 10);
    // Sizes and offsets are 32-bit in the file but held in 64 bits, so the sums in the bounds
    // checks cannot wrap.
    const qint64 directorySize = u32(archive, end + 12);
    const qint64 directoryOffset = u32(archive, end + 16);
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFF)
        return badPackError(u"a zip64 file"_s);
    if (directoryOffset + directorySize > end)
        return badPackError(u"the directory runs past its end"_s);

    QList<ZipMember> members;
    members.reserve(count);
    qint64 at = directoryOffset;
    for (quint32 i = 0; i < count; ++i) {
        // The bound is tested first: u32() itself checks nothing.
        if (at + kEntrySize > end || u32(archive, at) != kEntrySignature)
            return badPackError(u"a broken directory"_s);
        const quint32 method = u16(archive, at + 10);
        const qint64 packedSize = u32(archive, at + 20);
        const qint64 size = u32(archive, at + 24);
        const qint64 nameLength = u16(archive, at + 28);
        const qint64 extraLength = u16(archive, at + 30);
        const qint64 commentLength = u16(archive, at + 32);
        const qint64 localOffset = u32(archive, at + 42);
        if (at + kEntrySize + nameLength > end)
            return badPackError(u"a broken directory"_s);

        const std::optional<QString> decoded = strictUtf8(archive.sliced(at + kEntrySize, nameLength));
        if (!decoded)
            return Members::failure(ErrorKind::Format, u"a member name is not UTF-8"_s);
        const QString& name = *decoded;

        // Method 0 means stored; only then are the bytes in the archive the member's own bytes.
        if (method != 0 || packedSize != size)
            return badPackError(name + u" is compressed"_s);
        if (!isPlainFileName(name))
            return badPackError(name + u" is not a plain file name"_s);
        if (localOffset + kLocalSize > length || u32(archive, localOffset) != kLocalSignature)
            return badPackError(name + u" has no local header"_s);
        // The local header has its own name and extra lengths, which may differ from the
        // directory's. With the header at 100, a name of 8 and an extra field of 4, the data
        // starts at 100 + 30 + 8 + 4 = 142.
        const qint64 dataOffset =
            localOffset + kLocalSize + u16(archive, localOffset + 26) + u16(archive, localOffset + 28);
        if (dataOffset + size > length)
            return badPackError(name + u" runs past the end"_s);

        members.append(ZipMember{name, dataOffset, size});
        at += kEntrySize + nameLength + extraLength + commentLength;
    }
    return members;
}

QByteArrayView memberBytes(QByteArrayView archive, const ZipMember& member)
{
    // sliced() needs a range inside the view, so the member must come from readStoredZip() on this
    // same archive.
    return archive.sliced(member.offset, member.size);
}

} // namespace qf
