// The settings page's decisions that need no widget: matching the search, the row texts, the
// address checks and the backup's file name.

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "ui/settings/AddressCheck.h"
#include "ui/settings/BackupActions.h"
#include "ui/settings/SettingsLines.h"
#include "ui/settings/SettingsMatch.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The expected values fit a search that cuts the query at spaces and wants each piece somewhere in
// the words. "size text" matches though the title has the words the other way round, while "text
// colour" fails because one piece is missing. A query without pieces, empty or just spaces,
// matches; with no words to look in, "a" finds nothing.
TEST(SettingsMatch, PiecesMatchFoldedInAnyOrderInsideAndAcrossWords)
{
    // A row's own title followed by a section title, so a query may draw one piece from each, as
    // "size how" does.
    const QStringList textSize{u"Text size"_s, u"How the text looks"_s};
    struct Case
    {
        const char* name;
        QString query;
        QStringList words;
        bool matches;
    };
    const Case cases[] = {
        {"both words", u"text size"_s, textSize, true},
        {"any order", u"size text"_s, textSize, true},
        {"case folded", u"SIZE"_s, textSize, true},
        {"inside a word", u"siz"_s, textSize, true},
        {"across two words", u"t siz"_s, textSize, true},
        {"across the joined words", u"size how"_s, textSize, true},
        {"accents folded", u"Tëxt"_s, textSize, true},
        {"spaces only", u"   "_s, textSize, true},
        {"empty", QString(), textSize, true},
        {"the section's title", u"how the text looks"_s, textSize, true},
        {"one piece missing", u"text colour"_s, textSize, false},
        {"nothing matching", u"zzz"_s, textSize, false},
        {"nothing to look in", u"a"_s, QStringList(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settingsMatch(c.query, c.words), c.matches);
    }
}

TEST(SettingsLines, TextScaleStepsByTenthsWithinItsRange)
{
    struct Case
    {
        double scale;
        double delta;
        double expected;
    };
    // The sum is rounded to a tenth and held between 0.8 and 1.8. So 1.14 + 0.1 = 1.24 gives 1.2,
    // 3.0 + 0.1 = 3.1 comes down to 1.8, and 0.5 - 0.1 = 0.4 goes up to 0.8.
    const Case cases[] = {
        {1.0, 0.1, 1.1},  {1.2, -0.1, 1.1}, {1.8, 0.1, 1.8},  {0.8, -0.1, 0.8},
        {1.14, 0.1, 1.2}, {3.0, 0.1, 1.8},  {0.5, -0.1, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " + " + std::to_string(c.delta));
        EXPECT_DOUBLE_EQ(step(c.scale, c.delta), c.expected);
    }
}

TEST(SettingsLines, FirstSentenceEndsAtAStopBeforeSpaceOrAnIdeographicStop)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    };
    // A full stop or question mark ends the sentence when a space follows, so the dot in 1.2 does
    // not. The ideographic stop needs no space after it. Text in which no sentence ends early
    // comes back whole.
    const Case cases[] = {
        {"English", u"The King James is always red, as printed. In the other Bibles the red is carried."_s,
         u"The King James is always red, as printed."_s},
        {"a question", u"Why red? Because."_s, u"Why red?"_s},
        {"no stop before space", u"Version 1.2 is red"_s, u"Version 1.2 is red"_s},
        {"a stop at the very end", u"Only one."_s, u"Only one."_s},
        {"Chinese", u"欽定本總是紅字。其他聖經的紅字。"_s, u"欽定本總是紅字。"_s},
        {"Arabic question mark", u"لماذا\u061F نعم"_s, u"لماذا\u061F"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstSentence(c.text), c.expected);
    }
}

