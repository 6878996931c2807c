/*
 * Renders single style primitives into a small image and measures button sizes, comparing AppStyle
 * over Fusion with plain Fusion. The parameterised frame cases look for the theme's outline colour
 * in the pixels, in the dark and the light palette. The sizing cases cover flat and raised buttons
 * and what happens when the base style is swapped. The fixture makes fresh styles for each case,
 * so a swapped base cannot leak into another.
 */
#include "ui/shell/AppStyle.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "ui/shell/Theme.h"

namespace qf {
namespace {

// The primitive drawn at 20×20 on the palette's window colour.
QImage drawn(const QStyle& style, QStyle::PrimitiveElement element, const QPalette& palette)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill a stray value could pass for the
    // outline colour.
    image.fill(palette.color(QPalette::Window));
    QStyleOptionButton option;
    // The two-pixel inset keeps a frame on the rectangle's edge, and its antialiasing, inside the
    // image.
    option.rect = QRect(2, 2, 16, 16);
    option.palette = palette;
    option.state = QStyle::State_Enabled | QStyle::State_Off;
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter);
    return image;
}

// How far the colour is from the nearest pixel of the image, summed over the channels.
int nearestDistance(const QImage& image, const QColor& colour)
{
    // 765 is the largest possible sum for three channels. One close pixel is enough to bring it
    // down: (100, 100, 100) against (110, 95, 100) gives 10 + 5 + 0 = 15, which the limit of 16
    // below still accepts.
    int best = 3 * 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            best = std::min(best, std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                                      std::abs(pixel.blue() - colour.blue()));
        }
    return best;
}

class AppStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fusion.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        ASSERT_NE(m_fusion, nullptr);
        m_themed = new AppStyle;
        m_themed->setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        m_owner.reset(m_themed);
    }

    std::unique_ptr<QStyle> m_fusion;
    // A plain pointer to the object m_owner deletes, kept because setBaseStyle is not part of
    // QStyle.
    AppStyle* m_themed = nullptr;
    std::unique_ptr<QStyle> m_owner;
};

class AppStyleFrames : public AppStyleTest, public ::testing::WithParamInterface<QStyle::PrimitiveElement>
{
};

TEST_P(AppStyleFrames, FramesTakeTheOutlineColourInBothThemes)
{
    // Tick boxes draw their outline a tenth lighter.
    const auto outlineOf = [](const ThemeColors& colors) {
        return GetParam() == QStyle::PE_IndicatorCheckBox ? colors.outline.lighter(110) : colors.outline;
    };
    const QPalette dark = paletteFor(ThemeMode::Dark);
    EXPECT_GT(nearestDistance(drawn(*m_fusion, GetParam(), dark), outlineOf(darkColors())), 60)
        << "the plain style's dark outline is near black";
    EXPECT_LT(nearestDistance(drawn(*m_themed, GetParam(), dark), outlineOf(darkColors())), 16);

    const QPalette light = paletteFor(ThemeMode::Light);
    EXPECT_GT(nearestDistance(drawn(*m_fusion, GetParam(), light), outlineOf(lightColors())), 60)
        << "the plain style's light outline is a faint grey";
    EXPECT_LT(nearestDistance(drawn(*m_themed, GetParam(), light), outlineOf(lightColors())), 16);
}

TEST_F(AppStyleTest, AFlatTextButtonIsAsWideAsItsTextAndOthersKeepTheirLeastWidth)
{
    QPushButton flat(QStringLiteral("Rename"));
    flat.setFlat(true);
    // A widget does not take ownership of its style, so both buttons can share the fixture's,
    // which outlives them.
    flat.setStyle(m_themed);
    QPushButton raised(QStringLiteral("Rename"));
    raised.setStyle(m_themed);
    const int text = flat.fontMetrics().horizontalAdvance(flat.text());
    EXPECT_LT(flat.sizeHint().width(), 80);
    EXPECT_GT(flat.sizeHint().width(), text);
    EXPECT_GE(raised.sizeHint().width(), 80);
    EXPECT_EQ(flat.sizeHint().height(), raised.sizeHint().height());
}

TEST_F(AppStyleTest, ANewBaseStyleIsAskedItsNameAgain)
{
    QStyleOptionButton flat;
    flat.features = QStyleOptionButton::Flat;
    flat.text = QStringLiteral("Rename");
    const QSize text(40, 20);
    auto width = [&](const QStyle& style) {
        return style.sizeFromContents(QStyle::CT_PushButton, &flat, text).width();
    };
    EXPECT_LT(width(*m_themed), 80) << "over Fusion a flat button is as wide as its text";

    // The same proxy object gets another base here, so an answer remembered from Fusion would show
    // up as a wrong width.
    m_themed->setBaseStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(width(*m_themed), width(*windows)) << "over another style nothing is mended";

    // Going back shows that the switch works in both directions.
    m_themed->setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_LT(width(*m_themed), 80);
}

INSTANTIATE_TEST_SUITE_P(Frames, AppStyleFrames,
                         ::testing::Values(QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorRadioButton,
                                           QStyle::PE_FrameLineEdit));

} // namespace
} // namespace qf
