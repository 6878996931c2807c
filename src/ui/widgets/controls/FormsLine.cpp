/*
 * Builds the line from two callbacks, each called once per listed row in ascending order; rows
 * left out are not asked for.
 */
#include "ui/widgets/controls/FormsLine.h"

#include <algorithm>

#include <QStringList>

namespace qf {

FormsSummary formsLine(int n, const std::function<QString(int)>& formOf, const std::function<QString(int)>& countOf,
                       std::optional<int> cap)
{
    n = std::max(0, n);
    // With n = 5, a cap of 3 leaves 2 out, a cap of 9 lists all five and a cap of -1 lists none.
    const int k = cap ? std::clamp(*cap, 0, n) : n;
    QStringList parts;
    parts.reserve(k);
    for (int i = 0; i < k; ++i)
        parts.append(formOf(i) + QLatin1Char(' ') + countOf(i));
    return {n - k, parts.join(QStringLiteral(", "))};
}

} // namespace qf
