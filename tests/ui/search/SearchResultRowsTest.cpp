/*
 * Checks the list of rows that a search page is made of. Most tests build a small edition in a
 * temporary directory, run the real search over it and turn the results into rows; others fill in
 * the results by hand to reach answers that are hard to get together. Rows are then compared by
 * kind, key and title, without building the page. A final test lays out real chips to see at which
 * edge a line starts.
 */
#include "ui/search/SearchResultRows.h"

#include <map>
#include <memory>

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "state/search/SearchRun.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/search/ChipRows.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Gives the key followed by each value as name=value, such as "app.results_n n=5", so a check sees
// both which text a row asked for and what it put in.
QString texts(const QString& key, const QList<std::pair<QString, QVariant>>& values)
{
    QString out = key;
    for (const auto& [name, value] : values)
        out += u' ' + name + u'=' + value.toString();
    return out;
}

// An edition whose John and Romans hold `count` units with the word grace.
QString graceEdition(const QString& dir, int count)
{
    QString sql = QString::fromLatin1(test::kRequiredEditionTables) +
                  u"INSERT INTO book_name VALUES (43, 'John', 'John'), (45, 'Romans', 'Romans');"_s +
                  u"CREATE VIRTUAL TABLE verse_fts USING fts5(text);"_s;
    for (int i = 1; i <= count; ++i) {
        // Odd numbers go to John and even ones to Romans, so 301 units make 151 and 150. The
        // chapter and verse come from the number too: unit 100 is verse 1 of chapter 2, and no two
        // units share a place.
        const int book = i % 2 ? 43 : 45;
        sql +=
            u"INSERT INTO unit VALUES (%1, %2, %3, %4, 'v', NULL, 'grace and truth %4', NULL, NULL, NULL);"_s.arg(book)
                .arg(1 + i / 100)
                .arg(1 + i % 100)
                .arg(i);
    }
    // Both tables are filled from unit, so this has to follow the loop. The rowid of the full-text
    // table is the unit's seq, which ties a hit to its verse.
    sql += u"INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;"
           "INSERT INTO verse_fts (rowid, text) SELECT seq, text FROM unit;"_s;
    return test::buildEdition(dir, u"en"_s, sql);
}

class SearchResultRowsTest : public ::testing::Test
{
protected:
    // Runs the real search and hands out the fixture's edition whatever language is asked for. A
    // test must set `edition` first, or the search gets a null one. Changes to `fields` last for
    // later runs in the same test.
    SearchResults run(const QString& query)
    {
        SearchSources sources;
        sources.edition = [this](const QString&) { return edition.get(); };
        fields.query = query;
        return runSearch(fields, place, sources, groups);
    }

    // Uses the same edition for the rows. Collapsed groups are passed by key, here the book
    // number, while opened kinds are taken from the member `open`, which a test sets before the
    // call.
    QList<SearchResultRow> rows(const SearchResults& results, QSet<int> collapsed = {})
    {
        RowContext context;
        context.edition = [this](const QString&) { return edition.get(); };
        context.text = texts;
        context.collapsed = collapsed;
        context.openKinds = open;
        return searchResultRows(results, context);
    }

    static int count(const QList<SearchResultRow>& rows, SearchResultRow::Kind kind)
    {
        return int(std::count_if(rows.cbegin(), rows.cend(), [kind](const auto& row) { return row.kind == kind; }));
    }

    // Declared before the edition, so it is destroyed after it and the directory outlives the open
    // database.
    test::TempDir dir;
    std::unique_ptr<LangDb> edition;
    SearchFields fields;
    SearchPlace place{u"en"_s, {}, {u"en"_s}, std::nullopt, 43};
    OtherGroups groups;
    QList<ContentKind> open;
};

