#pragma once
// The short English gloss of a Strong's dictionary entry: the first meaning its definition gives,
// after the derivation and before the King James renderings.
#include <QHash>
#include <QList>
#include <QString>

namespace qf {

// The gloss of one TEI entry; `letter` is 'H' or 'G'. In the Hebrew dictionary the first
// italic word of the first meaning (its glosses are italic), in the Greek one the first meaning
// without its notes in brackets. Empty when the entry gives no meaning.
QString strongsGloss(const QString& raw, QChar letter);

// The gloss of every numbered entry, keyed by id ("H430"); entries without a gloss map to "".
QHash<QString, QString> strongsGlosses(const QList<QString>& entries, QChar letter);

} // namespace qf
