// Chosen King James verses as spans and their labels, on the carried King James: order, repeats,
// chapter ends, verses no unit holds, later spans shortened, other books and spans across books.

#include "ui/reader/selection/KjvSpans.h"

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/reader/ReaderFixture.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The span functions see units only through a lookup from verse to sequence number, so the fixture
// can add cases to the real King James text: a verse without a unit, and two verses in one unit.
class KjvSpansTest : public test::ReaderFixture
{
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        // The skip returns from SetUp before db is set, and the test body does not run.
        if (!start())
            GTEST_SKIP() << "the carried packs were not built";
        db = state().databases().lang(u"en"_s);
    }
    std::function<std::optional<qint64>(const Ref&)> seqOf()
    {
        // The lambda holds this, so it may be used only while the test runs.
        return [this](const Ref& kjv) -> std::optional<qint64> {
            if (kjv == missing)
                return std::nullopt;
            if (kjv == twin) // held by the unit that holds John 3:16
                return db->holder(john(3, 16))->seq;
            const std::optional<Unit> unit = db->holder(kjv);
            return unit ? std::optional<qint64>(unit->seq) : std::nullopt;
        };
    }

    LangDb* db = nullptr;
    static Ref john(int chapter, int verse) { return Ref{43, chapter, verse}; }

    // John 3 ends at verse 36, so neither number can clash with a real verse.
    Ref missing{43, 3, 99};
    Ref twin{43, 3, 97};
};

TEST_F(KjvSpansTest, ChosenVersesMergeIntoSortedSpans)
{
    struct Case
    {
        const char* name;
        QList<Ref> refs;
        QList<Span> spans;
    } cases[] = {
        {"out of order", {john(3, 5), john(3, 3), john(3, 4)}, {{john(3, 3), john(3, 5)}}},
        {"across a chapter end", {john(4, 1), john(3, 36)}, {{john(3, 36), john(4, 1)}}},
        {"a repeat", {john(3, 16), john(3, 16)}, {{john(3, 16), john(3, 16)}}},
        {"a gap", {john(3, 16), john(3, 18)}, {{john(3, 16), john(3, 16)}, {john(3, 18), john(3, 18)}}},
        {"a verse no unit holds",
         {john(3, 98), missing, john(3, 2)},
         {{john(3, 2), john(3, 2)}, {john(3, 98), john(3, 98)}, {missing, missing}}},
        {"a unit that holds two chosen verses", {twin, john(3, 16)}, {{john(3, 16), twin}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kjvSpansOf(c.refs, seqOf()), c.spans);
    }
    EXPECT_FALSE(kjvSpanOf({}));
}

TEST_F(KjvSpansTest, LaterSpansAreShortenedAgainstTheOneBefore)
{
    struct Case
    {
        const char* name;
        QList<Span> spans;
        QString label;
    } cases[] = {
        {"none", {}, QString()},
        {"one chapter then others",
         {{john(3, 16), john(3, 18)}, {john(3, 20), john(3, 20)}, {john(4, 1), john(5, 2)}},
         u"John 3:16-18, 20; 4:1-5:2"_s},
        {"across a chapter end", {{john(3, 36), john(4, 1)}}, u"John 3:36-4:1"_s},
        {"another book", {{john(3, 16), john(3, 16)}, {Ref{45, 8, 28}, Ref{45, 8, 28}}}, u"John 3:16; Romans 8:28"_s},
        {"one verse in a later chapter", {{john(3, 16), john(3, 16)}, {john(4, 2), john(4, 2)}}, u"John 3:16; 4:2"_s},
        {"from the chapter before into the next",
         {{john(3, 16), john(3, 16)}, {john(3, 35), john(4, 2)}},
         u"John 3:16; 3:35-4:2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spansLabelOf(state(), *db, c.spans), c.label);
    }
    // Between two books the ends are joined by a word, not a hyphen.
    const QString across = spanLabelOf(state(), *db, john(21, 25), Ref{44, 1, 1});
    EXPECT_TRUE(across.contains(u" to "_s)) << across.toStdString();
    EXPECT_EQ(spanNumbers(state(), *db, john(3, 16), john(3, 16)), u"16"_s);
    EXPECT_EQ(spanNumbers(state(), *db, john(3, 16), john(3, 18)), u"16-18"_s);
}

} // namespace
} // namespace qf
