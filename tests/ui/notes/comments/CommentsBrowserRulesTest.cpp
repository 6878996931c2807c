/*
 * Checks the rules behind the comments browser as plain functions, without widgets, a server or a
 * database. Small tables of cases cover how places and pool keys read, what a pool opens, and how
 * time texts are cut into day and clock. Further tests sort and filter a handful of made-up
 * comments and follow the view from one chip tap to the next. names() stands in for the lookups of
 * the editions, and entry() builds a comment with just the fields a rule looks at.
 */
#include "ui/notes/comments/CommentsBrowserRules.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// John (43) and Genesis (1) are known; the primary edition holds John 3:16 only, as "Juan 3:16".
PlaceNames names()
{
    // The three lookups can fail separately, which gives the label tests their fallbacks: Genesis
    // has a name but no held verse, Jude has a slug but no name, and other slugs are unknown
    // altogether.
    PlaceNames n;
    n.bookOfSlug = [](const QString& slug) -> std::optional<int> {
        if (slug == u"john"_s)
            return 43;
        if (slug == u"genesis"_s)
            return 1;
        if (slug == u"jude"_s)
            return 65;
        return std::nullopt;
    };
    n.bookName = [](int book) {
        if (book == 43)
            return u"Juan"_s;
        if (book == 1)
            return u"Génesis"_s;
        return QString(); // Jude has no name in the primary edition
    };
    n.heldLabel = [](const Ref& kjv) -> std::optional<QString> {
        if (kjv == Ref{43, 3, 16})
            return u"Juan 3:16"_s;
        return std::nullopt;
    };
    return n;
}

// All entries share one pool key, since sorting and filtering are tested on the other fields. The
// language is set both on the entry and on the comment inside it.
PooledComment entry(const QString& hash, const QString& at, const QString& lang = u"en"_s, const QString& who = {},
                    const QString& fp = {})
{
    PooledComment e;
    e.poolKey = u"Bible/john/3/16#Discussion_/_Insights"_s;
    e.lang = lang;
    e.comment.hash = hash;
    e.comment.at = at;
    e.comment.lang = lang;
    e.comment.who = who;
    e.comment.keyFp = fp;
    return e;
}

// Reduces a list to its hashes, so that one comparison checks both which entries are left and
// their order.
QStringList hashes(const QList<PooledComment>& entries)
{
    QStringList out;
    for (const PooledComment& e : entries)
        out << e.comment.hash;
    return out;
}

// A table of texts and the labels they should read as.
struct LabelCase
{
    const char* name;
    QString text;
    QString expected;
};

// Runs one labelling function over a table. The trace adds the case's name to a failure, which
// would otherwise point at this shared line.
template <typename Label> void expectLabels(std::initializer_list<LabelCase> cases, Label label)
{
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label(c.text), c.expected);
    }
}

// A page path is read as slug, chapter and verse. A held verse takes the edition's own label,
// otherwise the label is built from the book's name, or from the slug where there is no name. If
// the first part is no known book, the numbers are not read as chapter and verse: song_of_x/2/1
// becomes "song of x 2 1", without a colon.
TEST(CommentsBrowserRules, PlaceOfAPagePath)
{
    expectLabels(
        {
            {"slug alone", u"john"_s, u"Juan"_s},
            {"slug and chapter", u"john/3"_s, u"Juan 3"_s},
            {"a held verse", u"john/3/16"_s, u"Juan 3:16"_s},
            {"a verse the edition lacks", u"genesis/3/16"_s, u"Génesis 3:16"_s},
            {"a book without a name here", u"jude/1/3"_s, u"jude 1:3"_s},
            {"unknown first part", u"song_of_x/2/1"_s, u"song of x 2 1"_s},
        },
        [](const QString& page) { return placeOf(names(), page); });
}

// Pool keys follow the same fallbacks, but an unknown slug still gets a chapter and verse with a
// colon, as in "old book 2:5". A key that does not start with "Bible/" or has no section after a
// hash sign is returned unchanged.
TEST(CommentsBrowserRules, PlaceLabelsOfPools)
{
    expectLabels(
        {
            {"verse held", u"Bible/john/3/16#Notes_and_References"_s, u"Juan 3:16"_s},
            {"verse not held", u"Bible/genesis/3/16#Notes_and_References"_s, u"Génesis 3:16"_s},
            {"chapter", u"Bible/genesis/3#Major_Insights"_s, u"Génesis 3"_s},
            {"book", u"Bible/genesis#Overview"_s, u"Génesis"_s},
            {"unknown slug", u"Bible/old_book/2/5#Overview"_s, u"old book 2:5"_s},
            {"another form of key", u"Talk/john/3#x"_s, u"Talk/john/3#x"_s},
            {"no section", u"Bible/john/3"_s, u"Bible/john/3"_s},
        },
        [](const QString& key) { return poolPlaceLabel(names(), key); });
}

