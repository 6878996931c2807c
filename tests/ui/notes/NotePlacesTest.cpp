/*
 * Checks the plain functions that turn verses, pools and slugs into targets, page paths, labels
 * and draft keys, and those that read a comment's script and shorten its chip tip. No fixture or
 * window is needed: each call gets its values directly, and labels go through a small lookup that
 * makes the chosen key visible.
 */
#include "ui/notes/NotePlaces.h"

#include <gtest/gtest.h>

#include "ui/notes/NoteRows.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Gives back the key with its `ref` argument in brackets, so one comparison checks both:
// "app.kjv_number" with "John 3:16" becomes "app.kjv_number[John 3:16]".
QString keys(const QString& key, const TextArgs& args)
{
    return key + u'[' + args.value(u"ref"_s) + u']';
}

TEST(NotePlaces, AUnitOfOneOrTwoKingJamesVersesGetsItsTargetsAndNotePlaces)
{
    const std::optional<QString> john = u"john"_s;
    const Ref v16{43, 3, 16};
    const Ref v17{43, 3, 17};
    // One verse: no targets; two: both, in their order.
    EXPECT_TRUE(unitTargets(john, {v16}, {v16}).isEmpty());
    EXPECT_EQ(unitTargets(john, {v16, v17}, {v16, v17}), (QList<Ref>{v16, v17}));
    // A pool verse on a page of its own stands for itself; an unknown slug gives none.
    EXPECT_EQ(unitTargets(john, {v16}, {v16, Ref{43, 3, 18}}), (QList<Ref>{v16, Ref{43, 3, 18}}));
    EXPECT_TRUE(unitTargets(std::nullopt, {v16, v17}, {v16, v17}).isEmpty());
    // Verse 0 and verse 1 of a chapter are read together, each place once.
    const Ref title{19, 3, 0};
    const Ref first{19, 3, 1};
    // The verse asked for comes first and its partner second, so verses 0 and 1 give opposite
    // orders.
    EXPECT_EQ(unitNotePlaces({title}, {title}), (QList<Ref>{title, first}));
    EXPECT_EQ(unitNotePlaces({first}, {first}), (QList<Ref>{first, Ref{19, 3, 0}}));
    EXPECT_EQ(unitNotePlaces({v16, v17}, {v16, v17}), (QList<Ref>{v16, v17}));

    EXPECT_EQ(kjvLine(keys, u"John"_s, v16), u"app.kjv_number[John 3:16]"_s);
    // Verse 0 is shown as verse 1 in the label, while the Ref itself keeps 0.
    EXPECT_EQ(kjvLine(keys, u"Psalms"_s, title), u"app.kjv_number[Psalms 3:1]"_s);
    // Labels depend on the pages: two sections of one page need none, one section on two pages
    // does.
    const QList<Pool> one = {Pool{u"john/3/16"_s, u"a"_s}, Pool{u"john/3/16"_s, u"b"_s}};
    const QList<Pool> two = {Pool{u"john/3/16"_s, u"a"_s}, Pool{u"john/3/17"_s, u"a"_s}};
    EXPECT_FALSE(poolsNeedLabels(one));
    EXPECT_TRUE(poolsNeedLabels(two));
    EXPECT_EQ(poolLine(keys, u"John"_s, two.at(1)), u"app.kjv_number[John 3:17]"_s);
    // A page without a verse part is labelled by its chapter alone.
    EXPECT_EQ(poolLine(keys, u"John"_s, Pool{u"john/4"_s, u"a"_s}), u"app.kjv_number[John 4]"_s);
}

TEST(NotePlaces, ChaptersPagesAndDraftKeysFollowTheirForms)
{
    // The chapters come out sorted and once each, though 6 is met before 5 and then again. The
    // second argument is the answer when there are no verses.
    EXPECT_EQ(kjvChaptersOf({{Ref{3, 6, 1}}, {Ref{3, 5, 20}}, {Ref{3, 6, 2}}}, 6), (QList<int>{5, 6}));
    EXPECT_EQ(kjvChaptersOf({}, 7), (QList<int>{7}));
    const QList<Pool> pools = chapterPools(u"lev"_s, {5, 6});
    // Stops the test here if the list is too short, since at(1) below needs two entries.
    ASSERT_GE(pools.size(), 2);
    EXPECT_EQ(pools.at(0).page, u"lev/5"_s);
    EXPECT_EQ(pools.at(1).page, u"lev/6"_s);
    // Pools are listed section by section, with the chapters running inside each section.
    EXPECT_EQ(pools.at(0).section, pools.at(1).section);
    EXPECT_EQ(bookPools(u"lev"_s).first().page, u"lev"_s);

    EXPECT_EQ(placePagePath(u"en"_s, u"john"_s, 3, 16), u"john/3/16"_s);
    // English has no language prefix. Verse 0 is a real verse and stays in the path; only a verse
    // left out shortens it.
    EXPECT_EQ(placePagePath(u"es"_s, u"john"_s, 3, 0), u"es/john/3/0"_s);
    EXPECT_EQ(placePagePath(u"es"_s, u"john"_s, 3), u"es/john/3"_s);
    EXPECT_EQ(placePagePath(u"en"_s, u"john"_s), u"john"_s);
    EXPECT_EQ(noteDraftKey(u"en"_s, u"verse"_s, Ref{43, 3, 16}), u"en|verse|43.3.16"_s);
    // The emoji takes two UTF-16 units, so QString::size() would say 2.
    EXPECT_EQ(codePoints(u"\U0001F600"_s), 1);
    EXPECT_EQ(codePoints(u"ab"_s), 2);
}

TEST(CommentRows, ScriptsAndChipTipsAreReadAsTheyShow)
{
    struct Case
    {
        const char* name;
        QString text;
        std::optional<QString> script;
    };
    // A script must outnumber the Latin letters: four Hebrew against two Latin gives HE, while two
    // Greek against two Latin is a tie and gives none.
    const Case cases[] = {
        {"Hebrew with a few Latin letters", u"\u05E9\u05DC\u05D5\u05DD ab"_s, u"HE"_s},
        {"Arabic", u"\u0633\u0644\u0627\u0645"_s, u"AR"_s},
        {"Cyrillic", u"\u043C\u0438\u0440"_s, u"RU"_s},
        {"as many Greek as Latin letters", u"\u03B1\u03B2ab"_s, std::nullopt},
        {"digits and punctuation only", u"12, 3:4!"_s, std::nullopt},
        {"Latin", u"peace"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scriptOf(c.text), c.script);
    }
    EXPECT_EQ(chipTooltip(QString(300, u'x')), QString(300, u'x'));
    // The limit is 300 characters before the ellipsis, so 301 are cut to 300 and the mark is
    // added.
    EXPECT_EQ(chipTooltip(QString(301, u'x')), QString(300, u'x') + u"…"_s);
}

} // namespace
