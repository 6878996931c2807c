// Verse marks, favourites and bookmark shades on the carried packs: dots and stars per tag entry
// over the King James verses a unit covers, the spans that draw them, the favourite button, the
// Strong's number pieces with their star, bookmark places and colours, and what the reader shows.

#include <QAccessible>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include "community/Community.h"
#include "community/CommunityProtocol.h"
#include "community/CommunityStore.h"
#include "community/Hiding.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/NotesAccess.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/StartedReader.h"
#include "ui/reader/VerseItemRow.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"
#include "ui/reader/bookmarks/BookmarkShades.h"
#include "ui/reader/marks/FavoriteStar.h"
#include "ui/reader/marks/VerseMarkLookup.h"
#include "ui/reader/text/StrongsLabel.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Fully opaque, so it compares equal to a colour that has been through the tag's stored number and
// back.
const QColor kBlue = QColor(0xFF1E88E5);

// Tests write tags, favourites and bookmarks to the user store and then read them back through the
// mark lookup, the shades or the spans of the shown rows. Some tests further down use plain TEST
// because they only call functions that need no reader.
class VerseMarksTest : public test::StartedReader
{
protected:
    void SetUp() override
    {
        StartedReader::SetUp();
        if (IsSkipped())
            return;
        user = state().user();
        // The colour is stored as a 64-bit number. 0xFF1E88E5 is 4280191205, which would turn
        // negative in a signed 32-bit one.
        tag = user->createTag(u"Promises"_s, qint64(kBlue.rgba()));
        star = user->starId();
    }
    // For verses of John 3 that the English pack holds: the result of unitAt() is taken without a
    // check.
    Unit unit(int verse) { return *state().databases().lang(u"en"_s)->unitAt(Ref{43, 3, verse}); }
    // The pieces of the shown verse with that key.
    QList<VerseTextSpan> shownSpans(const QString& key)
    {
        // Looks only through the rows the list now has in position, so the verse must have been
        // opened and shown first. Rows of other kinds fail the cast and are passed over. A verse
        // that is not shown gives an empty list.
        for (const ItemPosition& position : screen().list()->positions()) {
            if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index))) {
                if (const VerseText* text = row->block(key)) {
                    QList<VerseTextSpan> spans;
                    for (const SpanLayout::Piece& piece : text->spans().pieces())
                        spans.append(piece.span);
                    return spans;
                }
            }
        }
        return {};
    }
    // Keeps the order of the pieces, so at(0) is the mark drawn first.
    static QList<VerseTextSpan> marksOf(const QList<VerseTextSpan>& spans)
    {
        QList<VerseTextSpan> marks;
        for (const VerseTextSpan& span : spans)
            if (span.role == SpanRole::Mark)
                marks.append(span);
        return marks;
    }

    // Stays null when the test is skipped, and belongs to the state, not to the fixture.
    UserStore* user = nullptr;
    qint64 tag = 0;
    qint64 star = 0;
};

TEST_F(VerseMarksTest, EntriesGiveOneMarkPerVerseAndCountOnceOverSeveralVerses)
{
    // One entry over verses 3 to 5, then two on verse 16: one for that verse alone and one for 16
    // to 17. With the star added, verse 16 carries three marks.
    user->setTaggedSpans(tag, {{Ref{43, 3, 3}, Ref{43, 3, 5}}}, true);
    user->setTagged(tag, Ref{43, 3, 16}, true);
    user->setTaggedSpans(tag, {{Ref{43, 3, 16}, Ref{43, 3, 17}}}, true);
    user->setTagged(star, Ref{43, 3, 16}, true);
    VerseMarkLookup lookup(state().tags(), state().notes(), Qt::black);
    LangDb& en = *state().databases().lang(u"en"_s);

    for (int verse : {3, 4, 5}) {
        SCOPED_TRACE(verse);
        EXPECT_EQ(lookup.of(en, {unit(verse)}).colors, QList<QColor>{kBlue});
    }
    // One line holding verses 3 to 5 shows the range once.
    EXPECT_EQ(lookup.of(en, {unit(3), unit(4), unit(5)}).colors.size(), 1);
    // Two entries of one tag on a verse, and the star's entry, gold.
    const VerseMarks sixteen = lookup.tagMarks({unit(16)});
    EXPECT_EQ(sixteen.colors, (QList<QColor>{kBlue, kBlue, starGold()}));
    EXPECT_EQ(sixteen.stars, (QList<bool>{false, false, true}));
    EXPECT_TRUE(lookup.tagMarks({unit(6)}).colors.isEmpty());

    // A unit covering two King James verses gathers both, each entry once.
    Unit joined = unit(4);
    joined.kjv = {Ref{43, 3, 4}, Ref{43, 3, 16}};
    // One mark from verse 4 and three from verse 16 make four.
    EXPECT_EQ(lookup.tagMarks({joined}).colors.size(), 4);
}

