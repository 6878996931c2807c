#pragma once
// The built-in first-run texts in 13 languages, so the first pages speak the reader's language before
// any pack is installed. Also a step of the interface text lookup.

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qf {

// The table's language codes in table order: ar de en es fr he ja pl pt ru ta uk zh.
const QStringList& firstRunCodes();
// The table's text of the language and key ("name" gives the language's own name); nothing when
// the table has no such language or key.
std::optional<QString> firstRunOwn(const QString& lang, const QString& key);
// The text of lang, else of English, else the built-in English table, else the key; then each
// "{name}" of args replaced in order.
QString firstRunText(const QString& lang, const QString& key, const QList<QPair<QString, QString>>& args = {});

} // namespace qf
