/*
 * Checks the settings table against itself and against the code that relies on it. Two tests walk
 * the rows, looking each one up by key and by id and running its default through its own rule. The
 * others pin the start keys, the text scale's range as the backup applies it, and the fallback for
 * choices and switches.
 */
#include "data/user/SettingsTable.h"

#include <QSet>

#include <gtest/gtest.h>

#include "data/user/Backup.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

TEST(SettingsTable, EachKeyHasOneRowThatItsNameFinds)
{
    QSet<QString> keys;
    for (const SettingRow& row : settingRows()) {
        const QString key = row.key.toString();
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(keys.contains(key));
        keys.insert(key);
        // Addresses are compared, so the lookup must return the table's own row, not an equal
        // copy.
        EXPECT_EQ(settingRow(row.key), &row);
        EXPECT_EQ(settingKey(row.id), key);
        EXPECT_EQ(&settingRow(row.id), &row);
    }
    EXPECT_EQ(settingRow(u"no_such_setting"), nullptr);
}

TEST(SettingsTable, DefaultsPassTheirOwnRules)
{
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.key.toString().toStdString());
        if (row.type == SettingType::Text) {
            // A carried text needs its rule; an empty default means "unset".
            EXPECT_EQ(row.carried, row.check != nullptr);
            continue;
        }
        EXPECT_TRUE(settingAccepts(row, row.fallback.toString()));
    }
}

TEST(SettingsTable, StartMirrorKeysInTheirStoredOrder)
{
    // Order counts in this comparison: adding or moving a start key means changing this list too.
    const QStringList expected = {u"primary"_s,     u"parallel"_s,   u"last_loc"_s,       u"keep_langs_open"_s,
                                  u"theme"_s,       u"text_scale"_s, u"paragraph_mode"_s, u"layout"_s,
                                  u"tag_marks"_s,   u"heat_map"_s,   u"help_icons"_s,     u"bar_autohide"_s,
                                  u"red_letters"_s, u"char_forms"_s};
    EXPECT_EQ(startKeys(), expected);
}

// The reader's text scale runs from 0.8 to 1.8; the backup keeps to the same range.
TEST(SettingsTable, TextScaleRangeIsTheBackupsRule)
{
    const SettingRow& scale = settingRow(Setting::TextScale);
    EXPECT_EQ(scale.low, 0.8);
    EXPECT_EQ(scale.high, 1.8);
    struct Case
    {
        QString value;
        bool accepted;
    };
    // Both ends of the range are accepted. "1.000000001" lies inside it and is still refused while
    // "1.00" passes, so the written form matters as well as the number.
    const Case cases[] = {
        {u"0.8"_s, true},   {u"1.8"_s, true},  {u"1.25"_s, true}, {u"1.00"_s, true}, {u"0.79"_s, false},
        {u"1.81"_s, false}, {u"2.0"_s, false}, {u"0"_s, false},   {u"abc"_s, false}, {u"1.000000001"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(settingAccepts(scale, c.value), c.accepted);
        EXPECT_EQ(Backup::accepts(u"text_scale"_s, c.value), c.accepted);
    }
}

TEST(SettingsTable, ChoicesFallBackToTheirDefault)
{
    const SettingRow& layout = settingRow(Setting::Layout);
    EXPECT_EQ(chosenOrDefault(layout, u"columns"_s), u"columns"_s);
    // A value that isn't among the choices gives the same result as no stored value.
    EXPECT_EQ(chosenOrDefault(layout, u"sideways"_s), u"auto"_s);
    EXPECT_EQ(chosenOrDefault(layout, std::nullopt), u"auto"_s);
    EXPECT_TRUE(switchFallback(Setting::TagMarks));
    EXPECT_FALSE(switchFallback(Setting::OfflineMode));
}

} // namespace
