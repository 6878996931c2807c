/*
 * Pure helpers without shared state; step() alone looks outside its arguments, taking its limits
 * from the settings table.
 */
#include "ui/settings/SettingsLines.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>
#include <QStringList>

#include "data/user/SettingsTable.h"

using namespace Qt::StringLiterals;

namespace qf {

QString langSecondLine(const QString& code, const QString& label, const std::optional<QString>& menuName)
{
    QStringList parts;
    if (menuName && !menuName->isEmpty() && menuName->toLower() != label.toLower())
        parts << *menuName;
    parts << code.toUpper();
    return parts.join(u" · "_s);
}

double step(double scale, double delta)
{
    // Rounding to tenths keeps binary drift from piling up over many steps: 1.1 + 0.1 gives
    // 1.2000000000000002 and comes out as 1.2.
    const double stepped = std::round((scale + delta) * 10) / 10;
    const SettingRow& range = settingRow(Setting::TextScale);
    return std::clamp(stepped, range.low, range.high);
}

QString firstSentence(const QString& text)
{
    // The look-ahead leaves the white space out of the match and keeps the dot in "3.5" from
    // ending a sentence.
    static const QRegularExpression end(u"[.!?\u061F\u0964](?=\\s)|\u3002"_s,
                                        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = end.match(text);
    if (!match.hasMatch())
        return text;
    QString sentence = text.left(match.capturedEnd());
    while (!sentence.isEmpty() && sentence.back().isSpace())
        sentence.chop(1);
    return sentence;
}

} // namespace qf