// Comments are put into the store as pools and counted per verse. Verse 16 gets two entries and
// loses one by hiding, verse 17 has one, verse 18 has no pool, and 4:1 shows that another chapter
// is counted from its own pool.
TEST_F(VerseMarksTest, CommentCountsComeFromTheChapterPoolsAndSkipHiddenOnes)
{
    CommunityStore* store = test::NotesAccess::store(state().notes());
    ASSERT_TRUE(store && test::NotesAccess::community(state().notes()));
    const QString slug = *state().reading().slugOf(43);
    const QString section = sectionsFor(u"verse"_s).first().name;
    // A pool is a run of such list items, and data-hash is what tells one comment from another.
    const auto entry = [](const QString& hash) {
        return u"<li class=\"ci-entry\" data-hash=\""_s + hash + u"\"><span class=\"ci-text\">x</span></li>"_s;
    };
    // Gives keys of the form Bible/<slug>/3/16#<section>, with the slug and the section name taken
    // from the app so that they match what the lookup asks for.
    const auto pool = [&](const QString& place) { return u"Bible/"_s + slug + u'/' + place + u'#' + section; };
    store->putPools(u"en"_s, {{pool(u"3/16"_s), entry(u"1111111111111111"_s) + entry(u"2222222222222222"_s)},
                              {pool(u"3/17"_s), entry(u"3333333333333333"_s)},
                              {pool(u"4/1"_s), entry(u"4444444444444444"_s)}});
    // Only the hash is filled in, and that is enough to hide the second entry of verse 16.
    Comment hidden;
    hidden.hash = u"2222222222222222"_s;
    test::NotesAccess::community(state().notes())->hiding().hideCommentHere(hidden);
    // Made once the pools and the hidden comment are in place, so the test does not depend on the
    // lookup noticing later changes.
    VerseMarkLookup lookup(state().tags(), state().notes(), Qt::black);
    LangDb& en = *state().databases().lang(u"en"_s);
    EXPECT_EQ(lookup.comments(en, unit(16)), 1);
    EXPECT_EQ(lookup.comments(en, unit(17)), 1);
    EXPECT_EQ(lookup.comments(en, unit(18)), 0);
    EXPECT_EQ(lookup.comments(en, *en.unitAt(Ref{43, 4, 1})), 1);
    // A unit over two King James verses counts both.
    Unit joined = unit(16);
    joined.kjv = {Ref{43, 3, 16}, Ref{43, 3, 17}};
    // One visible comment on verse 16 and one on verse 17.
    EXPECT_EQ(lookup.of(en, {joined}).comments, 2);
}

