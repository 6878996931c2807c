/*
 * Holds the two colour sets and turns them into Qt palettes. applyTheme() builds a palette with
 * paletteFor() and puts it on the application and the window; widgets later find their colour set
 * through colorsOf(), which looks only at how light their palette's window colour is. No separate
 * record of the current theme is kept here, so the surface colours must stay clearly light in one
 * set and clearly dark in the other.
 */
#include "ui/shell/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace qf {

namespace {

// Both schemes grow from the seed colour 0xFF2E5E8C.
ThemeColors makeLight()
{
    ThemeColors c;
    // Several roles trade places between the sets: this primary is the dark set's inversePrimary
    // and the other way round, and the container colours of one serve as the text colours on
    // containers in the other. Change such pairs together.
    c.primary = QColor(0x2e, 0x5e, 0x8c);
    c.inversePrimary = QColor(0x9f, 0xc4, 0xf0);
    c.onPrimary = QColor(0xff, 0xff, 0xff);
    c.primaryContainer = QColor(0xd2, 0xe4, 0xff);
    c.onPrimaryContainer = QColor(0x00, 0x1c, 0x37);
    c.secondaryContainer = QColor(0xd7, 0xe3, 0xf7);
    c.onSecondaryContainer = QColor(0x10, 0x1c, 0x2b);
    // The window colour that isDark() judges. Its lightness is about 251, far above the limit of
    // 128; the dark set's surface has about 20.
    c.surface = QColor(0xf8, 0xf9, 0xff);
    c.onSurface = QColor(0x19, 0x1c, 0x20);
    c.onSurfaceVariant = QColor(0x43, 0x47, 0x4e);
    c.surfaceContainer = QColor(0xec, 0xee, 0xf4);
    c.surfaceContainerHighest = QColor(0xe0, 0xe2, 0xe8);
    c.outline = QColor(0x73, 0x77, 0x7f);
    c.outlineVariant = QColor(0xc3, 0xc6, 0xcf);
    c.error = QColor(0xba, 0x1a, 0x1a);
    // The fourth value is the opacity out of 255. The dark set uses 120 for both shadow and scrim,
    // since a weak black hardly shows on a dark surface.
    c.shadow = QColor(0, 0, 0, 60);
    c.scrim = QColor(0, 0, 0, 80);
    c.testBadge = QColor(230, 81, 0, 204);
    c.testBadgeText = QColor(0xff, 0xff, 0xff);
    c.tertiaryContainer = QColor(0xf2, 0xda, 0xff);
    c.wordsOfJesus = QColor(0xb7, 0x1c, 0x1c);
    c.readAloud = QColor(0xfd, 0xe6, 0x8a);
    // The same value as fixedColor::star, which serves code that has no widget to ask; keep the
    // two equal.
    c.gold = QColor(0xf9, 0xa8, 0x25);
    c.editionMark = QColor(0x9a, 0x5b, 0x00);
    return c;
}

ThemeColors makeDark()
{
    ThemeColors c;
    c.primary = QColor(0x9f, 0xc4, 0xf0);
    c.inversePrimary = QColor(0x2e, 0x5e, 0x8c);
    c.onPrimary = QColor(0x0a, 0x2f, 0x52);
    c.primaryContainer = QColor(0x21, 0x47, 0x6d);
    c.onPrimaryContainer = QColor(0xd2, 0xe4, 0xff);
    c.secondaryContainer = QColor(0x3b, 0x48, 0x58);
    c.onSecondaryContainer = QColor(0xd7, 0xe3, 0xf7);
    c.surface = QColor(0x11, 0x14, 0x18);
    c.onSurface = QColor(0xe1, 0xe2, 0xe8);
    c.onSurfaceVariant = QColor(0xc3, 0xc6, 0xcf);
    c.surfaceContainer = QColor(0x1d, 0x20, 0x24);
    c.surfaceContainerHighest = QColor(0x32, 0x35, 0x3a);
    c.outline = QColor(0x8d, 0x91, 0x99);
    c.outlineVariant = QColor(0x43, 0x47, 0x4e);
    c.error = QColor(0xff, 0xb4, 0xab);
    c.shadow = QColor(0, 0, 0, 120);
    c.scrim = QColor(0, 0, 0, 120);
    c.testBadge = QColor(230, 81, 0, 204);
    c.testBadgeText = QColor(0xff, 0xff, 0xff);
    c.tertiaryContainer = QColor(0x55, 0x3f, 0x5d);
    c.wordsOfJesus = QColor(0xff, 0x8a, 0x80);
    c.readAloud = QColor(0x4a, 0x3f, 0x00);
    c.gold = QColor(0xf9, 0xa8, 0x25);
    c.editionMark = QColor(0x9a, 0x5b, 0x00);
    return c;
}

QPalette schemePalette(const ThemeColors& c)
{
    QPalette palette;
    // Active and inactive windows get the same colours, so nothing changes its look when the
    // window loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, c.surface);
        palette.setColor(group, QPalette::WindowText, c.onSurface);
        palette.setColor(group, QPalette::Base, c.surface);
        palette.setColor(group, QPalette::AlternateBase, c.surfaceContainer);
        palette.setColor(group, QPalette::Text, c.onSurface);
        palette.setColor(group, QPalette::Button, c.surfaceContainer);
        palette.setColor(group, QPalette::ButtonText, c.onSurface);
        palette.setColor(group, QPalette::Highlight, c.primary);
        palette.setColor(group, QPalette::HighlightedText, c.onPrimary);
        palette.setColor(group, QPalette::PlaceholderText, c.onSurfaceVariant);
        palette.setColor(group, QPalette::ToolTipBase, c.surfaceContainerHighest);
        palette.setColor(group, QPalette::ToolTipText, c.onSurface);
        palette.setColor(group, QPalette::Link, c.primary);
        palette.setColor(group, QPalette::Mid, c.outline);
        palette.setColor(group, QPalette::Midlight, c.outlineVariant);
        palette.setColor(group, QPalette::Light, c.surfaceContainerHighest);
        palette.setColor(group, QPalette::Dark, c.outline);
        palette.setColor(group, QPalette::Shadow, c.shadow);
    }
    QColor muted = c.onSurface;
    // 97 of 255 is about 38 percent opacity, so disabled text lets the surface behind it show
    // through.
    muted.setAlpha(97);
    palette.setColor(QPalette::Disabled, QPalette::Window, c.surface);
    palette.setColor(QPalette::Disabled, QPalette::Base, c.surface);
    palette.setColor(QPalette::Disabled, QPalette::Button, c.surfaceContainer);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    palette.setColor(QPalette::Disabled, QPalette::Text, muted);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    return palette;
}

