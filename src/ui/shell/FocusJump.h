#pragma once
// Whether a list that jumped to an item by itself settled where it was asked to, and if not why.

#include <optional>
#include <vector>

#include <QString>

#include "ui/reader/PositionedList.h"

namespace qf {

// Nothing when there are no positions or the footer shows with its trailing edge at most 1.02 (the
// list can go no further); "off screen" when the aimed item is not shown; "above" when its leading
// edge is more than 0.02 above `aimedEdge`; "low" when it is more than a third of the view below it.
std::optional<QString> focusJumpReason(int aimedIndex, int footerIndex, const std::vector<ItemPosition>& positions,
                                       double aimedEdge);

} // namespace qf
