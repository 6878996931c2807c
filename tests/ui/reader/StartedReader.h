#pragma once
// The reader fixture started on the carried packs. Skips without the packs: a set-up built on it
// returns when IsSkipped().

#include "ui/reader/ReaderFixture.h"

namespace qf::test {

class StartedReader : public ReaderFixture
{
protected:
    void SetUp() override;
};

} // namespace qf::test
