#pragma once
// The built-in English table of interface texts, the last source before a key shows as itself.

#include <optional>

#include <QString>
#include <QStringList>

namespace qf {

std::optional<QString> builtInEnglish(const QString& key);
// Keys written more than once in the table (a later row would silently replace an earlier one).
QStringList builtInEnglishRepeatedKeys();

} // namespace qf
