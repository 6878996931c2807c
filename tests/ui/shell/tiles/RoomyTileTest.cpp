// A tile without actions, and one whose actions move under its words in a narrow row.

#include "ui/shell/tiles/RoomyTile.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "ui/shell/tiles/BesideOrUnder.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// A block of a fixed preferred size.
class Block : public QWidget
{
public:
    explicit Block(QSize hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

TEST(RoomyTile, AnEmptyActionListLeavesAPlainTextColumn)
{
    RoomyTile plain(nullptr, new QLabel(u"English"_s), new QLabel(u"4 MB"_s), {});
    EXPECT_EQ(plain.arrangement(), nullptr);
    EXPECT_EQ(plain.findChild<QWidget*>(u"roomy"_s), nullptr);
    EXPECT_NE(plain.findChild<QWidget*>(u"roomy-words"_s), nullptr);

    RoomyTile tile(nullptr, new QLabel(u"English"_s), new QLabel(u"4 MB"_s), {new Block({120, 30})}, true);
    ASSERT_NE(tile.arrangement(), nullptr);
    EXPECT_NE(tile.findChild<QWidget*>(u"roomy-actions"_s), nullptr);
    tile.resize(600, tile.heightForWidth(600) > 0 ? tile.heightForWidth(600) : 60);
    tile.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tile.arrangement()->under());
    tile.resize(260, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tile.arrangement()->under());
}

} // namespace
} // namespace qf
