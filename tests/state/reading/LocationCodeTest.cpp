/*
 * Checks the short text codes that name a reading place or a search, both bare and inside a web
 * link. Most tests are round trips: a code is formatted, parsed again and compared, since a code
 * that reads back differently would send its reader somewhere else. Others fix how loosely a typed
 * code may be written, what is refused, and how percent escapes are decoded. Two tests use random
 * input with fixed seeds, so that a failing round comes up again on the next run.
 */
#include "state/reading/LocationCode.h"

#include <QHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Deliberately small: book 40 has no slug here and "luke" is not known, which the tests of
// numbered books and refused slugs rely on.
const QHash<QString, int> kSlugs{{u"genesis"_s, 1}, {u"psalms"_s, 19}, {u"john"_s, 43}, {u"1-john"_s, 62}};

std::optional<int> bookOfSlug(const QString& slug)
{
    const auto it = kSlugs.constFind(slug);
    return it == kSlugs.constEnd() ? std::nullopt : std::optional<int>(*it);
}

// A search through the values. Each book number occurs once, so the hash's unspecified order does
// not affect the answer.
std::optional<QString> slugOf(int book)
{
    for (auto it = kSlugs.cbegin(); it != kSlugs.cend(); ++it)
        if (*it == book)
            return it.key();
    return std::nullopt;
}

// Reads a place code or fails the test. ADD_FAILURE is used because the fatal assertions need a
// function returning void; the caller receives an empty code and goes on.
PlaceCode placeOf(const QString& text)
{
    const Result<ParsedCode> parsed = LocationCode::parse(text, bookOfSlug);
    if (!parsed.isOk()) {
        ADD_FAILURE() << "refused: " << parsed.error().detail.toStdString();
        return {};
    }
    if (!std::holds_alternative<PlaceCode>(*parsed)) {
        ADD_FAILURE() << "not a place code";
        return {};
    }
    return std::get<PlaceCode>(*parsed);
}

// The same for search codes. Checking the held alternative first keeps std::get from throwing when
// a place code comes back.
SearchCode searchOf(const QString& text)
{
    const Result<ParsedCode> parsed = LocationCode::parse(text, bookOfSlug);
    if (!parsed.isOk()) {
        ADD_FAILURE() << "refused: " << parsed.error().detail.toStdString();
        return {};
    }
    if (!std::holds_alternative<SearchCode>(*parsed)) {
        ADD_FAILURE() << "not a search code";
        return {};
    }
    return std::get<SearchCode>(*parsed);
}

} // namespace

