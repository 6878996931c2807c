/*
 * Describes each user setting as one constant row: key, type, fallback, allowed values or range,
 * mirror field and check. The table is built at compile time in the order of the Setting enum, so
 * a lookup by setting is a plain index, while a lookup by key searches the rows. settingAccepts()
 * judges a text by its row's type, using the row's choices, its range or its own check function.
 * The small predicates at the top are those check functions and their helpers. Nothing here reads
 * or writes a stored value; callers pass the texts in.
 */
#include "data/user/SettingsTable.h"

#include <algorithm>
#include <array>

#include <QRegularExpression>

#include "data/user/UserStore.h"
#include "platform/Json.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Makes the pattern cover the whole text. Without the anchors, eight hex digits inside a longer
// text would already count as a match.
QRegularExpression anchored(const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
}

bool matches(const QRegularExpression& expression, const QString& text)
{
    return expression.match(text).hasMatch();
}

bool isLanguageCode(const QString& value)
{
    // "en", "pt_BR" and "zh-Hant" pass; "EN", "e" and "zh-Hant-TW" fail, since the first part is
    // lower case and at most one further part may follow.
    static const QRegularExpression code = anchored("[a-z]{2,8}([-_][A-Za-z0-9]{1,8})?");
    return matches(code, value);
}

// A JSON array of at most 5000 texts that each match the pattern.
bool isIdList(const QString& value, const QRegularExpression& id)
{
    const auto list = parseJson(value);
    if (!list || !list->is_array() || list->size() > 5000)
        return false;
    // The string test has to come first, because get_ref throws on an item of another type. An
    // empty array passes, which the "[]" fallbacks rely on.
    for (const Json& item : *list)
        if (!item.is_string() || !matches(id, fromStd(item.get_ref<const std::string&>())))
            return false;
    return true;
}

bool isCommentIds(const QString& value)
{
    static const QRegularExpression id = anchored("[0-9a-f]{16}");
    return isIdList(value, id);
}

bool isPersonIds(const QString& value)
{
    static const QRegularExpression id = anchored("[0-9a-f]{8}");
    return isIdList(value, id);
}

bool isCommunityName(const QString& value)
{
    // A name passes only if cleanName() would leave it as it is, so an untidy name is refused
    // here, not repaired.
    if (value.size() > 100 || value != UserStore::cleanName(value))
        return false;
    for (QChar c : value)
        if (c.unicode() <= 0x1F || c.unicode() == 0x7F)
            return false;
    return true;
}

bool isParallel(const QString& value)
{
    // Splitting an empty text gives one empty part, which is no language code, so the empty list
    // must be accepted before the loop.
    if (value.isEmpty())
        return true;
    if (value.size() > 200)
        return false;
    // "de,fr" passes; "de,,fr" and "de, fr" fail, as no empty part or space is tolerated.
    for (const QString& code : value.split(QLatin1Char(',')))
        if (!isLanguageCode(code))
            return false;
    return true;
}

bool isCopyFormat(const QString& value)
{
    static const QStringList names = {u"numbers"_s,  u"ref_first"_s, u"together"_s,  u"quoted"_s,
                                      u"brackets"_s, u"rich"_s,      u"skip_first"_s};
    if (value.isEmpty() || value.size() > 200)
        return false;
    // Takes switches such as "numbers=1;rich=0". A closing semicolon leaves an empty part and
    // fails, and so does "rich=1=0", which splits into three.
    for (const QString& item : value.split(QLatin1Char(';'))) {
        const QStringList parts = item.split(QLatin1Char('='));
        if (parts.size() != 2 || !names.contains(parts[0]) || (parts[1] != u"1"_s && parts[1] != u"0"_s))
            return false;
    }
    return true;
}

