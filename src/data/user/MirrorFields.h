#pragma once
// The user settings the interface reads on every build, mirrored in memory: read at the start and
// after an import, changed by the settings operations only once their setting is stored.

#include <QString>
#include <QStringList>

namespace qf {

enum class ThemeMode
{
    Light,
    Dark,
    System,
};

struct MirrorFields
{
    bool offline = false;
    bool keepLangsOpen = false;
    QString primary = QStringLiteral("en");
    QStringList parallel; // open editions beside the primary, never the primary itself
    QString layout = QStringLiteral("auto");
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
    QString charForms = QStringLiteral("print"); // "print", "trad" or "simp"
    bool problemRecordOn = false;
    int problemKeepDays = 7; // 0 keeps until turned off
    ThemeMode theme = ThemeMode::System;
};

} // namespace qf
