/*
 * Reads a file whole into memory and, when its name ends in ".gz", inflates it with zlib before
 * handing it back. The unpacker sees only bytes, so the reader catches its error and throws it
 * again with the path in front, keeping the kind.
 */
#include "SourceFiles.h"

#include <QFile>

#include <zlib.h>

#include "platform/Errors.h"

namespace qf {

QByteArray gunzipBytes(const QByteArray& packed)
{
    z_stream stream{};
    // 15 is zlib's largest window; adding 16 makes it accept a gzip wrapper and nothing else.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw QfError(ErrorKind::Other, QStringLiteral("gunzip: cannot start"));
    QByteArray out;
    out.resize(std::max<qsizetype>(packed.size() * 6, 1 << 16));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (static_cast<qsizetype>(stream.total_out) == out.size())
            out.resize(out.size() * 2);
        // Set anew on each turn, because growing the buffer may have moved it.
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(out.size() - static_cast<qsizetype>(stream.total_out));
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const auto written = static_cast<qsizetype>(stream.total_out);
    // A stream cut short never reaches Z_STREAM_END, and bytes left after the end are refused too.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole)
        throw QfError(ErrorKind::Format, QStringLiteral("damaged gzip stream"));
    out.resize(written);
    return out;
}

QByteArray readSourceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QfError(ErrorKind::Io, QStringLiteral("cannot read ") + path);
    const QByteArray bytes = file.readAll();
    if (!path.endsWith(QStringLiteral(".gz")))
        return bytes;
    try {
        return gunzipBytes(bytes);
    } catch (const QfError& e) {
        throw QfError(e.kind(), path + QStringLiteral(": ") + e.message());
    }
}

} // namespace qf