TEST_F(SearchResultRowsTest, ThreeHundredRowsThenMoreThenAll)
{
    // One unit more than the 300 rows of a first page, the smallest number that calls for a "more"
    // row.
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(graceEdition(dir.path(), 301)));
    fields.mode = MatchMode::Any;
    QList<SearchResultRow> list = rows(run(u"grace"_s));
    EXPECT_EQ(count(list, SearchResultRow::Kind::Verse), 300);
    EXPECT_EQ(count(list, SearchResultRow::Kind::More), 1);
    const auto line =
        std::find_if(list.cbegin(), list.cend(), [](const auto& r) { return r.key == u"search-count"_s; });
    ASSERT_NE(line, list.cend());
    // The count line gives the whole total, 301, and not the 300 rows shown.
    EXPECT_EQ(line->title, u"app.results_books n=301 b=2"_s);
    EXPECT_EQ(count(list, SearchResultRow::Kind::BookHeader), 2);

    // The second page adds to the first instead of replacing it, so all 301 rows are there and
    // nothing is left to offer.
    fields.pages = 2;
    list = rows(run(u"grace"_s));
    EXPECT_EQ(count(list, SearchResultRow::Kind::Verse), 301);
    EXPECT_EQ(count(list, SearchResultRow::Kind::More), 0);

    // A collapsed group keeps its header and its count, without rows.
    list = rows(run(u"grace"_s), {43});
    EXPECT_EQ(count(list, SearchResultRow::Kind::Verse), 150);
    const auto header = std::find_if(list.cbegin(), list.cend(), [](const auto& r) { return r.collapseKey == 43; });
    ASSERT_NE(header, list.cend());
    EXPECT_TRUE(header->collapsed);
    // The header still counts the 151 verses in John, though only the 150 rows from Romans remain.
    EXPECT_EQ(header->count, u"151"_s);

    fields.bestFirst = true; // flat rows, no headers
    EXPECT_EQ(count(rows(run(u"grace"_s)), SearchResultRow::Kind::BookHeader), 0);
}

TEST_F(SearchResultRowsTest, CountLineTexts)
{
    SearchResults r;
    r.total = 5;
    r.bookCount = 1;
    EXPECT_EQ(countLineText(r, texts), u"app.results_n n=5"_s);
    r.bookCount = 3;
    EXPECT_EQ(countLineText(r, texts), u"app.results_books n=5 b=3"_s);
    r.total = 0;
    r.nothingFound = true;
    EXPECT_EQ(countLineText(r, texts), u"app.no_results"_s);
    r.nothingFound = false; // other answers are there
    // An empty line, not "no results", when there is no verse but something else was found.
    EXPECT_EQ(countLineText(r, texts), QString());
}

TEST_F(SearchResultRowsTest, SomeWordsComeAfterTheSpanningHitsOnTheLastRung)
{
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(test::buildSearchEdition(dir.path())));
    const SearchResults r = run(u"pastures condemn"_s);
    // The test only makes sense on this rung, where no verse has answered the whole query, so it
    // stops here if the search ends elsewhere.
    ASSERT_EQ(r.rung, 4);
    const QList<SearchResultRow> list = rows(r);
    QStringList keys;
    for (const SearchResultRow& row : list)
        keys << row.key;
    const qsizetype some = keys.indexOf(u"some-words"_s);
    ASSERT_GE(some, 0) << keys.join(u' ').toStdString();
    EXPECT_EQ(count(list, SearchResultRow::Kind::BookHeader), 0); // flat order on the last rung
    // The verses for single words close the list, with nothing after them but a space.
    EXPECT_EQ(list[list.size() - 2].kind, SearchResultRow::Kind::Verse);
    EXPECT_EQ(list.last().kind, SearchResultRow::Kind::Space);
}

// The keys of the page's items in order, each verse row and tile of a group counted once.
QStringList itemKeys(const QList<SearchResultRow>& rows)
{
    QStringList keys;
    for (const SearchResultRow& row : rows) {
        QString key = row.key;
        for (const QString& prefix : {u"verse-hit-"_s, u"content-"_s, u"book-group-"_s, u"search-my-note-"_s}) {
            if (key.startsWith(prefix))
                key = prefix + u'*';
        }
        if (keys.isEmpty() || keys.last() != key)
            keys << key;
    }
    return keys;
}