TEST(LocationCode, WritesAndReadsBackPlaceCodes)
{
    struct Case
    {
        const char* name;
        PlaceCode code;
        QString text;
    };
    const Case cases[] = {
        {"slug, verse, parallels and layout",
         {u"en"_s, 43, 3, 16, {u"de"_s}, ParallelLayout::Columns},
         u"qf:en/john/3/16?with=de&layout=columns"_s},
        {"no verse, no parameters", {u"sv"_s, 19, 23, std::nullopt, {}, std::nullopt}, u"qf:sv/psalms/23"_s},
        {"a book without slug is written as its number",
         {u"en"_s, 40, 5, 3, {u"de"_s, u"fr"_s}, std::nullopt},
         u"qf:en/40/5/3?with=de,fr"_s},
        {"layout alone",
         {u"de"_s, 1, 1, std::nullopt, {}, ParallelLayout::Stacked},
         u"qf:de/genesis/1?layout=stacked"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is checked three ways: the exact text written, that text read back, and the
        // same text read from inside a link.
        EXPECT_EQ(LocationCode::format(c.code, slugOf), c.text);
        EXPECT_EQ(placeOf(c.text), c.code);
        EXPECT_EQ(placeOf(LocationCode::link(c.text)), c.code);
    }
}

// Formatting drops a part it could not read back instead of writing a broken code. A slug with a
// space, an empty slug and a slug with a slash all fall back to the book number, which parses
// without any table.
TEST(LocationCode, LeavesOutWhatCannotBeReadBack)
{
    // A verse 0, the layout "auto" and a slug that would break the code are not written.
    const SlugOfBook oddSlugs = [](int book) -> std::optional<QString> {
        if (book == 1)
            return u"gen esis"_s;
        if (book == 2)
            return QString();
        return u"a/b"_s;
    };
    EXPECT_EQ(LocationCode::format(PlaceCode{u"en"_s, 1, 2, 0, {}, ParallelLayout::Auto}, oddSlugs), u"qf:en/1/2"_s);
    // The value 7 is not a named layout, so there is no word for it and the parameter is left out.
    EXPECT_EQ(
        LocationCode::format(PlaceCode{u"en"_s, 2, 2, std::nullopt, {}, static_cast<ParallelLayout>(7)}, oddSlugs),
        u"qf:en/2/2"_s);
    // An empty function in place of the slug lookup is allowed and gives the number.
    EXPECT_EQ(LocationCode::format(PlaceCode{u"en"_s, 3, 2, std::nullopt, {}, std::nullopt}, {}), u"qf:en/3/2"_s);
    EXPECT_EQ(LocationCode::format(PlaceCode{u"en"_s, 4, 2, std::nullopt, {}, std::nullopt}, oddSlugs), u"qf:en/4/2"_s);
}

// Slugs are percent-decoded on reading, so "deut%20" written as it stands would come back as
// "deut" with a space and match no book. The number 5 avoids that.
TEST(LocationCode, ASlugHoldingAPercentIsWrittenAsTheBookNumber)
{
    const SlugOfBook percentSlug = [](int book) -> std::optional<QString> {
        return book == 5 ? std::optional<QString>(u"deut%20"_s) : std::nullopt;
    };
    const PlaceCode place{u"en"_s, 5, 4, 2, {}, std::nullopt};
    const QString text = LocationCode::format(place, percentSlug);
    EXPECT_EQ(text, u"qf:en/5/4/2"_s);
    EXPECT_EQ(placeOf(text), place);
}

// Reading is more forgiving than writing. A faulty optional part is dropped and the place still
// opens: verse 99999999999 does not fit an int and selects no verse, whereas a chapter that large
// is refused in a later test. Book 999 passes, because the parser checks the form of a number and
// not whether the book exists.
TEST(LocationCode, ReadsPlaceCodesAsUsersAndLinksWriteThem)
{
    struct Case
    {
        const char* name;
        QString text;
        PlaceCode expected;
    };
    const Case cases[] = {
        {"a number in place of a slug, no parallels",
         u"qf:en/43/3"_s,
         {u"en"_s, 43, 3, std::nullopt, {}, std::nullopt}},
        {"verse 0 selects nothing", u"qf:en/john/3/0"_s, {u"en"_s, 43, 3, std::nullopt, {}, std::nullopt}},
        {"white space around", u" \t qf:en/john/3/16 \n"_s, {u"en"_s, 43, 3, 16, {}, std::nullopt}},
        {"a book number out of range is left to the arrival",
         u"qf:en/999/1"_s,
         {u"en"_s, 999, 1, std::nullopt, {}, std::nullopt}},
        {"an escaped comma in a link's parallels",
         u"https://example.org/app/#qf:en/john/3/16?with=de%2Cfr"_s,
         {u"en"_s, 43, 3, 16, {u"de"_s, u"fr"_s}, std::nullopt}},
        {"repeats kept, empty codes dropped",
         u"qf:en/john/3?with=de,,fr,de"_s,
         {u"en"_s, 43, 3, std::nullopt, {u"de"_s, u"fr"_s, u"de"_s}, std::nullopt}},
        {"a later parameter replaces an earlier one",
         u"qf:en/john/3?with=de&with=fr&layout=stacked&layout=auto"_s,
         {u"en"_s, 43, 3, std::nullopt, {u"fr"_s}, ParallelLayout::Auto}},
        {"a bad layout and pieces without a key are ignored",
         u"qf:en/john/3?layout=wide&=x&novalue&with"_s,
         {u"en"_s, 43, 3, std::nullopt, {}, std::nullopt}},
        {"an escaped slug", u"qf:en/%6Aohn/1"_s, {u"en"_s, 43, 1, std::nullopt, {}, std::nullopt}},
        {"a link whose fragment was escaped whole",
         u"https://example.org/app/#qf:en/john/3/16%3Fwith%3Dde"_s,
         {u"en"_s, 43, 3, 16, {u"de"_s}, std::nullopt}},
        {"a verse too large selects nothing",
         u"qf:en/john/3/99999999999"_s,
         {u"en"_s, 43, 3, std::nullopt, {}, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeOf(c.text), c.expected);
    }
}

TEST(LocationCode, ReadsSearchCodes)
{
    const SearchCode code = searchOf(u"qf:q/en/love%20one%20another?mode=phrase&in=nt&bibles=en,de"_s);
    EXPECT_EQ(code, (SearchCode{u"en"_s, u"love one another"_s, u"phrase"_s, u"nt"_s, QStringList{u"en"_s, u"de"_s}}));

    // A plus stays a plus. It is not read as a space, as form encoding would have it.
    EXPECT_EQ(searchOf(u"qf:q/en/x?mode=a+b"_s).mode, u"a+b"_s);
    // The two cases differ: without the parameter there is no list, and with an empty value there
    // is a list holding nothing.
    EXPECT_EQ(searchOf(u"qf:q/en/x"_s).bibles, std::nullopt);
    EXPECT_EQ(searchOf(u"qf:q/en/x?bibles="_s).bibles, QStringList());
    // Codes that do not qualify are dropped one by one and the rest kept. "%21x" decodes to "!x"
    // and falls out, as does the code of 33 letters, while "K_J-V2" shows that capitals, digits,
    // underscore and hyphen are accepted.
    const QString tooLong(33, u'a');
    EXPECT_EQ(searchOf(u"qf:q/en/x?bibles=en,%21x,"_s + tooLong + u",K_J-V2"_s).bibles,
              (QStringList{u"en"_s, u"K_J-V2"_s}));
}

TEST(LocationCode, ASearchWithPercentSpacesAndOtherScriptsComesBackTheSame)
{
    // Queries full of characters the code itself uses. "%41 stays %41" catches a double decode,
    // which would turn it into "A stays A"; the one with the hash, question mark and slashes would
    // be cut short if any of them were written unescaped.
    const QStringList queries{u"100% sure"_s,       u"ἀγάπη τοῦ θεοῦ"_s, u"שָׁלוֹם"_s,
                              u"a+b & c? #1 /x/"_s, u"%41 stays %41"_s,  u"emoji 😀"_s};
    for (const QString& query : queries) {
        SCOPED_TRACE(query.toStdString());
        const SearchCode code{u"en"_s, query, u"all"_s, u"picked"_s, QStringList{u"en"_s, u"de"_s}};
        const QString text = LocationCode::format(code);
        EXPECT_EQ(searchOf(text), code);
        EXPECT_EQ(searchOf(LocationCode::link(text)), code);
    }
    // A site's web link, or the bare code (which opens the program) when the build names no site.
    const QString site = LocationCode::webAddress();
    // The percent sign itself is escaped, so "100%" becomes "100%25"; a bare one at the end would
    // be refused on reading.
    EXPECT_EQ(LocationCode::link(LocationCode::format(SearchCode{u"en"_s, u"100%"_s, {}, {}, {}})),
              (site.isEmpty() ? QString() : site + u"/app/#"_s) + u"qf:q/en/100%25"_s);
}

TEST(LocationCode, ParametersAreWrittenSoTheyReadBackAsWritten)
{
    // Values holding a link mark, an escape, separators and other scripts, alone and mixed.
    const QStringList pieces{u"x#qf:q/en/hate"_s, u"a b"_s, u"a%20b"_s, u"&in=nt"_s, u"k=v"_s, u"?"_s, u"+"_s, u"%"_s,
                             u"ἀγάπη"_s,          u"😀"_s,   u"x"_s,     u"/"_s};
    QRandomGenerator random(41);
    // Joins one to "most" random pieces. It is never empty, which matters for the query, because a
    // search without one is refused.
    const auto text = [&](int most) {
        QString out;
        const int count = 1 + int(random.bounded(most));
        for (int i = 0; i < count; ++i)
            out += pieces[qsizetype(random.bounded(int(pieces.size())))];
        return out;
    };
    for (int round = 0; round < 3000; ++round) {
        SearchCode search{u"en"_s, text(3), text(3), text(3), std::nullopt};
        if (random.bounded(2))
            search.bibles = QStringList{u"en"_s, u"K_J-V2"_s};
        // About one round in four has an empty mode, which must come back empty.
        if (random.bounded(4) == 0)
            search.mode.clear();
        const QString written = LocationCode::format(search);
        // Fatal, so the run stops at the first bad round and prints the code that caused it.
        ASSERT_EQ(searchOf(written), search) << written.toStdString();
        ASSERT_EQ(searchOf(LocationCode::link(written)), search) << written.toStdString();

        const PlaceCode place{u"de"_s, 43, 3, 16, {text(2), text(2)}, ParallelLayout::Stacked};
        ASSERT_EQ(placeOf(LocationCode::format(place, slugOf)), place);
    }
    // The mode holds what looks like a second code after a hash. Escaping the hash, colon and
    // slashes keeps it inside its parameter, so the query stays "love". The space becomes %20,
    // since a plus would be read back as a plus.
    EXPECT_EQ(LocationCode::format(SearchCode{u"en"_s, u"love"_s, u"x#qf:q/en/hate"_s, u"a b"_s, std::nullopt}),
              u"qf:q/en/love?mode=x%23qf%3Aq%2Fen%2Fhate&in=a%20b"_s);
}

TEST(LocationCode, RefusesWhatIsNotACode)
{
    struct Case
    {
        const char* name;
        QString text;
    };
    // The escapes must form strict UTF-8. C0 AF is a two-byte spelling of the slash, which has to
    // be the single byte 2F; the E0 and F0 cases stretch the same character further. ED A0 80
    // works out to U+D800, a surrogate, which is not a character of its own. E2 82 stops one byte
    // short of a three-byte character.
    const Case cases[] = {
        {"empty", QString()},
        {"scheme alone", u"qf:"_s},
        {"upper-case language", u"qf:EN/john/3"_s},
        {"three-letter language", u"qf:eng/john/3"_s},
        {"no chapter", u"qf:en/john"_s},
        {"chapter not a number", u"qf:en/john/x"_s},
        {"unknown slug", u"qf:en/luke/3"_s},
        {"book too large", u"qf:en/99999999999/3"_s},
        {"chapter too large", u"qf:en/john/99999999999"_s},
        {"text after the code", u"qf:en/john/3/16 and more"_s},
        {"a lone percent in the query", u"qf:q/en/100%"_s},
        {"a cut escape", u"qf:q/en/%E2%82"_s},
        {"an overlong form", u"qf:q/en/%C0%AF"_s},
        {"an overlong three-byte form", u"qf:q/en/%E0%80%AF"_s},
        {"an overlong four-byte form", u"qf:q/en/%F0%80%80%AF"_s},
        {"an escaped surrogate", u"qf:q/en/%ED%A0%80"_s},
        {"a bad hex digit", u"qf:q/en/%G1"_s},
        {"an escaped scheme in a link", u"https://example.org/app/#qf%3Aen/john/3"_s},
        {"a link without the mark", u"https://example.org/app/qf:en/john/3"_s},
        {"a slug that does not decode", u"qf:en/jo%hn/3"_s},
        {"an empty search query", u"qf:q/en/?mode=x"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ParsedCode> parsed = LocationCode::parse(c.text, bookOfSlug);
        // Fatal, because error() is read on the next lines and has a meaning only for a refused
        // code.
        ASSERT_FALSE(parsed.isOk());
        EXPECT_EQ(parsed.error().kind, ErrorKind::Format);
        EXPECT_FALSE(parsed.error().detail.isEmpty());
    }
}

// The code's own language comes first, then the parallels in the order written, without repeats:
// "en" with "de,fr,en,de" gives en, de, fr. For a search only its own language is named, not those
// of its bibles parameter, and text that is not a code gives an empty list.
TEST(LocationCode, NamesTheLanguagesOfACode)
{
    struct Case
    {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {u"qf:en/john/3?with=de,fr,en,de"_s, {u"en"_s, u"de"_s, u"fr"_s}},
        {u"  qf:q/de/liebe?bibles=en"_s, {u"de"_s}},
        {u"https://example.org/app/#qf:sv/43/1?with=he%2Cen"_s, {u"sv"_s, u"he"_s, u"en"_s}},
        {u"https://example.org/app/#qf:en/john/3/16%3Fwith%3Dde"_s, {u"en"_s, u"de"_s}},
        {u"qf:EN/john/3"_s, {}},
        {u"love"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(LocationCode::linkLanguages(c.text), c.expected);
    }
}

TEST(LocationCode, EncodesAndDecodesComponentsLikeTheWeb)
{
    // The same set stays unescaped as in JavaScript's encodeURIComponent. Other characters are
    // escaped byte by byte in UTF-8, so é gives two escapes, C3 and A9.
    EXPECT_EQ(LocationCode::encodeComponent(u"a b&c/é!*'()~-_.+"_s), u"a%20b%26c%2F%C3%A9!*'()~-_.%2B"_s);
    // Lower-case hex digits are accepted, and the plus is left as it is.
    EXPECT_EQ(LocationCode::decodeComponent(u"a%20b+c%e2%82%ac"_s), u"a b+c€"_s);
    EXPECT_EQ(LocationCode::decodeComponent(u"%F0%9F%98%80"_s), u"😀"_s);
    // F4 90 80 80 works out to 110000 hex, one past the last code point.
    EXPECT_EQ(LocationCode::decodeComponent(u"%F4%90%80%80"_s), std::nullopt); // above U+10FFFF
    EXPECT_EQ(LocationCode::decodeComponent(u"%"_s), std::nullopt);
    EXPECT_EQ(LocationCode::decodeComponent(u"%4"_s), std::nullopt);
    // 80 is a continuation byte with no lead byte before it.
    EXPECT_EQ(LocationCode::decodeComponent(u"%80"_s), std::nullopt);
}

TEST(LocationCode, AnyTextGivesACodeOrARefusal)
{
    // Mutations of good codes and random text over the characters that matter to the grammars.
    const QString alphabet = u"qf:/?&=,%#+ q0123456789enjohEN\t-%A9%C3é😀"_s;
    const QStringList seeds{u"qf:en/john/3/16?with=de&layout=columns"_s, u"qf:q/en/love%20one?mode=phrase&bibles=en"_s,
                            u"https://x/app/#qf:en/43/3"_s};
    QRandomGenerator random(16);
    for (int round = 0; round < 20000; ++round) {
        // Takes the seeds in turn, so a place code, a search code and a link each get about a
        // third of the rounds.
        QString text = seeds[round % seeds.size()];
        const int edits = 1 + int(random.bounded(6));
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, which lets an insertion append. Removing and
            // replacing need an existing character and therefore check the bound first; this also
            // covers a text that edits have emptied.
            const auto at = qsizetype(random.bounded(int(text.size()) + 1));
            // Picks a single UTF-16 unit, so half of the emoji can land in the text alone.
            const QChar c = alphabet[qsizetype(random.bounded(int(alphabet.size())))];
            switch (random.bounded(3)) {
            case 0:
                text.insert(at, c);
                break;
            case 1:
                if (at < text.size())
                    text.remove(at, 1);
                break;
            default:
                if (at < text.size())
                    text[at] = c;
            }
        }
        const Result<ParsedCode> parsed = LocationCode::parse(text, bookOfSlug);
        // A refusal is a fine outcome for a mangled text, provided it is reported as a format
        // error.
        if (!parsed.isOk()) {
            ASSERT_EQ(parsed.error().kind, ErrorKind::Format) << text.toStdString();
            continue;
        }
        // What was read is written back as a code that reads the same.
        if (const auto* place = std::get_if<PlaceCode>(&*parsed)) {
            PlaceCode expected = *place;
            if (expected.layout == ParallelLayout::Auto)
                expected.layout.reset(); // the default is not written
            ASSERT_EQ(placeOf(LocationCode::format(*place, slugOf)), expected) << text.toStdString();
        } else {
            SearchCode expected = std::get<SearchCode>(*parsed);
            if (expected.bibles && expected.bibles->isEmpty())
                expected.bibles.reset(); // an empty list is not written
            ASSERT_EQ(searchOf(LocationCode::format(expected)), expected) << text.toStdString();
        }
    }
    // Components alone, with zero to eleven random characters, so the empty text is included. The
    // upper bound is exclusive and lies below D800, where the surrogates begin: each unit is a
    // whole character and has a UTF-8 form to come back from.
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i)
            text += QChar(char16_t(random.bounded(1, 0xD7FF)));
        ASSERT_EQ(LocationCode::decodeComponent(LocationCode::encodeComponent(text)), text);
    }
}
