#pragma once
// Bytes read as UTF-8 only when all of them are valid: a broken file or answer is refused rather
// than read with replacement characters.

#include <optional>

#include <QByteArrayView>
#include <QString>

namespace qf {

std::optional<QString> strictUtf8(QByteArrayView bytes);

} // namespace qf
