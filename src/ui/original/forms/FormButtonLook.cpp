/*
 * Builds the style sheet and the label text that the word-form buttons share, with colours from
 * the button's own theme.
 */
#include "ui/original/forms/FormButtonLook.h"

#include <QPushButton>

#include "state/StateServices.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

void applyHereStyle(QPushButton* button, bool here, int side)
{
    const ThemeColors& colors = colorsOf(button);
    const QString border =
        here ? u"1.5px solid %1"_s.arg(colors.primary.name()) : u"1px solid %1"_s.arg(colors.outline.name());
    const QString fill = here ? colors.secondaryContainer.name() : u"transparent"_s;
    const QString ink = here ? colors.onSecondaryContainer.name() : colors.onSurface.name();
    // The order of the arguments matters: the first call fills %1 to %3 together, and each later
    // one fills the lowest number left. With side 8 and here true, %4 gives "3px 8px", %5 gives
    // 700 and %6 the hover colour.
    button->setStyleSheet(u"QPushButton { border: %1; border-radius: 14px; background: %2; color: %3;"
                          " padding: 3px %4px; font-weight: %5; }"
                          " QPushButton:hover { background: %6; }"_s.arg(border, fill, ink)
                              .arg(side)
                              .arg(here ? 700 : 400)
                              .arg(colors.surfaceContainerHighest.name()));
    button->setCursor(Qt::PointingHandCursor);
}

QString hereLabel(const StateServices& state, const QString& printed)
{
    // The isolate keeps the Hebrew from reordering the dot and the mark that follow it.
    return u"\u2067"_s + printed + u"\u2069  ·  "_s + state.t(u"app.ws_this_verse_mark"_s);
}

} // namespace qf
