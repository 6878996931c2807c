// The reader's selection as one table of transitions: long press and taps with and without an
// anchor, word picks moving the nearer end, words mode and clearing; and the picked words per unit.

#include "ui/reader/selection/ReadSelection.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

Ref v(int verse)
{
    return Ref{43, 3, verse};
}

// The verses in reading order, from which a tap takes the stretch between the anchor and the
// tapped verse.
const QList<Ref> kShown{v(1), v(2), v(3), v(4), v(5), v(6)};

WordPick pick(qint64 seq, int word, const QString& lang = u"en"_s)
{
    return WordPick{lang, seq, word};
}

TEST(ReadSelection, Transitions)
{
    struct Case
    {
        const char* name;
        std::function<void(ReadSelection&)> steps;
        QList<Ref> chosen;
        std::optional<Ref> anchor;
        std::optional<WordPick> start, end;
        // Cases that leave this out expect an active selection. Those made of word picks alone
        // give false, as a pick does not itself start the selection.
        bool active = true;
    } cases[] = {
        {"long press anchors and chooses", [](ReadSelection& s) { s.pressVerse({v(2)}); }, {v(2)}, v(2), {}, {}},
        {"press then tap chooses the stretch",
         [](ReadSelection& s) {
             // The pressed verse keeps its first place and the stretch follows in reading order,
             // hence 5, 2, 3, 4. The tap uses up the anchor.
             s.pressVerse({v(5)});
             s.tapVerse(kShown, {v(2)});
         },
         {v(5), v(2), v(3), v(4)},
         {},
         {},
         {}},
        {"tap without anchor toggles",
         [](ReadSelection& s) {
             // The first tap spends the anchor on a stretch of one verse, already chosen. The next
             // two toggle: 3 goes in, 1 comes out.
             s.pressVerse({v(1)});
             s.tapVerse(kShown, {v(1)}); // uses the anchor: stays chosen
             s.tapVerse(kShown, {v(3)});
             s.tapVerse(kShown, {v(1)});
         },
         {v(3)},
         {},
         {},
         {}},
        {"an anchor that is not shown only toggles",
         [](ReadSelection& s) {
             // No stretch can be measured from a verse outside the shown ones, so the tap only
             // adds its own verse. The anchor is dropped all the same.
             s.pressVerse({Ref{43, 9, 9}});
             s.tapVerse(kShown, {v(4)});
         },
         {Ref{43, 9, 9}, v(4)},
         {},
         {},
         {}},
        {"tap of nothing changes nothing",
         [](ReadSelection& s) {
             // An empty tap does not even use up the anchor.
             s.pressVerse({v(2)});
             s.tapVerse(kShown, {});
         },
         {v(2)},
         v(2),
         {},
         {}},
        {"a word pick replaces the verses",
         [](ReadSelection& s) {
             // The first pick clears the verses and their anchor, and is both start and end.
             s.pressVerse({v(2)});
             s.setWords(true);
             s.pickWord(pick(10, 3));
         },
         {},
         {},
         pick(10, 3),
         pick(10, 3)},
        {"picks before and after widen the range",
         [](ReadSelection& s) {
             // 12.1 lies after the range and becomes the end; 10.0 lies before it and becomes the
             // start.
             s.pickWord(pick(10, 3));
             s.pickWord(pick(12, 1));
             s.pickWord(pick(10, 0));
         },
         {},
         {},
         pick(10, 0),
         pick(12, 1),
         false},
        {"a pick inside on a tie moves the start",
         [](ReadSelection& s) {
             s.pickWord(pick(10, 0));
             s.pickWord(pick(12, 0));
             s.pickWord(pick(11, 9000)); // 19000 from either end
         },
         {},
         {},
         pick(11, 9000),
         pick(12, 0),
         false},
        {"a pick inside near the end moves the end",
         [](ReadSelection& s) {
             // 12.3 is 2 away from the end and 20003 from the start, so the end moves back.
             s.pickWord(pick(10, 0));
             s.pickWord(pick(12, 5));
             s.pickWord(pick(12, 3));
         },
         {},
         {},
         pick(10, 0),
         pick(12, 3),
         false},
        {"another language starts afresh",
         [](ReadSelection& s) {
             // Picks in different languages are not compared: both ends become the new one.
             s.pickWord(pick(10, 0));
             s.pickWord(pick(12, 0));
             s.pickWord(pick(3, 1, u"es"_s));
         },
         {},
         {},
         pick(3, 1, u"es"_s),
         pick(3, 1, u"es"_s),
         false},
        {"leaving verses mode drops the picks",
         [](ReadSelection& s) {
             s.pickWord(pick(10, 0));
             s.setWords(false);
         },
         {},
         {},
         {},
         {},
         false},
        {"leave ends everything",
         [](ReadSelection& s) {
             s.pressVerse({v(2)});
             s.leave();
         },
         {},
         {},
         {},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadSelection selection;
        c.steps(selection);
        EXPECT_EQ(selection.chosenRefs(), c.chosen);
        EXPECT_EQ(selection.anchor(), c.anchor);
        EXPECT_EQ(selection.start(), c.start);
        EXPECT_EQ(selection.end(), c.end);
        EXPECT_EQ(selection.active(), c.active);
        // An anchor alone does not count: only chosen verses or a picked word make the selection
        // non-empty.
        EXPECT_EQ(selection.isEmpty(), c.chosen.isEmpty() && !c.start);
    }
}

TEST(ReadSelection, PickRangeCoversTheUnitsBetweenThePicks)
{
    ReadSelection selection;
    EXPECT_FALSE(selection.pickRange(u"en"_s, 10));
    selection.pickWord(pick(10, 4));
    selection.pickWord(pick(12, 2));
    // The first unit runs from its picked word to the unit's end, units between are covered whole,
    // and the last runs from word 0 to its picked word. Units outside the range or in another
    // language give nothing.
    EXPECT_EQ(selection.pickRange(u"en"_s, 10), (std::pair{4, ReadSelection::kToUnitEnd}));
    EXPECT_EQ(selection.pickRange(u"en"_s, 11), (std::pair{0, ReadSelection::kToUnitEnd}));
    EXPECT_EQ(selection.pickRange(u"en"_s, 12), (std::pair{0, 2}));
    EXPECT_FALSE(selection.pickRange(u"en"_s, 13));
    EXPECT_FALSE(selection.pickRange(u"es"_s, 11));
    EXPECT_EQ(pick(10, 4).toString(), u"en:10.4"_s);
    // Units and words are measured apart and added: two units make 20000 and words 4 and 2 differ
    // by 2. That is also why 11.9000 above is 19000 from both ends.
    EXPECT_EQ(pick(10, 4).distance(pick(12, 2)), 20002);

    Unit unit;
    unit.kjv = {v(7), v(8)};
    selection.pressVerse({v(8)});
    // One chosen verse is enough for a unit that covers several.
    EXPECT_TRUE(selection.chosen(unit));
}

} // namespace
} // namespace qf
