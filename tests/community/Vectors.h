#pragma once
// Reads the committed vectors that tests/community/vectors/make-vectors.mjs computed without our
// code. Strings holding lone surrogates are stored as {"u16": [code units]}.

#include <QString>

#include "platform/Json.h"

namespace qf::test {

// The whole vectors.json; fails the current test when it cannot be read.
const Json& communityVectors();

// A vector string as QString (plain or code-unit form).
QString vectorText(const Json& value);

} // namespace qf::test
