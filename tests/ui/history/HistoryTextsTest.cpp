// The texts of history lines over small editions and the core: titles of every kind, trail spans,
// scopes, verse lines in the reading language, copied texts, links, minutes, dates and day headings
// with a fixed clock, locale and time zone.

#include "ui/history/HistoryTexts.h"

#include <ctime>

#include <gtest/gtest.h>

#include "HistoryFixture.h"
#include "data/user/SettingsTable.h"
#include "main/pages/history/HistoryStateParts.h"
#include "state/reading/LocationCode.h"
#include "state/settings/Settings.h"
#include "ui/history/HistoryTimes.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Local times are read in New York while a test runs (summer time from 8 March 2026, 2:00).
class HistoryTexts : public HistoryFixture
{
protected:
    // Sets the zone before a test calls start(), and has tzset read it again, as the C library may
    // go on using the old one otherwise.
    void SetUp() override
    {
        m_oldTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "America/New_York");
        tzset();
    }
    void TearDown() override
    {
        // The base class is taken down while New York time still holds; only then does the process
        // get its former zone back.
        HistoryFixture::TearDown();
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
    }

    // A text ending in Z is an instant in UTC, one without it a local time. "2026-07-15T02:30:00Z"
    // is therefore 22:30 on 14 July in New York, while "2026-07-15T12:00:00" is noon there.
    static QDateTime at(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

    QByteArray m_oldTz;
    // Tells an unset variable from an empty one, which m_oldTz alone cannot do.
    bool m_hadTz = false;
};

TEST_F(HistoryTexts, TitlesOfEveryKind)
{
    // Builds the state with the editions the cases read. The lookups are made from it anew for
    // each call.
    AppState& state = start();
    struct Case
    {
        const char* name;
        HistoryEntry entry;
        // What the title has to be. For words, the stored text is split at its first two bars
        // only, so "G25|1|a|b" gives the word "a|b". Of several numbers only the first is spelled
        // out. A topic drops its source, and a scope that covers everything or cannot be read adds
        // nothing. A span repeats only what changes: the verse, then the chapter, then the whole
        // place with "to" for another book.
        QString title;
    } cases[] = {
        {"a read verse", read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s), u"John 3:16"_s},
        {"a read line of another edition", read(2, u"he"_s, {1, 1, 1}, {1, 1, 1}), u"בראשית 1:1"_s},
        {"a language that is not installed falls back to the primary", read(3, u"fr"_s, {44, 1, 1}, {44, 1, 1}),
         u"Acts 1:1"_s},
        {"one known number", word(4, u"en"_s, std::nullopt, u"G25"_s), u"G25  ἀγαπάω  agapaō"_s},
        {"a number the core does not know", word(5, u"en"_s, std::nullopt, u"G9999"_s), u"G9999"_s},
        {"a chosen word", word(6, u"en"_s, Ref{43, 3, 16}, u"G25;G26|2|loved"_s),
         u"loved  ·  John 3:16  ·  G25  ἀγαπάω  agapaō"_s},
        {"a word holding a bar", word(7, u"en"_s, Ref{43, 3, 16}, u"G25|1|a|b"_s),
         u"a|b  ·  John 3:16  ·  G25  ἀγαπάω  agapaō"_s},
        {"a topic", other(8, HistoryKind::Topic, u"en"_s, u"Nave|Faith"_s), u"Faith"_s},
        {"a topic without a source", other(9, HistoryKind::Topic, u"en"_s, u"Faith"_s), u"Faith"_s},
        {"a malformed original place", other(10, HistoryKind::Original, u"en"_s, u"99.1.1"_s), u"99.1.1"_s},
        {"a search over the Old Testament", other(11, HistoryKind::Search, u"en"_s, u"love"_s, u"ot"_s),
         u"love  ·  Old Testament"_s},
        {"a search over everything", other(12, HistoryKind::Search, u"en"_s, u"love"_s, u"all;b=en,es"_s), u"love"_s},
        {"a search in a book", other(13, HistoryKind::Search, u"en"_s, u"love"_s, u"book:43;b=en"_s),
         u"love  ·  John"_s},
        {"a search in a chapter", other(14, HistoryKind::Search, u"en"_s, u"love"_s, u"chapter:43:3"_s),
         u"love  ·  John 3"_s},
        {"a search in picked books", other(15, HistoryKind::Search, u"en"_s, u"love"_s, u"picked:1,43"_s),
         u"love  ·  Genesis, John"_s},
        {"an unreadable scope", other(16, HistoryKind::Search, u"en"_s, u"love"_s, u"picked:x"_s), u"love"_s},
        {"a span within a chapter", span(1, u"en"_s, {43, 1, 1}, {43, 1, 31}, 60), u"John 1:1-31"_s},
        {"a span into the next chapter", span(2, u"en"_s, {43, 1, 1}, {43, 2, 3}, 60), u"John 1:1-2:3"_s},
        {"a span into another book", span(3, u"en"_s, {43, 1, 1}, {44, 1, 1}, 60), u"John 1:1 to Acts 1:1"_s},
        {"a span of one verse", span(4, u"en"_s, {43, 1, 1}, {43, 1, 1}, 60), u"John 1:1"_s},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the one check below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(historyTitle(historyLookups(state), c.entry), c.title);
    }

    // The original numbering is named; without the core the number alone stays.
    EXPECT_TRUE(historyTitle(historyLookups(state), other(20, HistoryKind::Original, u"en"_s, u"43.3.16"_s))
                    .startsWith(u"John 3:16"_s))
        << historyTitle(historyLookups(state), other(20, HistoryKind::Original, u"en"_s, u"43.3.16"_s)).toStdString();
}

