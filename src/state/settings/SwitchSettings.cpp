/*
 * Keeps the switch table as constant data, so a row pointer handed out stays valid for the whole
 * run. One function gives the whole table for loops, the other finds a single row by a linear
 * search.
 */
#include "state/settings/SwitchSettings.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr std::array kSwitches{
    SwitchSetting{u"offline_mode", &MirrorFields::offline, false},
    SwitchSetting{u"keep_langs_open", &MirrorFields::keepLangsOpen, false},
    SwitchSetting{u"tag_marks", &MirrorFields::tagMarks, true},
    SwitchSetting{u"heat_map", &MirrorFields::heatMap, true},
    SwitchSetting{u"help_icons", &MirrorFields::helpIcons, true},
    SwitchSetting{u"paragraph_mode", &MirrorFields::prose, false},
    SwitchSetting{u"bar_autohide", &MirrorFields::barAutoHide, false},
    SwitchSetting{u"time_utc", &MirrorFields::timesInUtc, false},
    SwitchSetting{u"feedback_mode", &MirrorFields::feedbackMode, true},
    SwitchSetting{u"check_on_start", &MirrorFields::checkOnStart, true},
    SwitchSetting{u"red_letters", &MirrorFields::redLetters, true},
    SwitchSetting{u"problem_record_on", &MirrorFields::problemRecordOn, true},
};

} // namespace

std::span<const SwitchSetting> switchSettings()
{
    return kSwitches;
}

const SwitchSetting* switchSetting(QStringView key)
{
    // Compares the key field of each row exactly, case included: "tag_marks" gives the third row,
    // "Tag_Marks" runs to the end and gives null.
    const auto* row = std::ranges::find(kSwitches, key, &SwitchSetting::key);
    return row == kSwitches.end() ? nullptr : row;
}

} // namespace qf
