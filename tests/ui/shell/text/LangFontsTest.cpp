// The font order and locale for text in other languages.

#include "ui/shell/text/LangFonts.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

TEST(LangFonts, FallbackAndOrderOfPackFonts)
{
    EXPECT_EQ(appFontFallback({u"PackA"_s}),
              (QStringList{u"QfNotoSans"_s, u"QfNotoHebrew"_s, u"QfNotoArabic"_s, u"QfNotoTamil"_s, u"QfNotoSymbols"_s,
                           u"QfNotoSymbols2"_s, u"PackA"_s, u"QfNotoCJKNames"_s}));
    const FontLangs fonts = {{u"A"_s, u"zh"_s}, {u"B"_s, u"he"_s}, {u"C"_s, u"zh"_s}};
    EXPECT_EQ(datasetFontsFor(fonts, u"zh"_s), (QStringList{u"A"_s, u"C"_s, u"B"_s}));

    // None for the primary, for a language without pack fonts, and for the only one with them.
    EXPECT_FALSE(langTextStyle(u"zh"_s, fonts, u"zh"_s));
    EXPECT_FALSE(langTextStyle(u"en"_s, fonts, u"es"_s));
    EXPECT_FALSE(langTextStyle(u"en"_s, {{u"A"_s, u"zh"_s}}, u"zh"_s));
    const std::optional<LangTextStyle> style = langTextStyle(u"en"_s, fonts, u"he"_s);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->locale.language(), QLocale::Hebrew);
    EXPECT_EQ(style->families.mid(0, 6), appFontFallback({}).mid(0, 6));
    EXPECT_EQ(style->families.mid(6, 3), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    const std::optional<LangTextStyle> zh = langTextStyle(u"en"_s, fonts, u"zh"_s);
    ASSERT_TRUE(zh);
    EXPECT_EQ(zh->locale.script(), QLocale::TraditionalHanScript);
}

} // namespace
} // namespace qf
