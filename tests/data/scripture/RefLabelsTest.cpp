/*
 * Turns King James references into the labels a reader of one edition sees. A King James place is
 * first carried over to the edition's own verse numbers, then joined with the book's name; where
 * the edition stores a printed label for the range, that one wins over the computed numbers. An
 * edition with King James numbering and a renumbered one are opened side by side, so the same
 * calls show both outcomes.
 */
#include "data/scripture/RefLabels.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/Errors.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

class RefLabelsTest : public ::testing::Test
{
protected:
    std::unique_ptr<LangDb> open(const QString& path, const QString& lang)
    {
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }

    test::TempDir dir;
    // Member order matters: dir must exist before the two editions are built in it, and it is
    // destroyed after their connections are closed.
    std::unique_ptr<LangDb> en = open(test::buildEnglishEdition(dir.path()), QStringLiteral("en"));
    std::unique_ptr<LangDb> sv = open(test::buildRenumberedEdition(dir.path()), QStringLiteral("sv"));
    const RefLabels::Join across = [](const QString& a, const QString& b) { return a + QStringLiteral(" to ") + b; };
};

} // namespace

TEST_F(RefLabelsTest, PlainLabelsAndUnnamedBooks)
{
    EXPECT_EQ(en->labels().refLabel(Ref{43, 3, 16}), QStringLiteral("John 3:16"));
    // A book without a name in the edition is shown as "?" and the numbers are kept, so a label is
    // still produced.
    EXPECT_EQ(sv->labels().refLabel(Ref{1, 3, 16}), QStringLiteral("? 3:16"));
    EXPECT_EQ(sv->labels().kjvRangeLabel(Ref{1, 2, 3}, 5), QStringLiteral("? 2:3-5"));
}