TEST_F(HistoryTexts, VerseLinesFollowTheReadingLanguage)
{
    AppState& state = start();
    struct Case
    {
        const char* name;
        HistoryEntry entry;
        // What the line has to be. Entries stored in Spanish still give "John", as the place is
        // named in the reading language. A visit without the "v" mark gives the chapter alone, one
        // with it the verse. In "G25;;G9999" the empty number is skipped and the unknown one stays
        // bare.
        QString line;
    } cases[] = {
        {"a chapter visit in another language", read(1, u"es"_s, {43, 3, 16}, {43, 3, 16}), u"John 3"_s},
        {"a chosen verse", read(2, u"es"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s), u"John 3:16"_s},
        {"a chosen word", word(3, u"es"_s, Ref{43, 3, 16}, u"G25|4|amó"_s), u"John 3:16  ·  amó  ·  G25 ἀγαπάω"_s},
        {"numbers alone", word(4, u"en"_s, std::nullopt, u"G25;;G9999"_s), u"G25 ἀγαπάω, G9999"_s},
        {"a span across books", span(1, u"en"_s, {43, 1, 1}, {44, 1, 1}, 0), u"John 1:1 to Acts 1:1"_s},
        {"a search", other(5, HistoryKind::Search, u"en"_s, u"love"_s, u"ot"_s), u"love"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(historyVerseLine(historyLookups(state), c.entry), c.line);
    }
}

TEST_F(HistoryTexts, CopyTextsQuoteVersesAndNameNumbers)
{
    AppState& state = start();
    // This verse is stored in two units. The copy has to run them together, name the edition after
    // the place, and leave out the verse number that would otherwise stand before the text.
    const QString verse = historyCopyText(historyLookups(state), read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s));
    // Both units of the verse, numbered as one verse.
    EXPECT_TRUE(verse.contains(u"For God so loved the world, that he gave his only Son"_s)) << verse.toStdString();
    EXPECT_TRUE(verse.contains(u"John 3:16 (TEV)"_s)) << verse.toStdString();
    EXPECT_FALSE(verse.contains(u"16 For"_s)) << verse.toStdString();

    // A span across chapters copies every unit of it.
    HistoryEntry wide = span(1, u"en"_s, {43, 1, 1}, {43, 3, 17}, 0);
    wide.kind = HistoryKind::Read;
    const QString all = historyCopyText(historyLookups(state), wide);
    for (const QString& piece :
         {u"In the beginning was the Word"_s, u"They wanted wine"_s, u"his only Son"_s, u"For God sent not his Son"_s})
        EXPECT_TRUE(all.contains(piece)) << piece.toStdString() << "\n" << all.toStdString();

    // Compared whole, to fix the order of the three lines: the place with the chosen word, the
    // verse, then the number with its meaning.
    EXPECT_EQ(historyCopyText(historyLookups(state), word(2, u"en"_s, Ref{43, 3, 16}, u"G25|4|loved"_s)),
              u"John 3:16  ·  loved\nFor God so loved the world, that he gave his only Son\n"
              u"G25 ἀγαπάω agapaō: to love (in a social or moral sense)"_s);
    EXPECT_EQ(historyCopyText(historyLookups(state), other(3, HistoryKind::Topic, u"en"_s, u"Nave|Faith"_s)),
              u"Faith"_s);
}