// The rows keep spans over these arrays, not copies, so the arrays must live as long as the table.
constexpr QStringView kOnOff[] = {u"on", u"off"};
constexpr QStringView kOneZero[] = {u"1", u"0"};
// Taken from the enum text tables, so a text added there is accepted here too.
constexpr auto kThemes = enumTexts(kThemeTexts);
constexpr auto kLayouts = enumTexts(kLayoutTexts);
constexpr auto kCharForms = enumTexts(kCharFormsTexts);
constexpr QStringView kSearchModes[] = {u"all", u"any", u"phrase", u"pattern"};
constexpr QStringView kSearchOrders[] = {u"best", u"bible"};
constexpr QStringView kSearchWidths[] = {u"all", u"ot", u"nt", u"book", u"picked", u"chapter"};
constexpr QStringView kKeepDays[] = {u"1", u"3", u"7", u"30", u"0"};
constexpr QStringView kReportDays[] = {u"1", u"3", u"7", u"30", u"all"};
// "365d", "90d" and "5000" are the older single values, still read.
constexpr QStringView kHistoryKeeps[] = {u"forever", u"days", u"lines", u"365d", u"90d", u"5000"};

using M = MirrorFields;
using S = Setting;
using T = SettingType;

// The two zeros are the low and high bounds, which settingAccepts() reads only for decimals and
// counts.
constexpr SettingRow sw(S id, QStringView key, bool on, MirrorSlot mirror, bool carried, bool start = false)
{
    return {id, key, T::Switch, on ? u"on" : u"off", kOnOff, 0, 0, mirror, carried, nullptr, start};
}

// Unlike a switch, a flag is stored as "1" or "0", and it falls back to "1".
constexpr SettingRow flag(S id, QStringView key)
{
    return {id, key, T::Flag, u"1", kOneZero, 0, 0, {}, true, nullptr, false};
}

constexpr SettingRow choice(S id, QStringView key, QStringView fallback, std::span<const QStringView> choices,
                            MirrorSlot mirror, bool carried, bool start = false)
{
    return {id, key, T::Choice, fallback, choices, 0, 0, mirror, carried, nullptr, start};
}

// Whether a text setting is carried follows from its check: without one it is not carried, and
// settingAccepts() refuses every value for it. Giving a row a check therefore changes both.
constexpr SettingRow text(S id, QStringView key, QStringView fallback = {}, MirrorSlot mirror = {},
                          bool (*check)(const QString&) = nullptr, bool start = false)
{
    return {id, key, T::Text, fallback, {}, 0, 0, mirror, check != nullptr, check, start};
}

constexpr SettingRow count(S id, QStringView key, QStringView fallback)
{
    return {id, key, T::Count, fallback, {}, 1, 1000000, {}, true, nullptr, false};
}

