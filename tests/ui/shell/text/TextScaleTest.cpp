// The reading scale against the interface factor, the Bible font size, and the font order and
// locale for text in other languages.

#include "ui/shell/text/TextScale.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "ui/shell/text/LangFonts.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

TEST(TextScale, InterfaceGrowsByHalfTheReadingScaleWithinItsCaps)
{
    struct Case
    {
        const char* name;
        double reading;
        double system;
        double factor;
        double applied;
    };
    const Case cases[] = {
        {"0.8 keeps the interface", 0.8, 1.0, 1.0, 1.0},
        {"1.2 gives 1.1", 1.2, 1.0, 1.1, 1.1},
        {"1.5 gives 1.25", 1.5, 1.0, 1.25, 1.25},
        {"1.8 gives 1.4", 1.8, 1.0, 1.4, 1.4},
        {"1.8 with system 1.3 ends at 1.6", 1.8, 1.3, 1.4, 1.6 / 1.3},
        {"system 1.7 alone: applied 1", 1.8, 1.7, 1.4, 1.0},
        {"a system answering 0", 1.5, 0.0, 1.25, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(interfaceFactor(c.reading), c.factor);
        const AppTextScaler scaler{c.system, interfaceFactor(c.reading)};
        EXPECT_DOUBLE_EQ(scaler.applied(), c.applied);
        if (c.system > 0 && c.system <= 1.6) {
            EXPECT_LE(scaler.textScaleFactor(), 1.6 + 1e-12);
        }
    }
}

TEST(TextScale, BibleTextEndsAtTheReadingScaleUnderTheRoot)
{
    QWidget root;
    QWidget page(&root);
    // Outside any root: base × scale.
    EXPECT_DOUBLE_EQ(bibleFontSize(&page, 0.8), 18 * 0.8);
    auto* scaling = new AppTextScaling(&root);
    int changes = 0;
    QObject::connect(scaling, &AppTextScaling::changed, &root, [&changes] { ++changes; });
    scaling->set(1.5);
    EXPECT_DOUBLE_EQ(appTextFactorOf(&page), 1.25);
    // 21.6 laid out under 1.25 shows at 27 = 18 × 1.5.
    EXPECT_DOUBLE_EQ(bibleFontSize(&page, 1.5), 21.6);
    EXPECT_DOUBLE_EQ(bibleFontSize(&page, 1.5) * appTextFactorOf(&page), 27);
    scaling->set(1.5);
    EXPECT_EQ(changes, 1);
    // The root's clamp of the system scale.
    scaling->set(1.0, 2.0);
    EXPECT_DOUBLE_EQ(systemTextScaleOf(&page), 1.3);
}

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
