// The reading scale against the interface factor and the Bible font size.

#include "ui/shell/text/TextScale.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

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

// A dialog opened from a page is a window of its own: it takes the root's enlarged font rather
// than the application's, and so do the dialogs it opens in turn; windows outside the root do not.
TEST(TextScale, DialogsOpenedUnderTheRootTakeItsFont)
{
    QWidget root;
    QWidget page(&root);
    new AppTextScaling(&root);
    QFont large = root.font();
    large.setPointSizeF(QApplication::font().pointSizeF() * 1.4);
    root.setFont(large);

    QDialog dialog(&page);
    dialog.ensurePolished();
    EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), large.pointSizeF());
    QDialog inner(&dialog);
    inner.ensurePolished();
    EXPECT_DOUBLE_EQ(inner.font().pointSizeF(), large.pointSizeF());
    QDialog outside;
    outside.ensurePolished();
    EXPECT_DOUBLE_EQ(outside.font().pointSizeF(), QApplication::font().pointSizeF());
}

} // namespace
} // namespace qf
