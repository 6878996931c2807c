#pragma once
// How each user setting's stored text becomes its field value and back: switches, the text scale,
// script forms, the layout, the theme, the problem record's keep days and the parallel languages. Missing
// settings come in as nothing.
//
// The settings, their keys, types and defaults are in data/user/SettingsTable.

#include <optional>

#include <QString>
#include <QStringList>

#include "data/user/MirrorFields.h"

namespace qf {

// "on" is true, "off" false, anything else (missing too) the default.
bool onOff(const std::optional<QString>& stored, bool fallback);
QString onOffText(bool on);
// A flag is on unless stored as "0" (missing too); it is stored as "1" or "0".
bool flagOn(const std::optional<QString>& stored);
QString flagText(bool on);

// A decimal number ("1.25"); 1.0 when missing, unreadable, not finite or not above 0 (a scale that
// would draw nothing or fail to lay out). Larger scales are not limited here.
double readTextScale(const std::optional<QString>& stored);
// The scale to keep for a new value: the value itself, or 1.0 when it is not finite or not above 0.
double usableTextScale(double scale);
// Exactly two decimals: 1.0 -> "1.00", 1.5 -> "1.50".
QString textScaleText(double scale);

// "trad" and "simp" as stored, anything else (missing too) Print.
CharForms readCharForms(const std::optional<QString>& stored);
QString charFormsText(CharForms forms);

// "columns" and "stacked" as stored, anything else (missing too) Auto.
ParallelLayout readLayout(const std::optional<QString>& stored);
QString layoutText(ParallelLayout layout);

// "light", "dark"; anything else the system's.
ThemeMode readTheme(const std::optional<QString>& stored);
QString themeText(ThemeMode mode);

// Keep-days choices of the problem record: 1, 3, 7, 30 and 0 (until turned off); anything else 7.
int normalKeepDays(int days);
// The stored integer when it is one of the choices, else 7.
int readKeepDays(const std::optional<QString>& stored);
QString keepDaysText(int days);

// The stored "parallel": the codes split at ",", without empty ones, repeats and `primary`, in order.
QStringList readParallel(const std::optional<QString>& stored, const QString& primary);
QString parallelText(const QStringList& codes);

// Words of Jesus in red: always in "en", elsewhere as the red-letters switch says.
bool redFor(const QString& lang, bool redLetters);

} // namespace qf
