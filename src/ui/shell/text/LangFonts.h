#pragma once
// The font families text is drawn with: the carried families in their fallback order with the
// packs' own fonts among them, and the locale and font order for text in a language other than
// the primary one.

#include <optional>
#include <utility>

#include <QList>
#include <QLocale>
#include <QStringList>

namespace qf {

class PackFonts;

// Family name to the language code of the pack that brought it, in registration order.
using FontLangs = QList<std::pair<QString, QString>>;

// "QfNotoSans", "QfNotoHebrew", "QfNotoArabic", "QfNotoTamil", "QfNotoSymbols", "QfNotoSymbols2",
// then the pack families in their order, then "QfNotoCJKNames".
QStringList appFontFallback(const QStringList& packFamilies);
// The families of the language first, then every other one, each in map order.
QStringList datasetFontsFor(const FontLangs& fonts, const QString& code);
// "zh" gives Chinese in the traditional script; any other code its plain language.
QLocale localeOfLanguage(const QString& code);

// What text in a language needs beyond the ambient style.
struct LangTextStyle
{
    QLocale locale;
    QStringList families; // the font fallback, first family first

    friend bool operator==(const LangTextStyle&, const LangTextStyle&) = default;
};

// None for the primary language, for a language without pack fonts, and when every pack font is
// the language's own (the ambient fallback already serves); else its locale and the fallback with
// its pack fonts first.
std::optional<LangTextStyle> langTextStyle(const QString& primary, const FontLangs& fonts, const QString& code);
// The same with the fonts the packs brought.
std::optional<LangTextStyle> langTextStyle(const QString& primary, const PackFonts& fonts, const QString& code);

} // namespace qf