// A new setting needs its row at the same position as its enumerator; the assertion below stops
// the build otherwise. The rows whose last argument is true make up startKeys().
constexpr std::array kRows{
    text(S::Primary, u"primary", u"en", &M::primary, isLanguageCode, true),
    text(S::Parallel, u"parallel", {}, &M::parallel, isParallel, true),
    text(S::LastLoc, u"last_loc", {}, {}, nullptr, true),
    sw(S::KeepLangsOpen, u"keep_langs_open", false, &M::keepLangsOpen, false, true),
    choice(S::Theme, u"theme", u"system", kThemes, &M::theme, true, true),
    // The reader's scale runs from 0.8 to 1.8 (the settings slider and the backup keep to it); a
    // stored value outside still reads as it is.
    SettingRow{S::TextScale, u"text_scale", T::Decimal, u"1.00", {}, 0.8, 1.8, &M::textScale, true, nullptr, true},
    sw(S::ParagraphMode, u"paragraph_mode", false, &M::prose, true, true),
    choice(S::Layout, u"layout", u"auto", kLayouts, &M::layout, true, true),
    sw(S::TagMarks, u"tag_marks", true, &M::tagMarks, true, true),
    sw(S::HeatMap, u"heat_map", true, &M::heatMap, true, true),
    sw(S::HelpIcons, u"help_icons", true, &M::helpIcons, true, true),
    sw(S::BarAutohide, u"bar_autohide", false, &M::barAutoHide, true, true),
    sw(S::RedLetters, u"red_letters", true, &M::redLetters, true, true),
    choice(S::CharForms, u"char_forms", u"print", kCharForms, &M::charForms, true, true),

    sw(S::OfflineMode, u"offline_mode", false, &M::offline, false),
    sw(S::TimeUtc, u"time_utc", false, &M::timesInUtc, true),
    sw(S::FeedbackMode, u"feedback_mode", true, &M::feedbackMode, true),
    sw(S::CheckOnStart, u"check_on_start", true, &M::checkOnStart, true),
    sw(S::ProblemRecordOn, u"problem_record_on", true, &M::problemRecordOn, false),
    text(S::ProblemRecord, u"problem_record"),
    choice(S::ProblemKeepDays, u"problem_keep_days", u"7", kKeepDays, &M::problemKeepDays, true),
    choice(S::ProblemReportDays, u"problem_report_days", u"1", kReportDays, {}, true),
    text(S::CopyFormat, u"copy_format", {}, {}, isCopyFormat),
    choice(S::SearchMode, u"search_mode", u"all", kSearchModes, {}, true),
    choice(S::SearchOrder, u"search_order", u"bible", kSearchOrders, {}, true),
    choice(S::SearchWidth, u"search_width", u"all", kSearchWidths, {}, true),
    sw(S::HistoryOn, u"history_on", true, {}, true),
    choice(S::HistoryKeep, u"history_keep", u"forever", kHistoryKeeps, {}, true),
    count(S::HistoryKeepDays, u"history_keep_days", u"365"),
    count(S::HistoryKeepLines, u"history_keep_lines", u"5000"),
    sw(S::HistoryWords, u"history_words", true, {}, true),
    sw(S::HistoryTrail, u"history_trail", true, {}, true),
    flag(S::OlTranslit, u"ol_translit"),
    flag(S::OlGloss, u"ol_gloss"),
    flag(S::OlHighlight, u"ol_highlight"),
    flag(S::OlKeepPlaying, u"ol_keep_playing"),
    text(S::CommunityName, u"community_name", {}, {}, isCommunityName),
    text(S::CommunitySite, u"community_site"),
    sw(S::ShowOthersNotes, u"show_others_notes", true, {}, true),
    text(S::HiddenComments, u"hidden_comments", u"[]", {}, isCommentIds),
    text(S::HiddenPeople, u"hidden_people", u"[]", {}, isPersonIds),
    sw(S::NotesDailyPull, u"notes_daily_pull", false, {}, true),
    sw(S::NotesAutoPublish, u"notes_auto_publish", false, {}, false),
    text(S::NoteMessages, u"note_messages"),
    text(S::NoteMessagesSeen, u"note_messages_seen", u"[]"),
    text(S::ReportsWaiting, u"reports_waiting"),
    text(S::CommentsRepair, u"comments_repair_20261120"),
    text(S::PostingTerms, u"posting_terms"),
    text(S::DataBase, u"data_base"),
    text(S::Anchor, u"anchor"),
    text(S::AnchorMoved, u"anchor_moved"),
    text(S::BookmarksMoved, u"bm_v2"),
    text(S::BookmarkBar, u"bm_bar"),
    text(S::TagSets, u"tag_sets", u"[]"),
    text(S::FavoritesInStar, u"favorites_in_star"),
    text(S::FirstRun, u"first_run"),
    text(S::CoreSmall, u"core_small"),
    text(S::LangNames, u"lang_names"),
    text(S::AudioPacksSeen, u"audio_packs_seen"),
    text(S::LastOpen, u"last_open"),
    text(S::LastAlive, u"last_alive"),
    text(S::TipSeen, u"tip_seen"),
    text(S::UpdateBannerHidden, u"update_banner_hidden"),
    text(S::SettingsAdvanced, u"settings_advanced"),
};

