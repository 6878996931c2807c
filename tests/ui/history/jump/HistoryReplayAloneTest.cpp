// Replaying history lines from the history's parts alone, without the program: what each kind of
// line asks of the openers and the facets, in which language, and that a replay writes no line.

#include <QWidget>

#include <gtest/gtest.h>

#include "ui/history/HistoryParts.h"
#include "ui/history/jump/HistoryReplay.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Both references get the same place, since a read line is placed by kjv and a word study by
// native. Without a place both stay empty.
HistoryEntry line(HistoryKind kind, const QString& lang, const QString& extra, std::optional<Ref> place = {})
{
    HistoryEntry entry;
    entry.id = 99;
    entry.kind = kind;
    entry.lang = lang;
    entry.extra = extra;
    entry.kjv = place;
    entry.native = place;
    return entry;
}

// Each case gets its own parts and starts at Genesis 1, so calls, selection and lines cannot carry
// over from one case to the next.
TEST(HistoryReplayLines, EachKindAsksItsOpenerOrFacetInTheLinesLanguageOrThePrimary)
{
    // A narrow window: a word study opens in the lower sheet, not beside the reader.
    QWidget context;
    context.resize(400, 800);
    struct Case
    {
        const char* name;
        HistoryEntry entry;
        // The openers log each call as text. A study is its ids joined by commas, a space and the
        // word, so without a word the text ends in a space. A topic is the language used and the
        // name without its source.
        QStringList calls;
        // A value of 1 means that the replay left the reader where the case began.
        int book;                         // the reader's book afterwards
        std::optional<int> selectedIndex; // the reader's selected word afterwards
    };
    const Case cases[] = {
        {"a read line moves the reader", line(HistoryKind::Read, u"en"_s, {}, Ref{43, 3, 16}), {}, 43, std::nullopt},
        {"a study without a word opens only the study",
         line(HistoryKind::Strongs, u"en"_s, u"G25;G26"_s),
         {u"study G25,G26 "_s},
         1,
         std::nullopt},
        {"a study with its word selects it in the reader and opens the study",
         line(HistoryKind::Strongs, u"en"_s, u"G25|2|loved"_s, Ref{43, 3, 16}),
         {u"study G25 loved"_s},
         43,
         2},
        {"a topic of a language not installed opens in the primary",
         line(HistoryKind::Topic, u"fr"_s, u"Nave|Faith"_s),
         {u"topic en Faith"_s},
         1,
         std::nullopt},
        {"an original-language line opens nothing without the core",
         line(HistoryKind::Original, u"en"_s, u"43.3.16"_s),
         {},
         1,
         std::nullopt},
        {"a trail span opens nothing", line(HistoryKind::Trail, u"en"_s, {}, Ref{43, 3, 16}), {}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryParts fresh;
        // The replay works on the sources of these parts, so the parts are declared first and
        // outlive it.
        HistoryReplay own(fresh.replaySources());
        fresh.reading->open(1, 1);
        // Counted after the opening move, so a line that move writes is not taken for one of the
        // replay's.
        const int before = int(fresh.store.history(1000).size());

        own.open(&context, c.entry);

        EXPECT_EQ(fresh.openers.calls(), c.calls) << fresh.openers.calls().join(u", ").toStdString();
        EXPECT_EQ(fresh.reading->book(), c.book);
        const std::optional<WordSelection>& word = fresh.reading->selectedWord();
        EXPECT_EQ(word ? std::optional<int>(word->index) : std::nullopt, c.selectedIndex);
        EXPECT_EQ(int(fresh.store.history(1000).size()), before) << "a replay writes no line";
        EXPECT_TRUE(fresh.store.recording()) << "the recording is back on";
    }
}

TEST(HistoryReplaySteps, GoBetweenTheVisitsAndStopAtTheEnds)
{
    HistoryParts parts;
    HistoryReplay replay(parts.replaySources());
    QWidget context;
    auto lines = [&] { return int(parts.store.history(1000).size()); };
    parts.reading->open(1, 1);
    // Time is moved on by hand, a minute between the visits.
    parts.nowMs += 60'000;
    parts.reading->open(43, 3);
    ASSERT_EQ(lines(), 2);
    // Newest first, so index 1 of the two is the visit to Genesis 1.
    const qint64 first = parts.store.history(2).at(1).id;

    ASSERT_TRUE(replay.step(&context, -1));
    EXPECT_EQ(parts.reading->book(), 1);
    EXPECT_EQ(parts.history->historyPos(), first);
    EXPECT_FALSE(replay.step(&context, -1)) << "nothing lies before the first visit";

    // From the first visit one step forward reaches the newest line, and a second finds nothing.
    ASSERT_TRUE(replay.step(&context, 1));
    EXPECT_EQ(parts.reading->book(), 43);
    EXPECT_FALSE(replay.step(&context, 1));
    EXPECT_EQ(lines(), 2);
    // Read lines move the reading state directly, so neither step asks an opener for anything.
    EXPECT_TRUE(parts.openers.calls().isEmpty());
}

} // namespace
} // namespace qf::test
