/*
 * Checks places in the original language text, stored as "book.chapter.verse", and their mapping
 * to King James verses and titles. The core database gives the King James verse of a place, and an
 * edition that numbers some verses differently then gives the number shown first in the title. The
 * last test goes the other way, from what the reader shows to a King James verse. Bad text, a
 * missing core and a missing edition each have a defined answer.
 */
#include "state/history/OriginalPlaces.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "support/CoreFixtures.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class OriginalPlacesTest : public ::testing::Test
{
protected:
    // Points into databases owned by the fixture, so the result must not outlive the test. Passing
    // false leaves the core null to reach the title's fallback.
    OlTitleSources sources(bool withCore = true)
    {
        OlTitleSources made;
        made.core = withCore ? core.get() : nullptr;
        made.primary = sv.get();
        made.fullBookName = [](int book) { return book == 19 ? u"Psalms"_s : u"John"_s; };
        made.text = [](const QString& key) {
            if (key == u"app.ol_reading"_s)
                return u"Original language"_s;
            return key == u"subsection.original_hebrew"_s ? u"Hebrew"_s : u"Greek"_s;
        };
        return made;
    }

    test::TempDir dir;
    std::unique_ptr<CoreDb> core = std::make_unique<CoreDb>(SqlDatabase::openReadOnly(
        test::buildOriginalCoreDb(dir.path(), u"INSERT INTO kjv VALUES (43, 3, 16), (43, 3, 17), (43, 3, 18);"_s)));
    // This edition puts King James John 3:18 at 4:1 and so shifts the next chapter by one: its 4:2
    // is King James 4:1.
    std::unique_ptr<LangDb> sv =
        std::make_unique<LangDb>(u"sv"_s, SqlDatabase::openReadOnly(test::buildRenumberedEdition(dir.path())));
};

} // namespace

TEST_F(OriginalPlacesTest, ExtraTextRoundTrip)
{
    EXPECT_EQ(olHistoryExtra(19, 3, 1), u"19.3.1"_s);
    EXPECT_EQ(olHistoryPlace(u"19.3.1"_s), (OlHistoryPlace{19, 3, 1}));
    EXPECT_EQ(olHistoryPlace(u"19.0.-2"_s), (OlHistoryPlace{19, 0, -2}));
    // The book must lie between 1 and 66, there must be exactly three numbers without spaces, and
    // each must fit an int: 99999999999 does not. A negative verse, as above, is accepted.
    for (const char* bad : {"19.3", "67.1.1", "0.1.1", "x.1.1", "19.3.1.", "19. 3.1", "", "19.3.99999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(olHistoryPlace(QString::fromLatin1(bad)), std::nullopt);
    }
}

TEST_F(OriginalPlacesTest, KingJamesVerseOfAPlace)
{
    // The Hebrew counts the psalm's title as verse 1, so its verse 2 is King James verse 1.
    EXPECT_EQ(olHistoryKjv(core.get(), u"19.3.2"_s), (Ref{19, 3, 1}));
    EXPECT_EQ(olHistoryKjv(core.get(), u"19.3.1"_s), (Ref{19, 3, 0})); // a title alone
    EXPECT_EQ(olHistoryKjv(core.get(), u"19.23.1"_s), (Ref{19, 23, 1}));
    // The shift can also go the other way, here from 68 up to 69.
    EXPECT_EQ(olHistoryKjv(core.get(), u"16.7.68"_s), (Ref{16, 7, 69}));
    EXPECT_EQ(olHistoryKjv(core.get(), u"19.3.40"_s), std::nullopt);
    EXPECT_EQ(olHistoryKjv(nullptr, u"19.3.2"_s), std::nullopt);
    EXPECT_EQ(olHistoryKjv(core.get(), u"bad"_s), std::nullopt);
}

TEST_F(OriginalPlacesTest, TitlesNameTheEditionsPlaceFirstWhenItDiffers)
{
    // When the two numbers differ, the title ends with the language and the original number; when
    // they agree, only the general label follows.
    EXPECT_EQ(olHistoryTitle(sources(), u"19.3.2"_s), u"Psalms 3:1  ·  Hebrew 3:2"_s);
    EXPECT_EQ(olHistoryTitle(sources(), u"43.3.16"_s), u"John 3:16  ·  Original language"_s);
    EXPECT_EQ(olHistoryTitle(sources(), u"43.3.18"_s), u"John 4:1  ·  Greek 3:18"_s);
    // Without the core nothing can be mapped, so the stored numbers are shown as they are.
    EXPECT_EQ(olHistoryTitle(sources(false), u"19.3.2"_s), u"Psalms 3:2  ·  Original language"_s);
    // Text that is no valid place comes back unchanged.
    EXPECT_EQ(olHistoryTitle(sources(), u"19.3"_s), u"19.3"_s);
}

TEST_F(OriginalPlacesTest, ReaderKingJamesVerse)
{
    Unit resting;
    resting.ref = Ref{43, 4, 2};
    resting.kjv = {Ref{43, 4, 1}};
    // The rows follow the order of preference: resting unit, aimed verse, selected verse, then
    // verse 1. In the first row the aim 4:1 would give 3:18, so the answer 4:1 proves that the
    // resting unit wins. An aim in another chapter is passed over, and without an edition the
    // numbers are taken as King James ones.
    const struct
    {
        const char* name;
        ReaderSpot spot;
        Ref expected;
    } cases[] = {
        {"resting unit", {resting, Ref{43, 4, 1}, std::nullopt, 43, 4, sv.get()}, {43, 4, 1}},
        {"aimed verse", {std::nullopt, Ref{43, 4, 1}, Ref{43, 4, 2}, 43, 4, sv.get()}, {43, 3, 18}},
        {"aim elsewhere, selection", {std::nullopt, Ref{43, 3, 16}, Ref{43, 4, 2}, 43, 4, sv.get()}, {43, 4, 1}},
        {"verse 1 of the chapter", {std::nullopt, std::nullopt, std::nullopt, 19, 3, sv.get()}, {19, 3, 1}},
        {"nothing to go by", {std::nullopt, std::nullopt, std::nullopt, 1, 5, sv.get()}, {1, 5, 1}},
        {"no edition", {std::nullopt, Ref{43, 4, 1}, std::nullopt, 43, 4, nullptr}, {43, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readerKjv(c.spot), c.expected);
    }
}
