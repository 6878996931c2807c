#pragma once
// The interface-text lookup the shared screen elements take: a text key and named placeholders
// ("{count}") give the text in the interface language.

#include <functional>

#include <QHash>
#include <QString>

namespace qf {

using TextArgs = QHash<QString, QString>;
using TextLookup = std::function<QString(const QString& key, const TextArgs& args)>;

} // namespace qf
