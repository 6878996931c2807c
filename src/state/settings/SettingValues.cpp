/*
 * Converts setting texts to values and back without touching the store. Missing or unknown text
 * leads to a default instead of an error, so callers need no check of their own.
 */
#include "state/settings/SettingValues.h"

#include <cmath>

#include "platform/EnumTexts.h"

namespace qf {

using namespace Qt::StringLiterals;

// The match is exact, so "ON" or " on" gives the fallback.
bool onOff(const std::optional<QString>& stored, bool fallback)
{
    if (stored == u"on"_s)
        return true;
    if (stored == u"off"_s)
        return false;
    return fallback;
}

QString onOffText(bool on)
{
    return on ? u"on"_s : u"off"_s;
}

bool flagOn(const std::optional<QString>& stored)
{
    // Everything but "0" counts as on, even "off", so a flag's text must not be written with
    // onOffText.
    return !stored || *stored != u"0"_s;
}

QString flagText(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

double readTextScale(const std::optional<QString>& stored)
{
    if (!stored)
        return 1.0;
    bool ok = false;
    // The number needs a decimal point: "1,25" fails and gives 1.0. "inf" and "nan" do parse,
    // which is why the result still goes through usableTextScale.
    const double scale = stored->trimmed().toDouble(&ok);
    return ok ? usableTextScale(scale) : 1.0;
}

double usableTextScale(double scale)
{
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

QString textScaleText(double scale)
{
    return QString::number(scale, 'f', 2);
}

CharForms readCharForms(const std::optional<QString>& stored)
{
    return stored ? enumFromText(kCharFormsTexts, *stored).value_or(CharForms::Print) : CharForms::Print;
}

QString charFormsText(CharForms forms)
{
    return enumText(kCharFormsTexts, forms);
}

ParallelLayout readLayout(const std::optional<QString>& stored)
{
    return stored ? enumFromText(kLayoutTexts, *stored).value_or(ParallelLayout::Auto) : ParallelLayout::Auto;
}

QString layoutText(ParallelLayout layout)
{
    return enumText(kLayoutTexts, layout);
}

ThemeMode readTheme(const std::optional<QString>& stored)
{
    return stored ? enumFromText(kThemeTexts, *stored).value_or(ThemeMode::System) : ThemeMode::System;
}

QString themeText(ThemeMode mode)
{
    return enumText(kThemeTexts, mode);
}

int normalKeepDays(int days)
{
    // Other numbers are not rounded to the nearest choice: 5 and -1 both become 7.
    switch (days) {
    case 0:
    case 1:
    case 3:
    case 7:
    case 30:
        return days;
    default:
        return 7;
    }
}

int readKeepDays(const std::optional<QString>& stored)
{
    if (!stored)
        return 7;
    bool ok = false;
    // Whole numbers only; "3.5" fails and gives 7.
    const int days = stored->trimmed().toInt(&ok, 10);
    return ok ? normalKeepDays(days) : 7;
}

QString keepDaysText(int days)
{
    return QString::number(days);
}

QStringList readParallel(const std::optional<QString>& stored, const QString& primary)
{
    QStringList codes;
    if (!stored)
        return codes;
    // With primary "en", "de,en,,de,fr" gives de, fr. Codes are not trimmed, so a blank after a
    // comma stays part of the code.
    for (const QString& code : stored->split(u',', Qt::SkipEmptyParts))
        if (code != primary && !codes.contains(code))
            codes.append(code);
    return codes;
}

QString parallelText(const QStringList& codes)
{
    return codes.join(u',');
}

bool redFor(const QString& lang, bool redLetters)
{
    return lang == u"en"_s || redLetters;
}

} // namespace qf
