#pragma once
// Every user setting in one table: its stored key, how its text reads, its default, the values or
// range it allows, the mirror field it drives, whether a backup carries it and whether the start
// mirror holds it. Code names a setting by its `Setting`; the key text is written only here.

#include <span>
#include <variant>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "data/user/MirrorFields.h"

namespace qf {

enum class Setting
{
    // The fourteen start settings, in the start mirror's order.
    Primary,
    Parallel,
    LastLoc,
    KeepLangsOpen,
    Theme,
    TextScale,
    ParagraphMode,
    Layout,
    TagMarks,
    HeatMap,
    HelpIcons,
    BarAutohide,
    RedLetters,
    CharForms,
    // The rest, by concern.
    OfflineMode,
    TimeUtc,
    FeedbackMode,
    CheckOnStart,
    ProblemRecordOn,
    ProblemRecord,
    ProblemKeepDays,
    ProblemReportDays,
    CopyFormat,
    SearchMode,
    SearchOrder,
    SearchWidth,
    HistoryOn,
    HistoryKeep,
    HistoryKeepDays,
    HistoryKeepLines,
    HistoryWords,
    HistoryTrail,
    OlTranslit,
    OlGloss,
    OlHighlight,
    OlKeepPlaying,
    CommunityName,
    CommunitySite,
    ShowOthersNotes,
    HiddenComments,
    HiddenPeople,
    NotesDailyPull,
    NotesAutoPublish,
    NoteMessages,
    NoteMessagesSeen,
    ReportsWaiting,
    CommentsRepair,
    PostingTerms,
    DataBase,
    Anchor,
    AnchorMoved,
    BookmarksMoved,
    BookmarkBar,
    TagSets,
    FavoritesInStar,
    FirstRun,
    CoreSmall,
    LangNames,
    AudioPacksSeen,
    LastOpen,
    LastAlive,
    TipSeen,
    UpdateBannerHidden,
    SettingsAdvanced,
};

enum class SettingType
{
    Switch,  // "on" or "off"
    Flag,    // "1" or "0"
    Choice,  // one of `choices`
    Decimal, // a decimal number within `low` .. `high`
    Count,   // a whole number from 1 to `high`, without leading zeros
    Text,    // free text, checked by `check` when a backup carries it
};

// The mirror field a setting drives, when it drives one.
using MirrorSlot = std::variant<std::monostate, bool MirrorFields::*, double MirrorFields::*, int MirrorFields::*,
                                QString MirrorFields::*, QStringList MirrorFields::*, ThemeMode MirrorFields::*,
                                ParallelLayout MirrorFields::*, CharForms MirrorFields::*>;

struct SettingRow
{
    Setting id;
    QStringView key;
    SettingType type;
    QStringView fallback;                 // the value while unset, as stored text; empty: none
    std::span<const QStringView> choices; // what a Choice allows
    double low = 0;                       // a Decimal's range; a Count's `high`
    double high = 0;
    MirrorSlot mirror;
    bool carried = false;                    // a backup carries it
    bool (*check)(const QString&) = nullptr; // a carried Text's rule
    bool start = false;                      // the start mirror holds it
};

std::span<const SettingRow> settingRows();
const SettingRow& settingRow(Setting setting);
// The row of a stored key; nothing for a key of no setting.
const SettingRow* settingRow(QStringView key);
// The stored key.
const QString& settingKey(Setting setting);

// A switch's value while unset or holding anything but "on" or "off".
bool switchFallback(Setting setting);
// Whether the text passes the row's rule: its type, choices, range or check.
bool settingAccepts(const SettingRow& row, const QString& value);
// The stored text when it is one of the row's choices, else its default.
QString chosenOrDefault(const SettingRow& row, const std::optional<QString>& stored);

// The start mirror's keys, in order.
const QStringList& startKeys();

} // namespace qf
