#pragma once
// The built-in book-name aliases of 16 languages (full name first, then common abbreviations) and
// the common Hebrew book names. Constant data, shared.

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// 66 rows (book 1 first) of aliases for a language code; empty for a language without a table.
const QList<QStringList>& builtInAliases(const QString& lang);

// Language codes that have a built-in table.
QStringList builtInAliasLanguages();

// The common Hebrew name of a book 1..66; empty outside that range.
QString hebrewCommonName(int book);

} // namespace qf