TEST_F(SearchResultRowsTest, ThePageOrderAndWhatAChosenKindLeaves)
{
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(test::buildSearchEdition(dir.path())));
    SearchResults r = run(u"love"_s);
    // The first hit is reused below as the hit of the other language, so there has to be one.
    ASSERT_FALSE(r.hits.isEmpty());
    auto entry = [](const QString& id) {
        StrongsEntry e;
        e.id = id;
        return e;
    };
    auto family = [](const QString& id) {
        WordFamily f;
        f.id = id;
        return f;
    };
    // Every other answer, set by hand on top of the run.
    r.severalSearched = true;
    r.otherGroups = {LangGroup{u"es"_s, {r.hits.front()}, 7, 1}};
    r.suggestions = {Suggestion{u"love"_s, u"loved"_s}};
    r.shown = 11;
    r.strongsEntry = entry(u"G25"_s);
    r.numberEntries = {entry(u"H430"_s)};
    r.soundsLike = {entry(u"G26"_s)};
    r.reference = Ref{43, 3, 16};
    r.myNotes = {OutboxNote{}};
    r.families = {family(u"G26"_s)};
    // Taken from the list just filled, so this must come after the line above.
    r.studyFamily = r.families.front();
    r.topicChips = {TopicRef{u"nave"_s, u"Love"_s}};
    r.dictionary = {entry(u"G5368"_s)};
    r.more = true;
    // The topic answer comes from the search itself and not from the values set here; the checks
    // on its section further down depend on it.
    ASSERT_TRUE(r.kinds.contains(ContentKind::Topic));

    const QStringList all{u"search-echo"_s,
                          u"lang-group-en"_s,
                          u"search-count"_s,
                          u"search-suggestions"_s,
                          u"kind-line"_s,
                          u"book-strip"_s,
                          u"search-narrow"_s,
                          u"search-strongs-G25"_s,
                          u"bare-strongs"_s,
                          u"bare-strongs-H430"_s,
                          u"heard"_s,
                          u"heard-G26"_s,
                          u"search-reference"_s,
                          u"search-my-notes"_s,
                          u"search-my-note-*"_s,
                          u"family-head"_s,
                          u"chips-family"_s,
                          u"topic-head"_s,
                          u"chips-topic"_s,
                          u"dict-head"_s,
                          u"chips-dict"_s,
                          u"word-study-line"_s,
                          u"book-group-*"_s,
                          u"verse-hit-*"_s};
    const QStringList shown = itemKeys(rows(r));
    ASSERT_GE(shown.size(), all.size());
    // Only the beginning is compared, since further book groups and verse runs may follow the last
    // two entries.
    EXPECT_EQ(shown.mid(0, all.size()), all) << shown.join(u' ').toStdString();
    // What follows the "more" row is checked by itself: the other language's group with its own
    // verses and the row for searching that language alone, then the content sections, with the
    // end marker last.
    const QStringList tail = shown.mid(shown.indexOf(u"search-more"_s));
    EXPECT_EQ(tail.mid(0, 4), (QStringList{u"search-more"_s, u"lang-group-es"_s, u"verse-hit-*"_s, u"lang-only-es"_s}));
    EXPECT_TRUE(tail.contains(u"kind-section-topic"_s));
    EXPECT_EQ(tail.last(), u"search-end"_s);

    // A chosen kind keeps the chips, the tiles for numbers and places, the notes and the topics.
    r.versesShown = false;
    r.contentHits.remove(ContentKind::Strongs);
    const QStringList chosen = itemKeys(rows(r));
    for (const QString& gone :
         {u"book-strip"_s, u"search-narrow"_s, u"heard"_s, u"chips-family"_s, u"chips-dict"_s, u"word-study-line"_s,
          u"verse-hit-*"_s, u"search-more"_s, u"lang-group-es"_s, u"kind-section-strongs"_s})
        EXPECT_FALSE(chosen.contains(gone)) << gone.toStdString();
    for (const QString& kept : {u"kind-line"_s, u"search-strongs-G25"_s, u"bare-strongs-H430"_s, u"search-reference"_s,
                                u"search-my-notes"_s, u"chips-topic"_s, u"kind-section-topic"_s})
        EXPECT_TRUE(chosen.contains(kept)) << kept.toStdString();
}

