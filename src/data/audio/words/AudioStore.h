#pragma once
// The word-audio pack store as its callers know it: packs of single-word clips for the sets
// "strongs", "modern" and "reader", installed from stored ZIP archives so that word audio plays
// without a connection. Also the rules that every pack is checked against before the disk changes.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include "data/packs/StoredZip.h"
#include "platform/Json.h"
#include "platform/Result.h"

class QObject;

namespace qf {

// What an archive holds once checked.
struct PackContents
{
    QList<ZipMember> clips;  // in archive order
    Json index;              // the parsed "index.json", an object
    QList<ZipMember> extras; // the reader pack's "reader_index.json" and "forms_index.json"
};

struct LocalClip
{
    QString path; // full path of an installed clip file
};

// Whether the name is one of the three pack sets.
bool isPackSet(const QString& set);
// A Strong's clip id ("H430", "G26", "H1234a"), or for the reader set also a form clip ("H430_12").
bool isClipIdOf(const QString& set, const QString& id);
// id + "_" + n: the clip id of a reader word form.
QString readerFormClipName(const QString& id, int n);
// The "built_at" text of an index; nothing when the text is not a JSON object or its "built_at" is
// not a non-empty text.
std::optional<QString> packBuiltAt(const QByteArray& indexText);
// Checks every member name against the clip rules and the pack's own index. BadPack with the
// reason ("unknown set …", "… is not a m4a clip", "no index.json", "index.json does not read",
// "index.json says …") or with the archive's own reason.
Result<PackContents> readPack(QByteArrayView archive, const QString& set, const QString& format);

class AudioStore
{
public:
    using Progress = std::function<void(double)>; // fractions from 0 to 1

    virtual ~AudioStore() = default;

    // There is no room check on this platform: always yes.
    bool hasRoomFor(qint64 bytes) const;

    // False for another set name.
    virtual bool isInstalled(const QString& set) = 0;
    // The installed pack's build stamp; nothing for another set, no pack or no stamp.
    virtual std::optional<QString> builtAt(const QString& set) = 0;
    // Installs the archive as the set's pack on a worker; `onProgress` and `done` run on the thread
    // of `context` (and not at all once it is gone). Nothing on disk changes for a BadPack; on any
    // other failure an installed pack stays as it was.
    virtual void install(const QString& set, const QString& format, const QByteArray& archive, QObject* context,
                         Progress onProgress, std::function<void(Status)> done) = 0;
    // Removes the set's pack and any leftover of a cut install.
    virtual void remove(const QString& set) = 0;
    // Bytes of the installed pack's files; nothing when it is not installed.
    virtual std::optional<qint64> bytesOnDevice(const QString& set) = 0;
    // The text of "reader_index.json" or "forms_index.json" of an installed pack; nothing for any
    // other name or set, or when the file is absent.
    virtual std::optional<QString> packText(const QString& set, const QString& name) = 0;
    // An installed clip file for a valid id and the format "m4a" or "ogg"; nothing otherwise.
    virtual std::optional<LocalClip> localClip(const QString& set, const QString& id, const QString& format) = 0;
};

} // namespace qf
