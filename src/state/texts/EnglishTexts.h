#pragma once
// The built-in English table of interface texts, the last source before a key shows as itself.

#include <optional>

#include <QString>

namespace qf {

std::optional<QString> builtInEnglish(const QString& key);
qsizetype builtInEnglishCount();

} // namespace qf