TEST_F(SearchResultRowsTest, NothingFoundOffersHelpAndAPatternErrorHidesTheCountLine)
{
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(test::buildSearchEdition(dir.path())));
    // A made-up word gives both the message and the offer of help. The second run shows that the
    // help hangs on nothingFound and not just on the lack of verses.
    QStringList keys = itemKeys(rows(run(u"zzqqxx"_s)));
    EXPECT_TRUE(keys.contains(u"search-nothing"_s) && keys.contains(u"search-nothing-help"_s))
        << keys.join(u' ').toStdString();

    SearchResults r = run(u"zzqqxx"_s);
    r.nothingFound = false; // a topic chip, say, was found
    EXPECT_FALSE(itemKeys(rows(r)).contains(u"search-nothing-help"_s));

    fields.mode = MatchMode::Pattern;
    // The open bracket makes the pattern invalid. The page then shows that error alone, because a
    // count or "nothing found" would suggest that a search had taken place.
    keys = itemKeys(rows(run(u"(unclosed"_s)));
    EXPECT_TRUE(keys.contains(u"search-pattern-invalid"_s)) << keys.join(u' ').toStdString();
    EXPECT_FALSE(keys.contains(u"search-count"_s) || keys.contains(u"search-nothing"_s));
}

TEST_F(SearchResultRowsTest, AContentSectionShowsEightThenMoreUntilOpened)
{
    SearchResults r;
    r.mainLang = u"en"_s;
    r.kinds = {ContentKind::Oldword};
    // The count says 20 while only eight hits are loaded, so the heading must use the count and
    // the section must offer more.
    r.contentCounts = {{ContentKind::Oldword, 20}};
    for (int i = 0; i < 8; ++i)
        r.contentHits[ContentKind::Oldword].append(ContentHit{ContentKind::Oldword, u"w"_s, u"w"_s, u"old"_s});
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(test::buildSearchEdition(dir.path())));
    QList<SearchResultRow> list = rows(r);
    EXPECT_EQ(count(list, SearchResultRow::Kind::Content), 8);
    const auto more =
        std::find_if(list.cbegin(), list.cend(), [](const auto& row) { return row.key == u"kind-more-oldword"_s; });
    ASSERT_NE(more, list.cend());
    EXPECT_EQ(more->contentKind, ContentKind::Oldword);
    const auto head =
        std::find_if(list.cbegin(), list.cend(), [](const auto& row) { return row.key == u"kind-section-oldword"_s; });
    ASSERT_NE(head, list.cend());
    // The name of the kind is itself a text, looked up first and then put into the heading as a
    // value, which is why one key stands inside the other.
    EXPECT_EQ(head->title, u"app.kind_count kind=app.kind_word_meanings n=20"_s);

    // Opening the kind removes the "more" row even though the same eight hits are passed again:
    // the row depends on the kind being open, not on how many hits are loaded.
    open = {ContentKind::Oldword};
    EXPECT_EQ(count(rows(r), SearchResultRow::Kind::More), 0);
}

TEST(ChipRows, NarrowLinesStartAtTheLeadingEdgeAsTheOtherRowsDo)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QWidget page;
        page.setLayoutDirection(direction);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* first = compactChip(u"Love"_s, u"topic-love"_s);
        QWidget* row = chipRow({first, compactChip(u"Faith"_s, u"topic-faith"_s)}, true, &page);
        column->addWidget(row);
        column->addStretch(1);
        // Two short chips leave most of the 480 pixels free, so a row that was centred or pushed
        // to the wrong side would show.
        page.resize(480, 200);
        page.show();
        // Lets the layout place the chips before their positions are read.
        QCoreApplication::processEvents();
        // The leading edge is the left one in left-to-right text and the right one otherwise.
        // QRect::right() is the last pixel inside the rectangle, hence the width less one.
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(first->geometry().left(), 0);
        else
            EXPECT_EQ(first->geometry().right(), row->width() - 1);
    }
}

} // namespace
} // namespace qf
