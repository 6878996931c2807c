/*
 * Exercises the guard that reports characters covered neither by the built-in range table nor by a
 * font set passed to addFont. The fixture gives it two callables, one that collects reports and
 * one that tells the current place, so a check on a text ends as an entry in logged. The last test
 * goes through the shared instance instead, whose reports land in the session log.
 */
#include "platform/diagnostics/GlyphGuard.h"

#include <gtest/gtest.h>

#include "platform/diagnostics/SessionLog.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class GlyphGuardTest : public ::testing::Test
{
protected:
    QStringList logged;
    QString place;
    // Both lambdas read the fixture's members at each call, so a test can set place later; while
    // it is empty, the place passed to check() is used.
    GlyphGuard guard{[this](const QString& text) { logged << text; }, [this] { return place; }};
};

QString fromUcs4(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

TEST_F(GlyphGuardTest, MissingCharacterIsLoggedOnceWithItsPlace)
{
    // U+0915 occurs three times over the two calls but is reported once; the blank falls into the
    // built-in range 32 to 126.
    guard.check(u"\u0915\u0916 \u0915"_s, u"reader hi"_s);
    guard.check(u"\u0915"_s, u"reader hi"_s);
    EXPECT_EQ(logged, (QStringList{u"missing glyph U+0915 at reader hi"_s, u"missing glyph U+0916 at reader hi"_s}));

    // The session log's place wins over the given one.
    place = u"reader hi genesis 1"_s;
    // U+1F600 takes two UTF-16 units, which the guard has to join to report one character.
    guard.check(fromUcs4(0x1F600), u"reader hi"_s);
    EXPECT_EQ(logged.last(), u"missing glyph U+1F600 at reader hi genesis 1"_s);
}

TEST_F(GlyphGuardTest, BuiltInScriptsAndIgnorablesAreNeverReported)
{
    // The row built from code points holds U+1F4AC, which is 128172 and the table's last entry,
    // then a variation selector and a noncharacter.
    const QString texts[] = {
        u"Ἐν ἀρχῇ ἦν ὁ λόγος"_s,               // Greek with accents
        u"בְּרֵאשִׁית בָּרָא"_s,                       // Hebrew with points
        u"في البدء"_s,                         // Arabic
        u"ஆதியிலே"_s,                          // Tamil
        u"聖書 新約 舊約"_s,                   // the few CJK characters of edition names
        u"a\u200Db\uFE0F\u00AD\u200B\uFEFF"_s, // joiners, selectors, soft hyphen
        fromUcs4(0x1F4AC) + fromUcs4(0xE0101) + fromUcs4(0x1FFFE),
        u"“quoted” – ‘dash’ … ﬁ \uFFFD"_s,
    };
    for (const QString& text : texts)
        guard.check(text, u"reader xx"_s);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u", "_s).toStdString();
}

TEST_F(GlyphGuardTest, LoadedFontsCoverWhatTheBuiltInTableLacks)
{
    CodePointSet devanagari;
    devanagari.add(0x0900, 0x097F);
    guard.addFont(devanagari);
    // An empty set must not take away what the font before it covers.
    guard.addFont(CodePointSet());
    guard.check(u"\u0915\u093F"_s, u"reader hi"_s);
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(GlyphGuardTest, EmptyTextDoesNothing)
{
    guard.check(QString(), u"x"_s);
    EXPECT_TRUE(logged.isEmpty());
}

TEST(GlyphGuardRanges, TableHoldsTheTellingRows)
{
    const auto& ranges = GlyphGuard::builtinRanges();
    ASSERT_GE(ranges.size(), 4u);
    using R = CodePointSet::Range;
    EXPECT_EQ(ranges[0], R(0, 0));
    EXPECT_EQ(ranges[1], R(13, 13));
    EXPECT_EQ(ranges[2], R(32, 126));
    EXPECT_EQ(ranges[3], R(160, 887));
    EXPECT_EQ(ranges.back(), R(128172, 128172));
    // The + 1 also rules out ranges that merely touch: after 32 to 126 the next may start at 128
    // but not at 127.
    for (std::size_t i = 1; i < ranges.size(); ++i)
        EXPECT_GT(ranges[i].first, ranges[i - 1].second + 1) << "sorted, merged and not overlapping";

    const auto holds = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c)
            if (!GlyphGuard::isBuiltinDrawable(c))
                return false;
        return true;
    };
    EXPECT_TRUE(holds(1425, 1479));
    EXPECT_TRUE(holds(1488, 1514));
    EXPECT_TRUE(holds(1536, 1791));
    EXPECT_TRUE(holds(8192, 8292));
    EXPECT_TRUE(holds(64256, 64262));
    EXPECT_TRUE(holds(65533, 65533));
    const QString cjk = u"中主井京元北天契官年文新日旧明書本永治版直約聖舊訳話語譯"_s;
    EXPECT_EQ(cjk.size(), 28);
    for (QChar c : cjk)
        EXPECT_TRUE(GlyphGuard::isBuiltinDrawable(c.unicode())) << int(c.unicode());

    // Tamil and Greek with accents in their sixteen pieces each.
    const auto piecesWithin = [&](char32_t first, char32_t last) {
        int n = 0;
        for (const R& r : ranges)
            if (r.first >= first && r.second <= last)
                ++n;
        return n;
    };
    EXPECT_EQ(piecesWithin(2946, 3066), 16);
    EXPECT_EQ(piecesWithin(7675, 8190), 16);
    EXPECT_FALSE(GlyphGuard::isBuiltinDrawable(0x0915));
    EXPECT_FALSE(GlyphGuard::isBuiltinDrawable(0x1F600));
}

TEST(GlyphGuardInstance, ReportsGoToTheSessionLogAsNavigationEvents)
{
    // Log and instance are shared by the process, and a character already reported would stay
    // silent, so both are reset before and after.
    resetSessionLog();
    GlyphGuard::resetInstance();
    GlyphGuard::instance().check(u"\u0915"_s, u"reader hi"_s);
    const Json events = sessionLog().current()["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][1], "missing glyph U+0915 at reader hi");
    EXPECT_EQ(events[0][2], "nav");
    GlyphGuard::resetInstance();
    resetSessionLog();
}
