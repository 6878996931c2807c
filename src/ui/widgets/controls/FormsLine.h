#pragma once
// The one-line summary of a word's renderings: each form followed by its count, the pairs
// separated by commas, with the number of renderings left out.

#include <functional>
#include <optional>

#include <QString>

namespace qf {

struct FormsSummary
{
    int leftOut = 0;
    QString line;
    bool operator==(const FormsSummary&) const = default;
};

// Lists rows 0 .. min(n, cap) - 1 as "form count", joined by ", ". No cap lists every row.
// n of 0 or less gives an empty line with nothing left out.
FormsSummary formsLine(int n, const std::function<QString(int)>& formOf, const std::function<QString(int)>& countOf,
                       std::optional<int> cap = std::nullopt);

} // namespace qf
