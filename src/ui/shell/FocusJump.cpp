/*
 * Compares where an aimed list item ended up with where it was wanted, as fractions of the view.
 */
#include "ui/shell/FocusJump.h"

using namespace Qt::StringLiterals;

namespace qf {

std::optional<QString> focusJumpReason(int aimedIndex, int footerIndex, const std::vector<ItemPosition>& positions,
                                       double aimedEdge)
{
    if (positions.empty())
        return std::nullopt;
    const ItemPosition* aimed = nullptr;
    for (const ItemPosition& position : positions) {
        if (position.index == footerIndex && position.trailing <= 1.02)
            return std::nullopt;
        if (position.index == aimedIndex)
            aimed = &position;
    }
    if (!aimed)
        return u"off screen"_s;
    // With `aimedEdge` 0.1, a leading edge of 0.07 is "above", 0.08 to 0.43 is fine and 0.44 is
    // "low".
    if (aimed->leading < aimedEdge - 0.02)
        return u"above"_s;
    if (aimed->leading > aimedEdge + 1.0 / 3.0)
        return u"low"_s;
    return std::nullopt;
}

} // namespace qf