TEST(VerseMarkSpans, StarsAreLargerDotsAndCommentsFollow)
{
    struct Case
    {
        const char* name;
        VerseMarks marks;
        QStringList texts;
    } cases[] = {
        {"nothing", {}, {}},
        {"comments only", {{}, {}, 3}, {u"\U0001F4AC3 "_s}},
        {"more colours than star flags", {{Qt::red, Qt::blue}, {true}, 0}, {u"\u2605 "_s, u"\u25CF "_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        for (const VerseTextSpan& span : verseMarkSpans(c.marks, Qt::darkBlue))
            texts.append(span.text);
        EXPECT_EQ(texts, c.texts);
    }
    const QList<VerseTextSpan> spans = verseMarkSpans({{Qt::red, Qt::blue}, {true, false}, 0}, Qt::darkBlue);
    EXPECT_DOUBLE_EQ(spans.at(0).size, 1.7 * spans.at(1).size);
}

TEST(StrongsPieces, AFavouriteCarriesAThinSpaceAndAGoldStar)
{
    const QSet<QString> favourites{u"G25"_s};
    // The plain number is one piece. A favourite adds a second piece with its own colour, so the
    // star can be gold while the number keeps the text's colour.
    EXPECT_EQ(strongsIdSpan(u"G26"_s, favourites), (QList<TextPiece>{{u"G26"_s, std::nullopt, false}}));
    EXPECT_EQ(strongsIdSpan(u"G25"_s, favourites),
              (QList<TextPiece>{{u"G25"_s, std::nullopt, false}, {u"\u2009\u2605"_s, starGold(), true}}));
    StrongsLabel* label = strongsLabel(u"G25"_s, u" love"_s, favourites);
    EXPECT_EQ(label->text(), u"G25\u2009\u2605 love"_s);
    // The label was made without a parent, so the test has to delete it.
    delete label;
    StrongsLabel* ids = strongsIdsText({u"G26"_s, u"G25"_s}, favourites);
    EXPECT_EQ(ids->text(), u"G26 G25\u2009\u2605"_s);
    delete ids;
}

TEST_F(VerseMarksTest, FavouriteStarPressedTwiceLeavesNoEntry)
{
    show(800, 600);
    auto* button = new FavoriteStar(state().tags(), state().reading(), state().packs(), state().settings(), state(),
                                    u"strongs"_s, u"G25"_s, u"en"_s, u"agapao"_s, &screen());
    // The test calls rebuild() itself before it checks the name and the tooltip.
    button->rebuild();
    EXPECT_EQ(button->objectName(), u"fav-strongs-G25"_s);
    EXPECT_EQ(button->toolTip(), state().t(u"app.favorite"_s));
    QTest::mouseClick(button, Qt::LeftButton);
    // Checked right after the click without drain(), so both the store and the tooltip have to
    // change within the click.
    EXPECT_TRUE(user->isFavorite(u"strongs"_s, u"G25"_s));
    EXPECT_EQ(favoriteStrongs(state().tags()), QSet<QString>{u"G25"_s});
    EXPECT_EQ(button->toolTip(), state().t(u"app.unfavorite"_s));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(user->isFavorite(u"strongs"_s, u"G25"_s));
    // A favourite is an entry under the star's tag, so the second press must remove that entry as
    // well as turn isFavorite() off.
    for (const TaggedVerse& entry : user->taggedVerses(star))
        EXPECT_NE(entry.key, u"G25"_s);
}

TEST_F(VerseMarksTest, BookmarkPlacesReadTheCodeAndColoursWrapAtEight)
{
    struct Case
    {
        const char* code;
        std::optional<std::pair<QString, Ref>> expected;
    } cases[] = {
        {"qf:en/john/3/16", std::pair{u"en"_s, Ref{43, 3, 16}}},
        {"  qf:es/john/3?with=en", std::pair{u"es"_s, Ref{43, 3, 1}}},
        {"qf:en/john/3/0", std::pair{u"en"_s, Ref{43, 3, 1}}},
        {"qf:en/43/3/16", std::pair{u"en"_s, Ref{43, 3, 16}}},
        {"qf:en/nobook/3/16", std::nullopt},
        {"john 3:16", std::nullopt},
    };
    const BookmarkPlaceSources places{state().reading(), state().databases(), state().fields()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(bookmarkPlace(places, QString::fromUtf8(c.code)), c.expected);
    }
    // Eight colours: 9 wraps round to 1. Numbers below zero do not wrap but take colour 0, as -3
    // does in the next check.
    EXPECT_EQ(bookmarkColors(9, false), bookmarkColors(1, false));
    EXPECT_EQ(bookmarkColors(-3, true), bookmarkColors(0, true));
    // A code that names no place still gets a short text to show.
    EXPECT_EQ(bookmarkShortRef(places, u"nonsense"_s), u"?"_s);
    EXPECT_TRUE(bookmarkLongRef(places, u"qf:en/john/3/16"_s).contains(u"3:16"_s));
}

TEST_F(VerseMarksTest, TheActiveBookmarkWinsAVerseOverAMoreRecentOne)
{
    // Both bookmarks lie on the same verse with different colours, 2 and 5, so the shade tells
    // which of them won.
    const qint64 older = user->restoreBookmark(900, 1, u"qf:en/john/3/16"_s, QString(), 2, true, 1000);
    const qint64 newer = user->restoreBookmark(901, 1, u"qf:en/john/3/16"_s, QString(), 5, true, 2000);
    state().bookmarks().bookmarkChanged(newer);
    BookmarkShades kept(state().bookmarks(), {state().reading(), state().databases(), state().fields()});
    const std::optional<qint64> active = state().bookmarks().activeBookmark();
    const QHash<Ref, int>& shades = kept.shades();
    // The active bookmark is read back from the state, and the expected colour follows from it: 2
    // if the older one is active, otherwise 5.
    const int expected = active == older ? 2 : 5;
    // The default of -1 makes a verse without a shade fail, as neither bookmark has that colour.
    EXPECT_EQ(shades.value(Ref{43, 3, 16}, -1), expected);
}

TEST_F(VerseMarksTest, TheReaderDrawsMarksAndShadesAndRedrawsWhenATagIsAdded)
{
    user->setTagged(star, Ref{43, 3, 16}, true);
    // The star's entry is stored and the place opened before the first show, so the first drawing
    // must already carry the mark.
    state().reading().open(43, 3, 16);
    show(1280, 800);
    QList<VerseTextSpan> marks = marksOf(shownSpans(u"en.43.3.16"_s));
    // Stops the test here, since at(0) on an empty list would abort the whole run.
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.at(0).text, u"\u2605 "_s);
    EXPECT_EQ(marks.at(0).color, starGold());

    LangDb& english = *state().databases().lang(u"en"_s);
    const std::optional<Unit> verse = english.unitAt(Ref{43, 3, 16});
    ASSERT_TRUE(verse);
    // This time the tag goes through the state and not straight to the store, as the shown reader
    // has to learn of the change. drain() then lets it redraw.
    state().tags().setVerseMark(english, *verse, tag, true);
    drain();
    marks = marksOf(shownSpans(u"en.43.3.16"_s));
    ASSERT_EQ(marks.size(), 2);
    // The new tag's dot comes after the star. In the lookup test above the star was added last and
    // stood last, so in both the marks follow the order in which the entries were made.
    EXPECT_EQ(marks.at(1).color, kBlue);

    // A bookmark on the verse shades its number.
    state().bookmarks().newBookmarkHere(Ref{43, 3, 16});
    drain();
    const std::optional<qint64> active = state().bookmarks().activeBookmark();
    ASSERT_TRUE(active);
    // The new bookmark's colour is not chosen here, so it is read from the stored row and turned
    // into the fill to look for.
    const BookmarkColors colours = bookmarkColors(user->bookmarkRow(*active)->color, false);
    bool shaded = false;
    for (const VerseTextSpan& span : shownSpans(u"en.43.3.16"_s))
        shaded = shaded || (span.role == SpanRole::Number && span.background == colours.fill);
    EXPECT_TRUE(shaded);
    shoot(u"reader-marks-1280"_s);
}

TEST_F(VerseMarksTest, TheDottedUnderlineStopsBeforePunctuation)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    const VerseText* verse = nullptr;
    // Goes through the rows on show and keeps the first one that holds the verse.
    for (const ItemPosition& position : screen().list()->positions())
        if (auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(position.index)))
            verse = verse ? verse : row->block(u"en.43.3.16"_s);
    ASSERT_NE(verse, nullptr);
    const SpanLayout& layout = verse->spans();
    int checked = 0;
    for (const SpanLayout::Piece& piece : layout.pieces()) {
        // Only underlined words that end in a full stop can show the gap.
        if (!piece.span.underline || !piece.span.text.endsWith(u'.'))
            continue;
        // "life." ends the verse: its line ends where the word does.
        const QRectF box = layout.rectOf(piece);
        // Measured in the reader's Bible font, so the allowed gap follows the size of the text.
        const double dot = QFontMetricsF(QFont(screen().look().bible)).horizontalAdvance(u'.');
        bool found = false;
        for (const auto& [line, gold] : layout.underlines()) {
            // Skips underlines on other lines of text: those more than one box height from the
            // middle of the word's box.
            if (std::abs(line.y1() - (box.top() + box.height() / 2)) > box.height())
                continue;
            if (line.x1() >= box.left() - 0.5 && line.x2() <= box.right() + 0.5) {
                // The underline must end at least half a full stop before the box does. With a
                // stop 4 wide and a box ending at 200, it may reach 198 at most.
                EXPECT_LE(line.x2(), box.right() - dot * 0.5);
                found = true;
            }
        }
        EXPECT_TRUE(found);
        ++checked;
    }
    // Without this the test would pass when no word met the conditions and nothing was compared.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace qf

