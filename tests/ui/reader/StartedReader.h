#pragma once
// The reader fixture started on the carried packs, with the bookmark shades forgotten before and
// after each test. Skips without the packs: a set-up built on it returns when IsSkipped().

#include "ui/reader/ReaderFixture.h"

namespace qf::test {

class StartedReader : public ReaderFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace qf::test