bool isDark(const QPalette& palette)
{
    // Lightness is the mean of the largest and smallest colour channel, from 0 to 255, so 128
    // splits the scale in the middle.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

// Built on first use and kept until the program ends, so the reference stays valid. It does not
// follow a theme change; code that keeps it has to ask colorsOf() again.
const ThemeColors& lightColors()
{
    static const ThemeColors colors = makeLight();
    return colors;
}

const ThemeColors& darkColors()
{
    static const ThemeColors colors = makeDark();
    return colors;
}

const ThemeColors& colorsOf(const QWidget* widget)
{
    // Without a widget the application's palette decides. A widget with a palette of its own is
    // judged by that one, even when the rest of the window differs.
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return isDark(palette) ? darkColors() : lightColors();
}

BookmarkSwatch bookmarkSwatch(int slot, bool dark)
{
    struct Row
    {
        QRgb lightFill, lightAccent, darkFill, darkAccent;
    };
    // One row per slot, with the light pair before the dark pair. The colour drawn on the fill is
    // not in the table because it depends only on the theme.
    static constexpr Row rows[8] = {
        {qRgb(255, 205, 210), qRgb(229, 57, 53), qRgb(92, 31, 31), qRgb(229, 115, 115)},
        {qRgb(187, 222, 251), qRgb(30, 136, 229), qRgb(30, 58, 95), qRgb(100, 181, 246)},
        {qRgb(200, 230, 201), qRgb(67, 160, 71), qRgb(30, 70, 32), qRgb(129, 199, 132)},
        {qRgb(225, 190, 231), qRgb(142, 36, 170), qRgb(70, 32, 79), qRgb(186, 104, 200)},
        {qRgb(255, 224, 178), qRgb(251, 140, 0), qRgb(90, 58, 18), qRgb(255, 183, 77)},
        {qRgb(178, 223, 219), qRgb(0, 137, 123), qRgb(15, 63, 58), qRgb(77, 182, 172)},
        {qRgb(215, 204, 200), qRgb(109, 76, 65), qRgb(62, 44, 38), qRgb(161, 136, 127)},
        {qRgb(197, 202, 233), qRgb(57, 73, 171), qRgb(38, 43, 90), qRgb(121, 134, 203)},
    };
    // Keeping the low three bits means that no slot can reach past the table: 8 wraps to 0 and -1
    // to 7.
    const Row& row = rows[slot & 7];
    return dark ? BookmarkSwatch{QColor(row.darkFill), QColor(236, 236, 240), QColor(row.darkAccent)}
                : BookmarkSwatch{QColor(row.lightFill), QColor(26, 28, 30), QColor(row.lightAccent)};
}

QPalette paletteFor(ThemeMode theme)
{
    // Once applyTheme() has run, the application's palette is the themed one. To follow the device
    // after that, call the other overload with the palette saved before.
    return paletteFor(theme, QApplication::palette());
}

QPalette paletteFor(ThemeMode theme, const QPalette& device)
{
    // `device` matters only for System; the two fixed themes ignore it.
    switch (theme) {
    case ThemeMode::Light:
        return schemePalette(lightColors());
    case ThemeMode::Dark:
        return schemePalette(darkColors());
    case ThemeMode::System:
        break;
    }
    // Follow the device: its light or dark, in our colours.
    return schemePalette(isDark(QApplication::style()->standardPalette()) || isDark(device) ? darkColors()
                                                                                            : lightColors());
}

void applyTheme(QWidget& root, ThemeMode theme, const QPalette& device)
{
    const QPalette palette = paletteFor(theme, device);
    // The application's palette is set before the loop below, so that style sheets read again
    // there find the new colours.
    QApplication::setPalette(palette);
    root.setPalette(palette);
    // A widget styled by a style sheet takes the application's palette, and a change of it is not
    // passed down to such widgets: they are told themselves, and a sheet of their own is read
    // again for the palette colours it names.
    QEvent changed(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->testAttribute(Qt::WA_StyleSheet))
            continue;
        QCoreApplication::sendEvent(widget, &changed);
        // The sheet is set to its own text: the words stay the same, but setting them makes Qt
        // work out the style anew.
        if (const QString sheet = widget->styleSheet(); !sheet.isEmpty())
            widget->setStyleSheet(sheet);
    }
}

} // namespace qf
