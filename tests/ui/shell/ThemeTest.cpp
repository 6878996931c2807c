#include "ui/shell/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace qf {
namespace {

// The application's palette is the test's to change: it is put back afterwards.
class ThemeTest : public ::testing::Test
{
protected:
    void TearDown() override { QApplication::setPalette(m_device); }

    const QPalette m_device = QApplication::palette();
};

TEST_F(ThemeTest, TheThemeReachesWidgetsOutsideTheWindowAndTheDeviceThemeComesBack)
{
    const QPalette light = paletteFor(ThemeMode::Light);
    QApplication::setPalette(light);
    const QPalette device = QApplication::palette();
    QWidget root;

    applyTheme(root, ThemeMode::Dark, device);
    // A sheet in a window of its own, or a page's body made before it is placed in the window.
    QWidget apart;
    EXPECT_EQ(&colorsOf(&root), &darkColors());
    EXPECT_EQ(&colorsOf(&apart), &darkColors());
    EXPECT_EQ(apart.palette().color(QPalette::Window), darkColors().surface);

    // Following the device again gives its light scheme back, not the dark one put on the application.
    applyTheme(root, ThemeMode::System, device);
    QCoreApplication::processEvents(); // the application tells its widgets through the event loop
    EXPECT_EQ(&colorsOf(&root), &lightColors());
    EXPECT_EQ(&colorsOf(&apart), &lightColors());
}

// A widget styled by a style sheet takes the application's palette and is not told of a new one
// by its parent; a switch of theme while the window shows must still reach it and what it holds.
TEST_F(ThemeTest, ASwitchWhileShownReachesWidgetsUnderAStyleSheet)
{
    const QPalette device = QApplication::palette();
    QWidget root;
    auto* styled = new QWidget(&root);
    styled->setStyleSheet(QStringLiteral("QLabel { padding: 2px; }"));
    auto* inside = new QLabel(QStringLiteral("text"), styled);
    root.show();

    applyTheme(root, ThemeMode::Dark, device);
    EXPECT_EQ(&colorsOf(inside), &darkColors());
    applyTheme(root, ThemeMode::Light, device);
    EXPECT_EQ(&colorsOf(styled), &lightColors());
    EXPECT_EQ(&colorsOf(inside), &lightColors());
}

} // namespace
} // namespace qf