TEST_F(RefLabelsTest, KingJamesRangesInTheEditionsNumbers)
{
    RefLabels& labels = sv->labels();
    const struct
    {
        // A text for the failure trace only; the labels do not depend on it.
        const char* name;
        Ref start;
        // The last King James verse, in the chapter of start. Both 0 and the number of start
        // itself mean a single verse.
        int end;
        const char* label;
    } cases[] = {
        {"printed label", {43, 3, 16}, 18, "Johannes 3:15-17"},
        {"printed single verse, end 0", {43, 3, 16}, 0, "Johannes 3:15"},
        {"end in the next native chapter", {43, 3, 17}, 18, "Johannes 3:17-4:1"},
        {"joined verse covers the end", {43, 1, 1}, 2, "Johannes 1:1"},
        {"end in the same native chapter", {43, 1, 2}, 3, "Johannes 1:1-2"},
        {"end covered by nothing", {43, 1, 3}, 4, "Johannes 1:2"},
        {"start covered by nothing", {43, 9, 1}, 3, "Johannes 9:1-3"},
        {"nothing, single verse", {43, 9, 1}, 1, "Johannes 9:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a printed label both ends are converted: 3:17-18 becomes 3:17-4:1, since 3:18 is
        // printed as 4:1. King James 1:1-2 falls into one native verse and shrinks to 1:1. For
        // 1:3-4 the end has no native verse and is left out, giving 1:2, while an uncovered start
        // keeps the King James numbers for the whole range.
        EXPECT_EQ(labels.kjvRangeLabel(c.start, c.end), QString::fromUtf8(c.label));
    }
    // Looks up the printed numbers alone, without the book name. A range with no row gives
    // nullopt, which leaves the computed form to the caller.
    EXPECT_EQ(labels.refNumbers(43, 3, 16, 0), QStringLiteral("3:15"));
    EXPECT_EQ(labels.refNumbers(43, 3, 17, 0), std::nullopt);
    EXPECT_EQ(en->labels().refNumbers(43, 3, 16, 16), std::nullopt); // no ref_label table
    EXPECT_EQ(en->labels().kjvRangeLabel(Ref{43, 3, 15}, 17), QStringLiteral("John 3:15-17"));
}

TEST_F(RefLabelsTest, SpanLabels)
{
    RefLabels& labels = sv->labels();
    EXPECT_EQ(labels.spanLabel(Ref{43, 1, 2}, Ref{43, 1, 2}, across), QStringLiteral("Johannes 1:1"));
    EXPECT_EQ(labels.spanLabel(Ref{43, 3, 16}, Ref{43, 3, 18}, across), QStringLiteral("Johannes 3:15-17"));
    const RefLabels::BookName shortName = [](int book) { return QStringLiteral("J%1").arg(book); };
    // With a naming function the printed range labels are not used.
    EXPECT_EQ(labels.spanLabel(Ref{43, 3, 16}, Ref{43, 3, 18}, across, shortName), QStringLiteral("J43 3:16-4:1"));
    // Unlike kjvRangeLabel, an end verse that no unit covers is kept with its King James number,
    // so 1:3-4 gives 1:2-4.
    EXPECT_EQ(labels.spanLabel(Ref{43, 1, 3}, Ref{43, 1, 4}, across, shortName), QStringLiteral("J43 1:2-4"));
    EXPECT_EQ(labels.spanLabel(Ref{43, 3, 16}, Ref{43, 4, 2}, across), QStringLiteral("Johannes 3:16-4:3"));
    // The join function is used here because the two ends lie in different books; within one book
    // a hyphen is enough.
    EXPECT_EQ(en->labels().spanLabel(Ref{1, 1, 1}, Ref{43, 3, 16}, across), QStringLiteral("Genesis 1:1 to John 3:16"));
}

TEST_F(RefLabelsTest, TranslatedTopicHeadingAndKeywordLabels)
{
    RefLabels& labels = sv->labels();
    EXPECT_EQ(labels.topicLabel(QStringLiteral("Love")), (TranslatedLabel{QStringLiteral("Kärlek"), true}));
    EXPECT_EQ(labels.topicLabel(QStringLiteral("Faith")), (TranslatedLabel{QStringLiteral("Tro"), false}));
    EXPECT_EQ(labels.topicLabel(QStringLiteral("Hope")), std::nullopt);
    EXPECT_EQ(labels.topicLabels().size(), 2);
    EXPECT_EQ(labels.headingLabel(QStringLiteral("Love"), QStringLiteral("Of God")),
              (TranslatedLabel{QStringLiteral("Guds kärlek"), true}));
    EXPECT_EQ(labels.keywordLabel(Ref{43, 3, 16}, QStringLiteral("love")),
              (TranslatedLabel{QStringLiteral("kärlek"), true}));
    // A keyword label belongs to one verse: the same word has a label at 3:16 and none at 3:17.
    EXPECT_EQ(labels.keywordLabel(Ref{43, 3, 17}, QStringLiteral("love")), std::nullopt);

    // heading_label is read only together with ref_label.
    auto he = open(test::buildHebrewEdition(dir.path()), QStringLiteral("he"));
    EXPECT_EQ(he->labels().headingLabel(QStringLiteral("Love"), QStringLiteral("Of God")), std::nullopt);

    auto bare =
        open(test::buildEdition(dir.path(), QStringLiteral("xx"),
                                QStringLiteral("CREATE TABLE meta (key TEXT, value TEXT);"
                                               "CREATE TABLE book_name (book INTEGER, name TEXT, name_edition TEXT);"
                                               "CREATE TABLE string (key TEXT, value TEXT);")),
             QStringLiteral("xx"));
    // The edition opens without the topic and keyword tables, but asking for their labels is an
    // error, not an empty answer as with heading_label above.
    EXPECT_THROW(bare->labels().topicLabel(QStringLiteral("Love")), SqlError);
    EXPECT_THROW(bare->labels().topicLabels(), SqlError);
    EXPECT_THROW(bare->labels().keywordLabel(Ref{1, 1, 1}, QStringLiteral("x")), SqlError);
}