namespace qf {
namespace {

TEST(SpokenVerseLabel, JoinsTheVerseAsAReaderHearsIt)
{
    Unit unit;
    unit.ref = Ref{19, 23, 1};
    VerseSetup setup;
    setup.unit = unit;
    QList<Word> words(2);
    words[0].text = u"The"_s;
    words[1].text = u"LORD"_s;
    QList<Word> title(1);
    title[0].text = u"Psalm"_s;
    // The title comes first, then the number, then the words. With no number label set, the number
    // is the verse of the ref, here 1.
    EXPECT_EQ(spokenVerseLabel(setup, words, title), u"Psalm 1 The LORD"_s);
    setup.leading = u"KJV"_s;
    setup.numberLabel = u"3:4"_s;
    // The leading text goes in front, the number label replaces the plain verse number, and
    // without a title nothing stands in its place.
    EXPECT_EQ(spokenVerseLabel(setup, words, std::nullopt), u"KJV 3:4 The LORD"_s);
    // An edition without word spaces runs its words together, but the number keeps its space.
    setup.leading.reset();
    setup.wordJoin.clear();
    // The words go through this function before they are joined, so "The" and "LORD" come out as
    // "thelord".
    setup.forms = [](const QString& text) { return text.toLower(); };
    EXPECT_EQ(spokenVerseLabel(setup, words, std::nullopt), u"3:4 thelord"_s);
}

TEST_F(VerseMarksTest, EachShownVerseIsOneScreenReaderTextWithItsWholeText)
{
    state().reading().open(43, 3, 16);
    show(1280, 800);
    // Qt keeps and owns this interface, so it must not be deleted here.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(screen().list());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->childCount(), 3);
    bool found = false;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* verse = list->child(i);
        ASSERT_NE(verse, nullptr);
        // child() and indexOfChild() have to be inverses, so that a screen reader can step from
        // one verse to the next.
        EXPECT_EQ(list->indexOfChild(verse), i);
        if (verse->text(QAccessible::Name).startsWith(u"16 For God so loved the world"_s)) {
            found = true;
            // An accessible rectangle is in screen coordinates, so its corner is mapped into the
            // viewport before the two are compared.
            EXPECT_TRUE(screen().list()->viewport()->rect().intersects(
                QRect(screen().list()->viewport()->mapFromGlobal(verse->rect().topLeft()), verse->rect().size())));
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace qf
