#pragma once
// The base set of data packs a build may carry among its assets ("base/" in the assets folder with
// "base_manifest.json"), so that a first start can install a Bible without the network. Every
// entry is checked before use; carried packs are always gzip-packed and always digest-checked.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/packs/DatasetInfo.h"
#include "data/packs/Library.h"
#include "platform/Json.h"
#include "platform/Result.h"

namespace qf {

class BaseBundle
{
public:
    struct Parsed
    {
        QString exportLabel;      // "export", empty when absent
        QList<DatasetInfo> files; // the core first, then the editions by file name
    };

    // `assetsDir` is the assets folder; the packs lie in its "base" folder.
    BaseBundle(QString assetsDir, Parsed parsed);

    // The bundle of the build; nothing when it carries no manifest (quietly) or when its manifest
    // does not decode or is refused (then `problem`, when given, gets the error's text).
    static std::optional<BaseBundle> load(const QString& assetsDir, const std::function<void(const QString&)>& problem);
    // Checks a decoded manifest. Format errors: "not a dataset the app carries: <name>", "no packed
    // file, digest or date for <name>", "no shared data in the bundle", or a malformed entry.
    static Result<Parsed> parse(const Json& manifest);
    // The carried entries to install now, in carried order: what is missing (editions the user
    // removed stay out once some edition is installed), and what is installed with a well-formed
    // recorded build time older than the carried one.
    static QList<DatasetInfo> plan(const QList<DatasetInfo>& entries, const QStringList& installedNames,
                                   const QHash<QString, QString>& installedBuiltAt, const QSet<QString>& removedByUser);
    // "damaged" for a damaged download or a format error, "no_room" for a file-system error that
    // says the disk is full, "other" for anything else.
    static QString failureKind(const Error& error);

    const QString& exportLabel() const { return m_parsed.exportLabel; }
    const QList<DatasetInfo>& files() const { return m_parsed.files; }

    // The bytes of a carried file; NotFound when missing, Argument for a name that is not plain.
    Result<QByteArray> read(const QString& name) const;
    // read() as a function value, for Library::fetch and Library::install.
    Library::PackReader reader() const;

private:
    QString m_assetsDir;
    Parsed m_parsed;
};

} // namespace qf