TEST(SettingsLines, LanguageSecondLineNamesTheLanguageOnlyWhenItSaysMore)
{
    // The line ends with the code in capitals. "Español" differs from "Reina-Valera" and is put
    // before it; "english" equals "English" apart from case and is left out. A missing name and an
    // empty one both leave the code alone.
    EXPECT_EQ(langSecondLine(u"es"_s, u"Reina-Valera"_s, u"Español"_s), u"Español · ES"_s);
    EXPECT_EQ(langSecondLine(u"en"_s, u"English"_s, u"english"_s), u"EN"_s);
    EXPECT_EQ(langSecondLine(u"de"_s, u"Luther"_s, std::nullopt), u"DE"_s);
    EXPECT_EQ(langSecondLine(u"zh"_s, u"中文"_s, QString()), u"ZH"_s);
}

TEST(AddressCheck, SitesMustBeHttpsAndDataMayBeALocalFolder)
{
    struct Case
    {
        const char* name;
        QString typed;
        bool publishing;               // else the data source
        std::optional<QString> stored; // nothing: refused
    };
    const Case cases[] = {
        {"https site", u"https://notes.example.org"_s, true, u"https://notes.example.org"_s},
        {"trimmed", u"  https://notes.example.org/  "_s, true, u"https://notes.example.org/"_s},
        {"plain http elsewhere", u"http://notes.example.org"_s, true, std::nullopt},
        {"http to this computer", u"http://127.0.0.1:8080"_s, true, u"http://127.0.0.1:8080"_s},
        {"http to localhost", u"http://localhost/x/"_s, false, u"http://localhost/x/"_s},
        {"no scheme", u"notes.example.org"_s, true, std::nullopt},
        {"a space inside", u"https://notes.example.org/a b"_s, true, std::nullopt},
        {"another scheme", u"ftp://example.org"_s, false, std::nullopt},
        {"javascript", u"javascript:alert(1)"_s, true, std::nullopt},
        {"a user in it", u"https://me@notes.example.org"_s, true, std::nullopt},
        {"no host", u"https://"_s, false, std::nullopt},
        {"a folder is no site", u"file:///home/me/packs"_s, true, std::nullopt},
        {"a folder as data", u"file:///home/me/packs"_s, false, u"file:///home/me/packs"_s},
        {"an absolute folder as data", u"/home/me/packs/"_s, false, u"/home/me/packs/"_s},
        {"https data", u"https://data.example.org/appdata/v1/"_s, false, u"https://data.example.org/appdata/v1/"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer has three outcomes: an empty optional for a blank entry, a value to store, or
        // a failure whose key names the message to show.
        const std::optional<Result<QString>> answer =
            c.publishing ? checkPublishingSite(c.typed) : checkDataSource(c.typed);
        ASSERT_TRUE(answer.has_value());
        // Stops the test here on a mismatch, because the lines below read value() or error()
        // according to what the case expects.
        ASSERT_EQ(answer->isOk(), c.stored.has_value());
        if (c.stored)
            EXPECT_EQ(answer->value(), *c.stored);
        else
            EXPECT_EQ(answer->error().key, c.publishing ? u"app.pub_site_bad"_s : u"app.data_source_bad"_s);
    }
    for (const QString& blank : {QString(), u"   "_s}) {
        EXPECT_FALSE(checkPublishingSite(blank).has_value()) << "a blank answer changes nothing";
        EXPECT_FALSE(checkDataSource(blank).has_value());
    }
}

TEST(BackupActions, TheFileNameTakesTheUtcDate)
{
    // 23:30 on the 18th in New York is already the 19th in UTC.
    const QDateTime evening(QDate(2026, 12, 18), QTime(23, 30), QTimeZone("America/New_York"));
    // New York is five hours behind UTC in December, so 23:30 becomes 04:30 on the 19th. Without
    // time zone data on the system the date would be invalid, and this stops the test before the
    // name is compared.
    ASSERT_TRUE(evening.isValid());
    EXPECT_EQ(evening.date(), QDate(2026, 12, 18));
    EXPECT_EQ(backupFileName(evening), u"quillfold-2026-12-19.qfbackup"_s);
    EXPECT_EQ(backupFileName(QDateTime(QDate(2026, 12, 18), QTime(9, 5), QTimeZone::utc())),
              u"quillfold-2026-12-18.qfbackup"_s);
}

} // namespace
} // namespace qf