// The flag in the target tells a verse, which opens the preview, from a wider place, which opens
// the reader at verse 1. poolVerse() gives a place just for the first kind.
TEST(CommentsBrowserRules, WhatAPoolOpens)
{
    const auto slug = names().bookOfSlug;
    struct Case
    {
        const char* name;
        QString key;
        std::optional<PoolTarget> target;
        // A chapter that is not a number falls back to 1 while the verse is kept, so john/x/5
        // leads to John 1:5. Verse 0 counts as no verse. An unknown book or a key of another form
        // leads nowhere.
        std::optional<Ref> verse;
    } cases[] = {
        {"verse: the preview", u"Bible/john/3/16#a"_s, PoolTarget{{43, 3, 16}, true}, Ref{43, 3, 16}},
        {"chapter: the reader at verse 1", u"Bible/genesis/1#a"_s, PoolTarget{{1, 1, 1}, false}, std::nullopt},
        {"book: chapter 1", u"Bible/genesis#a"_s, PoolTarget{{1, 1, 1}, false}, std::nullopt},
        {"verse 0 reads as the chapter", u"Bible/john/3/0#a"_s, PoolTarget{{43, 3, 1}, false}, std::nullopt},
        {"chapter not a number", u"Bible/john/x/5#a"_s, PoolTarget{{43, 1, 5}, true}, Ref{43, 1, 5}},
        {"unknown slug", u"Bible/nowhere/1/1#a"_s, std::nullopt, std::nullopt},
        {"not a pool key", u"john/3/16"_s, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(poolTarget(slug, c.key), c.target);
        EXPECT_EQ(poolVerse(slug, c.key), c.verse);
    }
}

// The expected order is that of the texts compared from high to low: "Tuesday" comes before any
// year because a letter sorts after digits. Comments without a time go last and keep the order
// they came in, as none and none2 show.
TEST(CommentsBrowserRules, SortingPutsNewestFirstAndUndatedLast)
{
    QList<PooledComment> entries{entry(u"none"_s, {}),
                                 entry(u"old"_s, u"2026-01-02T10:00:00Z"_s),
                                 entry(u"dateonly"_s, u"2026-06-01"_s),
                                 entry(u"new"_s, u"2026-12-02T08:00:00Z"_s),
                                 entry(u"none2"_s, {}),
                                 entry(u"junk"_s, u"Tuesday sometime"_s)};
    sortComments(entries);
    EXPECT_EQ(hashes(entries), (QStringList{u"junk"_s, u"new"_s, u"dateonly"_s, u"old"_s, u"none"_s, u"none2"_s}));
}

// A time that parses gives its day and clock, and a date alone gives no clock. If parsing fails
// but the text is long enough, the parts are cut out by position: "2026-13-45 25:61 junk" has no
// month 13, yet still yields its first ten characters and the five after the space. Shorter texts
// yield nothing.
TEST(CommentsBrowserRules, DayAndClockOfTimeTexts)
{
    struct Case
    {
        const char* name;
        QString at;
        QString day;
        QString clock;
    } cases[] = {
        {"UTC time", u"2026-12-02T08:05:00Z"_s, u"2026-12-02"_s, u"08:05"_s},
        {"date alone", u"2026-12-02"_s, u"2026-12-02"_s, {}},
        {"unparsable but long", u"2026-13-45 25:61 junk"_s, u"2026-13-45"_s, u"25:61"_s},
        {"unparsable and short", u"yesterday"_s, {}, {}},
        {"missing", {}, {}, {}},
        {"spaces round it", u"  2026-12-02T23:59:00Z "_s, u"2026-12-02"_s, u"23:59"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commentDay(c.at, true), c.day);
        EXPECT_EQ(commentClock(c.at, true), c.clock);
    }
}

// An entry must pass each filter that is set. Mine keeps a and c, the person "ann" keeps a and d,
// so both together leave a.
TEST(CommentsBrowserRules, FiltersNarrowInTurnAndLanguagesCountAll)
{
    const QList<PooledComment> shown{entry(u"a"_s, {}, u"en"_s, u"ann"_s), entry(u"b"_s, {}, u"es"_s, {}, u"fp1"_s),
                                     entry(u"c"_s, {}, u"en"_s), entry(u"d"_s, {}, {}, u"ann"_s)};
    // What counts as the user's own is decided by the caller's function and not by the entry, so
    // the test can simply name two hashes.
    auto mine = [](const PooledComment& e) { return e.comment.hash == u"c"_s || e.comment.hash == u"a"_s; };
    struct Case
    {
        const char* name;
        CommentFilters filters;
        QStringList kept;
    } cases[] = {
        {"none", {}, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"mine", {true, false, {}, {}}, {u"a"_s, u"c"_s}},
        {"language", {false, false, u"en"_s, {}}, {u"a"_s, u"c"_s}},
        {"person by who", {false, false, {}, u"ann"_s}, {u"a"_s, u"d"_s}},
        {"person by fingerprint", {false, false, {}, u"fp1"_s}, {u"b"_s}},
        {"mine and person", {true, false, {}, u"ann"_s}, {u"a"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hashes(filterComments(shown, c.filters, mine)), c.kept);
    }
    // Taken from the unfiltered list: each language is named once, and entry d, which has none,
    // adds nothing.
    EXPECT_EQ(languageCodes(shown), (QStringList{u"en"_s, u"es"_s}));
}

// Follows the view through taps. The filters are written in the order mine, drafts, language,
// person, and the flag after them is for the messages. tapChip() and tapPerson() return a new view
// and leave the given one as it was, so later steps can start again from an earlier view.
TEST(CommentsBrowserRules, ChipRules)
{
    CommentsView start;
    start.filters = {true, true, u"en"_s, u"ann"_s};
    start.messages = true;

    // All keeps Drafts and the language.
    const CommentsView all = tapChip(CommentChip::All, start);
    EXPECT_EQ(all.filters, (CommentFilters{false, true, u"en"_s, std::nullopt}));
    EXPECT_FALSE(all.messages);
    // All can be lit together with Drafts and a chosen language; it goes out when Mine is on, as
    // the check after the Drafts tap shows.
    EXPECT_TRUE(chipSelected(CommentChip::All, all));
    EXPECT_TRUE(chipSelected(CommentChip::Drafts, all));

    // Mine turns Drafts off; Drafts leaves Mine on; both turn the messages off.
    const CommentsView mine = tapChip(CommentChip::Mine, CommentsView{{false, true, {}, {}}, true});
    EXPECT_EQ(mine, (CommentsView{{true, false, {}, {}}, false}));
    const CommentsView drafts = tapChip(CommentChip::Drafts, mine);
    EXPECT_EQ(drafts, (CommentsView{{true, true, {}, {}}, false}));
    EXPECT_FALSE(chipSelected(CommentChip::All, drafts));

    // The messages chip flips only itself.
    EXPECT_EQ(tapChip(CommentChip::Messages, drafts), (CommentsView{{true, true, {}, {}}, true}));

    // The chosen language again clears it; another replaces it.
    const CommentsView en = tapChip(CommentChip::Language, CommentsView{}, u"en"_s);
    EXPECT_TRUE(chipSelected(CommentChip::Language, en, u"en"_s));
    EXPECT_FALSE(chipSelected(CommentChip::Language, en, u"es"_s));
    EXPECT_EQ(tapChip(CommentChip::Language, en, u"es"_s).filters.lang, u"es"_s);
    EXPECT_EQ(tapChip(CommentChip::Language, en, u"en"_s).filters.lang, std::nullopt);

    // A person tag chooses and clears; no tag, no filter; the person chip clears it.
    const CommentsView ann = tapPerson(CommentsView{}, u"ann123456"_s);
    EXPECT_EQ(ann.filters.who, u"ann123456"_s);
    // The chip shows a hash sign and the first six characters of the tag, and a shorter tag is
    // shown whole. The filter itself keeps the full tag.
    EXPECT_EQ(personChipText(u"ann123456"_s), u"#ann123"_s);
    EXPECT_EQ(personChipText(u"ab"_s), u"#ab"_s);
    EXPECT_EQ(tapPerson(ann, u"ann123456"_s).filters.who, std::nullopt);
    // An empty tag changes nothing, so a comment without a person cannot set a filter.
    EXPECT_EQ(tapPerson(CommentsView{}, {}), CommentsView{});
    EXPECT_EQ(tapChip(CommentChip::Person, ann).filters.who, std::nullopt);
}

} // namespace
