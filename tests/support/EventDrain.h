#pragma once
// A barrier for "nothing happened" checks: instead of sleeping and hoping the code under test has
// had its turn, run every event and due timer already queued, and what those queue in turn.

namespace qf::test {

void drainEvents();

} // namespace qf::test
