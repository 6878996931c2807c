/*
 * Builds ordered font family lists and decides whether text in a language needs a locale and order
 * of its own. Both forms of langTextStyle end in the one that takes a plain list, which sorts it
 * with datasetFontsFor and puts the result through appFontFallback.
 */
#include "ui/shell/text/LangFonts.h"

#include "state/packs/PackFonts.h"

using namespace Qt::StringLiterals;

namespace qf {

QStringList appFontFallback(const QStringList& packFamilies)
{
    QStringList families = {u"QfNotoSans"_s,  u"QfNotoHebrew"_s,  u"QfNotoArabic"_s,
                            u"QfNotoTamil"_s, u"QfNotoSymbols"_s, u"QfNotoSymbols2"_s};
    // With this family last, a pack's family is tried before it for characters that both hold.
    families << packFamilies << u"QfNotoCJKNames"_s;
    return families;
}

QStringList datasetFontsFor(const FontLangs& fonts, const QString& code)
{
    QStringList own;
    QStringList others;
    // Both lists keep the order of fonts: A for el, B for he and C for el give A, C, B when the
    // code is el.
    for (const auto& [family, lang] : fonts)
        (lang == code ? own : others) << family;
    return own + others;
}

QLocale localeOfLanguage(const QString& code)
{
    // A plain zh would resolve to the simplified script.
    if (code == u"zh"_s)
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::AnyTerritory);
    return QLocale(code);
}

std::optional<LangTextStyle> langTextStyle(const QString& primary, const FontLangs& fonts, const QString& code)
{
    if (code == primary)
        return std::nullopt;
    // An empty list leaves all true but any false, so it too ends without a style.
    bool any = false;
    bool all = true;
    for (const auto& entry : fonts) {
        const bool own = entry.second == code;
        any = any || own;
        all = all && own;
    }
    if (!any || all)
        return std::nullopt;
    return LangTextStyle{localeOfLanguage(code), appFontFallback(datasetFontsFor(fonts, code))};
}

std::optional<LangTextStyle> langTextStyle(const QString& primary, const PackFonts& fonts, const QString& code)
{
    return langTextStyle(primary, fonts.fontLangs(), code);
}

} // namespace qf
