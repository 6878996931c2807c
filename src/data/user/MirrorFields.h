#pragma once
// The user settings the interface reads on every build, mirrored in memory: read at the start and
// after an import, changed by the settings operations only once their setting is stored.

#include <QString>
#include <QStringList>

#include "platform/EnumTexts.h"

namespace qf {

enum class ThemeMode
{
    Light,
    Dark,
    System,
};

// How the parallel editions stand beside the primary: side by side when the width allows, always
// side by side, or one under the other.
enum class ParallelLayout
{
    Auto,
    Columns,
    Stacked,
};

// The forms an edition's Chinese characters are shown in: as printed, modern traditional or
// simplified.
enum class CharForms
{
    Print,
    Trad,
    Simp,
};

// The stored texts, in the order the settings offer them.
inline constexpr EnumText<ThemeMode> kThemeTexts[] = {
    {ThemeMode::Light, u"light"}, {ThemeMode::Dark, u"dark"}, {ThemeMode::System, u"system"}};
inline constexpr EnumText<ParallelLayout> kLayoutTexts[] = {
    {ParallelLayout::Auto, u"auto"}, {ParallelLayout::Columns, u"columns"}, {ParallelLayout::Stacked, u"stacked"}};
inline constexpr EnumText<CharForms> kCharFormsTexts[] = {
    {CharForms::Print, u"print"}, {CharForms::Trad, u"trad"}, {CharForms::Simp, u"simp"}};

struct MirrorFields
{
    bool offline = false;
    bool keepLangsOpen = false;
    QString primary = QStringLiteral("en");
    QStringList parallel; // open editions beside the primary, never the primary itself
    ParallelLayout layout = ParallelLayout::Auto;
    double textScale = 1.0;
    bool tagMarks = true;
    bool heatMap = true;
    bool helpIcons = true;
    bool prose = false;
    bool barAutoHide = false;
    bool timesInUtc = false;
    bool feedbackMode = true;
    bool checkOnStart = true;
    bool redLetters = true;
    CharForms charForms = CharForms::Print;
    bool problemRecordOn = false;
    int problemKeepDays = 7; // 0 keeps until turned off
    ThemeMode theme = ThemeMode::System;
};

} // namespace qf