// The table is in the enum's order, so a setting's row is found by its number.
constexpr bool inEnumOrder()
{
    // Compares each row's number with its index, so a row that is swapped, doubled or left out in
    // the middle fails.
    for (size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<size_t>(kRows[i].id) != i)
            return false;
    // The loop alone would pass a table that lacks its final rows, so the last row is named here.
    // A setting added after SettingsAdvanced has to take its place in this line.
    return kRows.back().id == Setting::SettingsAdvanced;
}
static_assert(inEnumOrder(), "the settings table follows the order of Setting");

bool isDecimal(const QString& value)
{
    static const QRegularExpression decimal = anchored("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)");
    return value.size() <= 8 && matches(decimal, value);
}

bool isCount(const QString& value)
{
    // No sign, leading zero or lone zero. Seven digits at most keep toLongLong() far from
    // overflow, but still let 9999999 through, so the caller also compares with the row's upper
    // bound.
    static const QRegularExpression digits = anchored("[1-9][0-9]{0,6}");
    return matches(digits, value);
}

bool isChoice(const SettingRow& row, QStringView value)
{
    return std::ranges::find(row.choices, value) != row.choices.end();
}

} // namespace

std::span<const SettingRow> settingRows()
{
    return kRows;
}

const SettingRow& settingRow(Setting setting)
{
    // Indexes without a search or a bounds check, relying on the enum order asserted above.
    return kRows[static_cast<size_t>(setting)];
}

const SettingRow* settingRow(QStringView key)
{
    // An unknown key gives null, so callers must test the result. A found row belongs to the
    // constant table and stays valid for the whole run.
    const auto* row = std::ranges::find(kRows, key, &SettingRow::key);
    return row == kRows.end() ? nullptr : row;
}

const QString& settingKey(Setting setting)
{
    // The key texts are built once, on the first call and in row order, so the returned reference
    // stays valid and later calls only index.
    static const auto keys = [] {
        std::array<QString, kRows.size()> out;
        for (size_t i = 0; i < kRows.size(); ++i)
            out[i] = kRows[i].key.toString();
        return out;
    }();
    return keys[static_cast<size_t>(setting)];
}

bool switchFallback(Setting setting)
{
    const SettingRow& row = settingRow(setting);
    // Only a switch row stores "on"; for a flag, whose fallback is "1", the comparison below would
    // give false.
    Q_ASSERT(row.type == SettingType::Switch);
    return row.fallback == u"on";
}

bool settingAccepts(const SettingRow& row, const QString& value)
{
    // These three types differ only in the list their row holds, so one exact comparison serves
    // them all.
    switch (row.type) {
    case SettingType::Switch:
    case SettingType::Flag:
    case SettingType::Choice:
        return isChoice(row, value);
    case SettingType::Decimal:
        if (!isDecimal(value))
            return false;
        // Both ends belong to the range. With 0.8 to 1.8 for the text scale, "1.25" passes and "2"
        // fails.
        return value.toDouble() >= row.low && value.toDouble() <= row.high;
    case SettingType::Count:
        // The lower bound needs no test, since isCount() already excludes zero: "1000000" passes
        // and "1000001" fails.
        return isCount(value) && value.toLongLong() <= static_cast<qlonglong>(row.high);
    case SettingType::Text:
        return row.check && row.check(value);
    }
    // A type without a case above accepts nothing.
    return false;
}

QString chosenOrDefault(const SettingRow& row, const std::optional<QString>& stored)
{
    // A stored text outside the choices counts as unset: "blue" for the theme gives "system". A
    // row without choices, such as a text or a count, gives its fallback whatever is stored.
    if (stored && isChoice(row, *stored))
        return *stored;
    return row.fallback.toString();
}

const QStringList& startKeys()
{
    // Collected once, in table order, from the rows marked for the start; marking another row is
    // enough to add its key.
    static const QStringList keys = [] {
        QStringList out;
        for (const SettingRow& row : kRows)
            if (row.start)
                out.append(row.key.toString());
        return out;
    }();
    return keys;
}

} // namespace qf
