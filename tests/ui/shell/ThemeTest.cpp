#include "ui/shell/Theme.h"

#include <QApplication>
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

} // namespace
} // namespace qf
