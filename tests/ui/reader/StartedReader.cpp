/*
 * Runs the base set-up, then starts the reader or skips.
 */
#include "ui/reader/StartedReader.h"

namespace qf::test {

void StartedReader::SetUp()
{
    ReaderFixture::SetUp();
    if (!start())
        GTEST_SKIP() << "the carried packs were not built";
}

} // namespace qf::test
