#include "platform/SqlPlatform.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qf {

bool isDatasetFileName(const QString& name)
{
    // \z, not $: "$" would also match before a final newline.
    static const QRegularExpression rule(u"\\A(core|lang_[A-Za-z0-9_-]{1,32})\\.sqlite\\z"_s);
    return rule.match(name).hasMatch();
}

} // namespace qf
