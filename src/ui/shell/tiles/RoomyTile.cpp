/*
 * Builds the whole row in its constructor: the leading element, then a column with title and
 * subtitle, then the actions. With actions, the text column and a strip of buttons go into a box
 * whose BesideOrUnder layout chooses their arrangement. Without actions, the column sits directly
 * in the row and no such layout is made.
 */
#include "ui/shell/tiles/RoomyTile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/shell/Theme.h"
#include "ui/shell/tiles/BesideOrUnder.h"

using namespace Qt::StringLiterals;

namespace qf {

RoomyTile::RoomyTile(QWidget* leading, QWidget* title, QWidget* subtitle, QList<QWidget*> actions, bool dense,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"roomy-tile"_s);
    auto* row = new QHBoxLayout(this);
    // Dense rows differ in their top and bottom margins and in the subtitle's size; the side
    // margins stay the same.
    row->setContentsMargins(spacing::page, dense ? spacing::tiny : spacing::small, spacing::page,
                            dense ? spacing::tiny : spacing::small);
    row->setSpacing(spacing::page);
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }

    auto* words = new QWidget(this);
    words->setObjectName(u"roomy-words"_s);
    auto* column = new QVBoxLayout(words);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (title)
        column->addWidget(title);
    if (subtitle) {
        QPalette p = subtitle->palette();
        // Both roles are set because labels draw with WindowText while text-entry widgets draw
        // with Text.
        p.setColor(QPalette::WindowText, colorsOf(this).onSurfaceVariant);
        p.setColor(QPalette::Text, colorsOf(this).onSurfaceVariant);
        subtitle->setPalette(p);
        if (dense) {
            QFont small = subtitle->font();
            small.setPixelSize(12);
            subtitle->setFont(small);
        }
        column->addWidget(subtitle);
    }

    if (actions.isEmpty()) {
        // Stretch 1 gives the column the width that the leading element leaves. m_arrangement
        // stays null on this path.
        row->addWidget(words, 1);
        return;
    }
    auto* box = new QWidget(this);
    box->setObjectName(u"roomy"_s);
    m_arrangement = new BesideOrUnder(box);
    // The buttons share one strip because the layout has a single slot for actions, so they move
    // under the text together.
    auto* buttons = new QWidget(box);
    buttons->setObjectName(u"roomy-actions"_s);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing::small);
    for (QWidget* action : actions)
        line->addWidget(action, 0, Qt::AlignVCenter);
    // The column was created as a child of the tile and now moves into the box, whose layout
    // places it.
    words->setParent(box);
    m_arrangement->setWords(words);
    m_arrangement->setActions(buttons);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    row->addWidget(box, 1);
}

} // namespace qf