TEST_F(HistoryTexts, LinksReopenPlacesAndSearches)
{
    AppState& state = start();
    // Without a site in the build a link is the bare code, which opens the program itself.
    const QString site = LocationCode::webAddress().isEmpty() ? QString() : LocationCode::webAddress() + u"/app/#"_s;
    // The three numbers of a place are book, chapter and verse. In the next check verse 0 stands
    // for the whole chapter, so that link ends after the chapter.
    EXPECT_EQ(historyLink(historyLookups(state), read(1, u"en"_s, {43, 3, 16}, {43, 3, 16})),
              site + u"qf:en/john/3/16"_s);
    EXPECT_EQ(historyLink(historyLookups(state), read(2, u"fr"_s, {43, 3, 0}, {43, 3, 0})), site + u"qf:en/john/3"_s)
        << "a language that is not installed links in the primary";
    // A scope of one testament is carried over as "in=ot".
    EXPECT_EQ(historyLink(historyLookups(state), other(3, HistoryKind::Search, u"en"_s, u"love"_s, u"ot"_s)),
              site + u"qf:q/en/love?in=ot"_s);
    // A single book has no counterpart in the link: the editions are kept as "bibles=es", but no
    // "in=" may appear, so the link opens a wider search than the one stored.
    const QString inBook =
        historyLink(historyLookups(state), other(4, HistoryKind::Search, u"es"_s, u"amor"_s, u"book:43;b=es"_s));
    EXPECT_TRUE(inBook.startsWith(site + u"qf:q/es/amor?bibles=es"_s)) << inBook.toStdString();
    EXPECT_FALSE(inBook.contains(u"in="_s));
    // Several numbers are cut down to the first, and the topic below is linked as a search for its
    // name without the source.
    EXPECT_EQ(historyLink(historyLookups(state), word(5, u"en"_s, std::nullopt, u"G25;G26"_s)),
              site + u"qf:q/en/G25"_s);
    EXPECT_EQ(historyLink(historyLookups(state), other(6, HistoryKind::Topic, u"en"_s, u"Nave|Faith"_s)),
              site + u"qf:q/en/Faith"_s);
}

TEST_F(HistoryTexts, TrailMinutesAtTheirBoundaries)
{
    AppState& state = start();
    // Less than 60 seconds is "under 1 min"; from there on minutes are rounded to the nearest,
    // with halves going up. So 89 seconds give 1 and 90 give 2, while 3,599 seconds give "60 min"
    // and are not turned into an hour.
    const std::pair<qint64, QString> cases[] = {
        {0, u"under 1 min"_s}, {59, u"under 1 min"_s}, {60, u"1 min"_s},
        {89, u"1 min"_s},      {90, u"2 min"_s},       {3599, u"60 min"_s},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(trailMinutes(state, seconds), text);
    }
}

