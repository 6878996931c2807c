#include "ui/verse/VerseChips.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The application's palette is the test's to change: it is put back afterwards.
class ChipLookTest : public ::testing::Test
{
protected:
    void TearDown() override { QApplication::setPalette(m_device); }

    const QPalette m_device = QApplication::palette();
};

QImage drawn(QWidget* widget)
{
    return widget->grab().toImage();
}

// A row styled once for its chips must draw each as a chip styled alone, plain and switched on,
// and follow a switch of theme as that one does.
TEST_F(ChipLookTest, AChipInAStyledRowLooksAsAChipStyledAloneInEitherTheme)
{
    QWidget root;
    applyTheme(root, ThemeMode::Light, m_device);
    auto* row = new QWidget(&root);
    setChipsLook(row);
    struct Pair
    {
        QPushButton* alone;
        QPushButton* inRow;
    };
    QList<Pair> pairs;
    for (const bool on : {false, true}) {
        Pair pair{new QPushButton(u"LOVE  57"_s, &root), new QPushButton(u"LOVE  57"_s, row)};
        for (QPushButton* chip : {pair.alone, pair.inRow}) {
            chip->setCheckable(on);
            chip->setChecked(on);
        }
        setChipLook(pair.alone);
        pairs.append(pair);
    }
    auto* plain = new QPushButton(u"LOVE  57"_s, &root);
    root.show();

    QList<QImage> light;
    for (const Pair& pair : pairs) {
        EXPECT_EQ(pair.inRow->sizeHint(), pair.alone->sizeHint());
        EXPECT_LT(pair.inRow->sizeHint().width(), plain->sizeHint().width()) << "as wide as its text";
        pair.inRow->resize(pair.alone->sizeHint());
        pair.alone->resize(pair.alone->sizeHint());
        light.append(drawn(pair.inRow));
        EXPECT_EQ(light.last(), drawn(pair.alone));
    }
    EXPECT_NE(light[0], light[1]) << "switched on, a chip is filled";

    applyTheme(root, ThemeMode::Dark, m_device);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QImage dark = drawn(pairs[i].inRow);
        EXPECT_NE(dark, light[i]) << "the row's chips follow the theme";
        EXPECT_EQ(dark, drawn(pairs[i].alone));
    }
}

} // namespace
} // namespace qf
