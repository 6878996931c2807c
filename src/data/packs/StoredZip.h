#pragma once
// Reads ZIP archives whose members are stored without compression (the word-audio packs), in
// place: members are listed with their data offsets and never copied or unpacked. Anything else
// (compressed members, folders, zip64, damaged structures) is refused with a BadPack error.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "platform/Result.h"

namespace qf {

struct ZipMember
{
    QString name;      // as stored (UTF-8), always a plain file name
    qint64 offset = 0; // of the member's data in the archive
    qint64 size = 0;

    bool operator==(const ZipMember&) const = default;
};

// The members in directory order. BadPack ("the audio pack cannot be read: " + reason) for every
// structural fault, including lengths that run past the directory or the archive; Format for a
// member name that is not valid UTF-8. An archive with no entries gives an empty list.
Result<QList<ZipMember>> readStoredZip(QByteArrayView archive);
// A view of one member's bytes inside the archive (no copy); the archive must outlive it.
QByteArrayView memberBytes(QByteArrayView archive, const ZipMember& member);

// The error of an archive that cannot be read; the audio pack store adds reasons of its own.
Error badPackError(const QString& reason);

} // namespace qf