TEST_F(HistoryTexts, ShortDatesShowTheYearOnlyForEarlierYears)
{
    // The fixed day that decides which years count as earlier: dates in 2026 go without their
    // year, dates in 2024 show it.
    const QDateTime today = at("2026-07-15T12:00:00");
    struct Case
    {
        const char* locale;
        const char* time;
        // The date as the list shows it. Order, separators and leading zeros follow the locale,
        // and dropping the year leaves no separator behind, as in "07.03" for German. The unknown
        // "xx-YY" and the plain "C" both come out month first.
        QString date;
    } cases[] = {
        {"en-US", "2026-03-07T10:00:00", u"3/7"_s},      {"en-US", "2024-03-07T10:00:00", u"3/7/2024"_s},
        {"en-GB", "2026-03-07T10:00:00", u"07/03"_s},    {"en-GB", "2024-03-07T10:00:00", u"07/03/2024"_s},
        {"de-DE", "2026-03-07T10:00:00", u"07.03"_s},    {"ja-JP", "2024-03-07T10:00:00", u"2024/03/07"_s},
        {"xx-YY", "2024-03-07T10:00:00", u"3/7/2024"_s}, {"C", "2026-03-07T10:00:00", u"3/7"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(historyRowDate(at(c.time), today, QString::fromLatin1(c.locale)), c.date);
    }
    // Month first and day first as the locales' own short formats have them.
    EXPECT_LT(monthDayPattern(QLocale(u"en_US"_s), false).indexOf(u'M'),
              monthDayPattern(QLocale(u"en_US"_s), false).indexOf(u'd'));
    EXPECT_GT(monthDayPattern(QLocale(u"fr_FR"_s), false).indexOf(u'M'),
              monthDayPattern(QLocale(u"fr_FR"_s), false).indexOf(u'd'));
    // The device's locale has to use the hyphen form, such as "en-US", which is also how the cases
    // above are written.
    EXPECT_FALSE(deviceDateLocale().contains(u'_'));
}

TEST_F(HistoryTexts, DayHeadingsCountCalendarDaysInTheShownZone)
{
    AppState& state = start();
    struct Case
    {
        const char* name;
        bool utc;
        const char* time;
        const char* now;
        // The expected heading. The clocks go forward on 8 March, so 05:30 UTC that day and 04:30
        // UTC on the 9th are only 23 hours apart, yet both are 00:30 local time on neighbouring
        // days: "Yesterday". From 04:30 UTC on the 8th it is exactly 24 hours, but that was 23:30
        // on the 7th, two calendar days back. Dividing the elapsed hours by 24 would get these
        // wrong. A later day shows its plain date.
        QString day;
    } cases[] = {
        {"late evening local is yesterday", false, "2026-07-15T02:30:00Z", "2026-07-15T16:00:00Z", u"Yesterday"_s},
        {"the same instant in UTC is today", true, "2026-07-15T02:30:00Z", "2026-07-15T16:00:00Z", u"Today"_s},
        {"yesterday across the change to summer time", false, "2026-03-08T05:30:00Z", "2026-03-09T04:30:00Z",
         u"Yesterday"_s},
        {"two days back across the change", false, "2026-03-08T04:30:00Z", "2026-03-09T04:30:00Z", u"2026-03-07"_s},
        {"a time after today", false, "2026-07-17T12:00:00Z", "2026-07-15T16:00:00Z", u"2026-07-17"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one state, so the switch is set in every round and nothing carries over
        // from the case before.
        state.settings().setSwitch(Setting::TimeUtc, c.utc);
        EXPECT_EQ(historyDay(state, state.timesInUtc(), at(c.time), at(c.now)), c.day);
    }
}

TEST_F(HistoryTexts, NoTextFunctionThrowsForDamagedLines)
{
    AppState& state = start();
    // Each entry breaks a different expectation: missing numbers, no text at all, an original
    // place with two parts instead of three, an empty search with an unknown language and scope,
    // book numbers with no book behind them, and a negative duration.
    const HistoryEntry damaged[] = {
        word(1, u"en"_s, Ref{43, 3, 16}, u"|x|"_s),         word(2, u"en"_s, std::nullopt, QString()),
        other(3, HistoryKind::Original, u"en"_s, u"1.2"_s), other(4, HistoryKind::Search, u"zz"_s, QString(), u"b"_s),
        span(5, u"en"_s, {200, 1, 1}, {201, 1, 1}, -5),     read(6, u"en"_s, {99, 9, 9}, {99, 9, 9}, u"v"_s),
    };
    for (const HistoryEntry& entry : damaged) {
        SCOPED_TRACE(entry.id);
        // Only the absence of exceptions is checked here, for all four text functions on each
        // entry; the results are thrown away.
        EXPECT_NO_THROW({
            historyTitle(historyLookups(state), entry);
            historyVerseLine(historyLookups(state), entry);
            historyCopyText(historyLookups(state), entry);
            historyLink(historyLookups(state), entry);
        });
    }
    // A place that cannot be read is shown as it was stored, and a book without a name is shown by
    // its number.
    EXPECT_EQ(historyTitle(historyLookups(state), other(3, HistoryKind::Original, u"en"_s, u"1.2"_s)), u"1.2"_s);
    EXPECT_EQ(historyTitle(historyLookups(state), span(5, u"en"_s, {200, 1, 1}, {201, 1, 1}, 0)),
              u"200 1:1 to 201 1:1"_s);
}

TEST_F(HistoryTexts, FullBookNamesFallBackToTheCoreAndTheNumber)
{
    AppState& state = start();
    // The name is looked for in the edition first, then in the core, and the number itself is the
    // last resort, so the result is never empty for these books.
    EXPECT_EQ(fullBookName(historyLookups(state), 43), u"John"_s);
    EXPECT_EQ(fullBookName(historyLookups(state), 2), u"Exodus"_s) << "the edition lacks it, the core names it";
    EXPECT_EQ(fullBookName(historyLookups(state), 200), u"200"_s);
}

} // namespace
} // namespace qf::test
