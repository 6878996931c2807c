#include "ui/reader/StartedReader.h"

#include "ui/reader/bookmarks/BookmarkShades.h"

namespace qf::test {

void StartedReader::SetUp()
{
    ReaderFixture::SetUp();
    BookmarkShades::reset();
    if (!start())
        GTEST_SKIP() << "the carried packs were not built";
}

void StartedReader::TearDown()
{
    BookmarkShades::reset();
    ReaderFixture::TearDown();
}

} // namespace qf::test
