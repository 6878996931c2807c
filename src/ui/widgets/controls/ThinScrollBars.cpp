/*
 * Restyles scroll bars through a style sheet set on each bar itself; the area version hands its
 * two bars to the single-bar version. A null area or bar is left alone.
 */
#include "ui/widgets/controls/ThinScrollBars.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

void useThinScrollBar(QScrollBar* bar)
{
    if (!bar)
        return;
    // Palette roles, not fixed colours: the thumb follows a change of theme.
    const int thumb = kThinScrollBar - 2;
    // The first arg fills both places of %1 with 8, the second fills %2. The thumb is 8 - 2 = 6
    // across once its 1px margins are off, so its radius is held to 3 at most, half of that.
    bar->setStyleSheet(u"QScrollBar { background: transparent; border: none; margin: 0; }"
                       " QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }"
                       " QScrollBar::handle { background: palette(mid); border-radius: %2px; margin: 1px; }"
                       " QScrollBar::handle:vertical { min-height: 24px; }"
                       " QScrollBar::handle:horizontal { min-width: 24px; }"
                       " QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none;"
                       " background: none; }"
                       " QScrollBar::add-page, QScrollBar::sub-page { background: none; }"_s.arg(kThinScrollBar)
                           .arg(std::min(radius::badge, thumb / 2)));
}

void useThinScrollBars(QAbstractScrollArea* area)
{
    if (!area)
        return;
    useThinScrollBar(area->verticalScrollBar());
    useThinScrollBar(area->horizontalScrollBar());
}

} // namespace qf
