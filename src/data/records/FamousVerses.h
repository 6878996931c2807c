#pragma once
// The built-in list of 46 well-known King James verses that the choice of example verses favours.

#include <optional>

#include "data/records/Records.h"

namespace qf {

// The verse's place in the list, 0 (the best known) to 45; nothing for any other verse.
std::optional<int> famousPlace(const Ref& ref);

} // namespace qf
