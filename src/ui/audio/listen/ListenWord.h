#pragma once
// The word "Listen" in the primary language: the primary edition's own text, else a built-in table
// of twelve languages, else the interface text.

#include <functional>
#include <optional>

#include <QString>

namespace qf {

class StateServices;

QString listenWord(const StateServices& state);
// `editionText` when it has more than spaces, else the table's word for `code`, else `fallback()`.
QString listenWordFor(const QString& code, const std::optional<QString>& editionText,
                      const std::function<QString()>& fallback);

} // namespace qf
