#pragma once
// The carried form of the built packs: gzip files with a fixed header (no time, no name, so equal
// input gives equal bytes), their SHA-256 digests, and the manifest that lists them.
#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/Json.h"

namespace qf {

struct CarriedPack
{
    QString name;        // "core.sqlite", "lang_en.sqlite"
    QString kind;        // "core" or "lang"
    QString lang;        // empty for the core
    QString label;       // empty for the core
    QString version;     // empty for the core
    QString editionName; // empty for the core
    QString builtAt;
    QString credit; // one credit line; empty when none
};

// Gzip of the bytes at the default level. Throws QfError on a zlib failure.
QByteArray gzipBytes(const QByteArray& data);

// SHA-256 as 64 lower-case hexadecimal digits.
QString sha256Hex(const QByteArray& data);

// Packs the built file `workDir/name` into `outDir/name.gz` and gives its manifest entry.
// Throws QfError on file errors.
Json packCarried(const QString& workDir, const QString& outDir, const CarriedPack& pack);

// Writes `outDir/base_manifest.json` with the given entries, in order. Throws QfError.
void writeManifest(const QString& outDir, const QList<Json>& entries);

} // namespace qf
