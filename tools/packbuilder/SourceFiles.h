#pragma once
// Reads the carried source files, which are kept gzip-packed in the project.
#include <QByteArray>
#include <QString>

namespace qf {

// The bytes of `path`, unpacked when the name ends in ".gz". Throws QfError (Io when the file
// cannot be read, Format when its gzip stream is damaged).
QByteArray readSourceFile(const QString& path);

// The bytes of a gzip stream. Throws QfError (Format) when the stream is damaged or cut short.
QByteArray gunzipBytes(const QByteArray& packed);

} // namespace qf
