/*
 * Pins the text form of stored settings in both directions: what the readers make of a stored,
 * missing or malformed text, and what the writers put back. The readers share one rule, that
 * unusable input yields a usable value and no error. The checks that go both ways hold the two
 * directions together, since a text written by one function has to be read back to the same value
 * by its partner.
 */
#include "state/settings/SettingValues.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Stands for a setting with no stored text, which the readers receive as nullopt and which differs
// from a stored empty string.
const std::optional<QString> kMissing;

} // namespace

TEST(SettingValues, ReadsSwitches)
{
    struct Case
    {
        std::optional<QString> stored;
        bool onOffTrue;
        bool onOffFalse;
    };
    // Only the exact texts on and off decide the result; the rest return the second argument. That
    // is why yes, ON and the empty text give true in one column and false in the other, just as a
    // missing value does.
    const Case cases[] = {
        {u"on"_s, true, true},   {u"off"_s, false, false}, {kMissing, true, false},
        {u"yes"_s, true, false}, {u"ON"_s, true, false},   {u""_s, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(u"(missing)"_s).toStdString());
        EXPECT_EQ(onOff(c.stored, true), c.onOffTrue);
        EXPECT_EQ(onOff(c.stored, false), c.onOffFalse);
    }
    EXPECT_EQ(onOffText(true), u"on"_s);
    EXPECT_EQ(onOffText(false), u"off"_s);
}

TEST(SettingValues, AFlagIsOnUnlessStoredAsZero)
{
    EXPECT_TRUE(flagOn(std::nullopt));
    EXPECT_FALSE(flagOn(u"0"_s));
    // The rule is the reverse of onOff: a single exact text means off and there is no fallback
    // argument. The word off therefore reads as on, and so does a zero with a space before it,
    // because the text is not trimmed.
    for (const QString& other : {u"1"_s, u""_s, u"off"_s, u" 0"_s})
        EXPECT_TRUE(flagOn(other)) << other.toStdString();
    EXPECT_EQ(flagText(true), u"1"_s);
    EXPECT_EQ(flagText(false), u"0"_s);
}

TEST(SettingValues, KeepsTheTextScaleWithTwoDecimals)
{
    EXPECT_EQ(textScaleText(1.0), u"1.00"_s);
    EXPECT_EQ(textScaleText(1.5), u"1.50"_s);
    EXPECT_EQ(textScaleText(3.0), u"3.00"_s);
    struct Case
    {
        std::optional<QString> stored;
        double expected;
    };
    // Being a number is not enough: nan, inf, zero and negative values fall back to 1.0 as well. A
    // decimal comma is not accepted, so 1,5 gives 1.0 and not 1.5. The 4.5 row shows that a large
    // scale is passed through unchanged.
    const Case cases[] = {{u"1.25"_s, 1.25}, {u"2"_s, 2.0},   {u"4.5"_s, 4.5}, {kMissing, 1.0},  {u"big"_s, 1.0},
                          {u"nan"_s, 1.0},   {u"inf"_s, 1.0}, {u"0"_s, 1.0},   {u"-1.5"_s, 1.0}, {u"1,5"_s, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(u"(missing)"_s).toStdString());
        EXPECT_DOUBLE_EQ(readTextScale(c.stored), c.expected);
    }
    EXPECT_DOUBLE_EQ(usableTextScale(1.333), 1.333); // kept unrounded
    EXPECT_DOUBLE_EQ(usableTextScale(-2), 1.0);
}

TEST(SettingValues, ReadsChoices)
{
    EXPECT_EQ(readCharForms(u"trad"_s), CharForms::Trad);
    EXPECT_EQ(readCharForms(u"simp"_s), CharForms::Simp);
    // Matching is case-sensitive, so Trad is an unknown text and gives Print.
    EXPECT_EQ(readCharForms(u"Trad"_s), CharForms::Print);
    EXPECT_EQ(readCharForms(kMissing), CharForms::Print);

    EXPECT_EQ(readTheme(u"light"_s), ThemeMode::Light);
    EXPECT_EQ(readTheme(u"dark"_s), ThemeMode::Dark);
    EXPECT_EQ(readTheme(u"system"_s), ThemeMode::System);
    EXPECT_EQ(readTheme(u"blue"_s), ThemeMode::System);
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark, ThemeMode::System})
        EXPECT_EQ(readTheme(themeText(mode)), mode);

    // English gets red without the second argument; German gets it only when that argument is
    // true.
    EXPECT_TRUE(redFor(u"en"_s, false));
    EXPECT_FALSE(redFor(u"de"_s, false));
    EXPECT_TRUE(redFor(u"de"_s, true));
}

TEST(SettingValues, LayoutsAndCharFormsKeepTheirStoredTexts)
{
    const std::pair<ParallelLayout, QString> layouts[] = {{ParallelLayout::Auto, u"auto"_s},
                                                          {ParallelLayout::Columns, u"columns"_s},
                                                          {ParallelLayout::Stacked, u"stacked"_s}};
    for (const auto& [layout, text] : layouts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(layoutText(layout), text);
        EXPECT_EQ(readLayout(text), layout);
    }
    const std::pair<CharForms, QString> forms[] = {
        {CharForms::Print, u"print"_s}, {CharForms::Trad, u"trad"_s}, {CharForms::Simp, u"simp"_s}};
    for (const auto& [form, text] : forms) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(charFormsText(form), text);
        EXPECT_EQ(readCharForms(text), form);
    }
    for (const std::optional<QString>& other :
         {std::optional<QString>(u"sideways"_s), std::optional<QString>(u"Columns"_s), std::optional<QString>(u""_s),
          kMissing}) {
        EXPECT_EQ(readLayout(other), ParallelLayout::Auto);
        EXPECT_EQ(readCharForms(other), CharForms::Print);
    }
}

TEST(SettingValues, RepairsKeepDaysOutsideTheChoices)
{
    // 14 is not one of the choices 0, 1, 3, 7 and 30, so it becomes 7 and not the nearest choice.
    // Zero is a choice of its own and must not be taken for a missing value.
    EXPECT_EQ(keepDaysText(normalKeepDays(14)), u"7"_s);
    for (int days : {0, 1, 3, 7, 30})
        EXPECT_EQ(normalKeepDays(days), days);
    EXPECT_EQ(normalKeepDays(-1), 7);
    EXPECT_EQ(readKeepDays(u"14"_s), 7);
    EXPECT_EQ(readKeepDays(u"0"_s), 0);
    EXPECT_EQ(readKeepDays(u"30"_s), 30);
    EXPECT_EQ(readKeepDays(u"7.0"_s), 7);
    EXPECT_EQ(readKeepDays(kMissing), 7);
}

TEST(SettingValues, ReadsAndWritesTheParallelLanguages)
{
    // With en as the primary language, the empty entry, en itself and the second de are dropped,
    // and the first occurrences keep their order: de, fr.
    EXPECT_EQ(readParallel(u"de,,en,fr,de"_s, u"en"_s), (QStringList{u"de"_s, u"fr"_s}));
    EXPECT_EQ(readParallel(kMissing, u"en"_s), QStringList());
    EXPECT_EQ(readParallel(u""_s, u"en"_s), QStringList());
    EXPECT_EQ(parallelText({u"de"_s, u"fr"_s}), u"de,fr"_s);
}
