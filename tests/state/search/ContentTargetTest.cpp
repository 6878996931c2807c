/*
 * Checks what a content hit leads to, which depends on its kind and on what the edition holds for
 * the word. The test adds old words to a search edition through a writable connection, reopens the
 * file read-only and compares whole targets.
 */
#include "state/search/ContentTarget.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

TEST(ContentTarget, EachKindLeadsWhereItShould)
{
    test::TempDir dir;
    const QString file = test::buildSearchEdition(dir.path());
    // Old words whose notes name numbers, a plain meaning with a word family behind it (shepherd
    // carries H7462 in the fixture), and a meaning with nothing behind it.
    SqlDatabase::openReadWrite(file).exec(
        u"INSERT INTO archaic VALUES ('saith', 'form', 'see G3004 and H559, not g12'),"
        " ('shepherd', 'meaning', 'H1 is not read from a meaning'), ('wist', 'meaning', 'knew');"_s);
    // The writable connection was a temporary that ended with its statement, so the edition opens
    // on the finished rows.
    LangDb edition(u"en"_s, SqlDatabase::openReadOnly(file));

    struct Case
    {
        const char* name;
        ContentHit hit;
        ContentTarget expected;
    };
    // Numbers are read from the note of a form, in order and with a capital letter: saith gives
    // G3004 and H559 but not g12. For a meaning the note is ignored, so shepherd gets H7462 from
    // its word family and not H1. With no numbers found, the word moves to the last field, whether
    // or not it has an archaic row.
    const Case cases[] = {
        {"topic", {ContentKind::Topic, u"Love"_s, u"Love"_s, {}}, {u"Love"_s, {}, {}, {}}},
        {"heading", {ContentKind::Heading, u"Light"_s, u"Let there be light"_s, {}}, {u"Light"_s, {}, {}, {}}},
        {"lexicon entry, no word", {ContentKind::Strongs, u"G25"_s, u"agapao"_s, {}}, {{}, {u"G25"_s}, {}, {}}},
        {"old word naming numbers",
         {ContentKind::Oldword, u"saith"_s, {}, {}},
         {{}, {u"G3004"_s, u"H559"_s}, u"saith"_s, {}}},
        {"meaning, its word family",
         {ContentKind::Oldword, u"shepherd"_s, {}, {}},
         {{}, {u"H7462"_s}, u"shepherd"_s, {}}},
        {"meaning, nothing behind it", {ContentKind::Oldword, u"wist"_s, {}, {}}, {{}, {}, {}, u"wist"_s}},
        {"no archaic row", {ContentKind::Oldword, u"unheard"_s, {}, {}}, {{}, {}, {}, u"unheard"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contentTarget(c.hit, edition), c.expected);
    }
}

} // namespace
} // namespace qf
