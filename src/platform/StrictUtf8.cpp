/*
 * Decodes in one stateless pass, so a sequence cut off at the end counts as an error too.
 */
#include "platform/StrictUtf8.h"

#include <QStringDecoder>

namespace qf {

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace qf
