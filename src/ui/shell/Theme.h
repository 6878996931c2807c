#pragma once
// The one place for the interface's colours, corner radii and spacings, for light and dark, and
// the step that puts the chosen theme into the palette of the window. Widgets ask for a role
// (colorsOf(this).primary) instead of writing colours of their own.

#include <QColor>
#include <QPalette>

#include "state/settings/SettingValues.h"

class QWidget;

namespace qf {

// The colour roles the screens use, one set per light or dark theme.
struct ThemeColors
{
    QColor primary;
    QColor inversePrimary; // the primary of the other theme, for actions on inverse surfaces
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor surfaceContainer;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor shadow;
    QColor scrim;         // dims what lies under a sheet or dialog
    QColor testBadge;     // the deep orange plate of test builds, the same in both themes
    QColor testBadgeText; // its white letters
    QColor tertiaryContainer;
    QColor wordsOfJesus; // red letters
    QColor readAloud;    // the background of what is being read aloud
    QColor gold;         // the star tag, favourites and their underline, the same in both themes
    QColor editionMark;  // the marks of a verse the print has otherwise, the same in both themes
};

// Corner radii, in logical pixels.
namespace radius {
inline constexpr int bar = 2;
inline constexpr int badge = 3;
inline constexpr int field = 4;
inline constexpr int box = 8;
inline constexpr int indicator = 16;
inline constexpr int sheet = 16;
} // namespace radius

// Spacings and fixed sizes, in logical pixels.
namespace spacing {
inline constexpr int tiny = 4;
inline constexpr int small = 8;
inline constexpr int medium = 12;
inline constexpr int page = 16;
inline constexpr int wide = 24;
inline constexpr int start = 32;
inline constexpr int navBarHeight = 60;
inline constexpr int railWidth = 80;
inline constexpr int wordPanelWidth = 360;
inline constexpr int sheetElevation = 8;
} // namespace spacing

// Colours the same in both themes, for helpers that have no widget to ask.
namespace fixedColor {
inline constexpr QRgb heat = 0xFFFF9800;  // the visit heat laid over picker tiles
inline constexpr QRgb star = 0xFFF9A825;  // the star tag's marks, whatever colour it stores
inline constexpr QRgb notes = 0xFF78909C; // the marks of noted verses
} // namespace fixedColor

const ThemeColors& lightColors();
const ThemeColors& darkColors();
// The set that matches the widget's palette (dark when its window colour is dark).
const ThemeColors& colorsOf(const QWidget* widget);

// The (fill, accent) of bookmark colour slot 0 to 7, and the colour drawn on any fill.
struct BookmarkSwatch
{
    QColor fill;
    QColor onFill;
    QColor accent;
};
BookmarkSwatch bookmarkSwatch(int slot, bool dark);

// The palette of a theme; System follows whether `device`, the application's palette before any
// theme was put on it, is dark (the application's palette now when not given).
QPalette paletteFor(ThemeMode theme);
QPalette paletteFor(ThemeMode theme, const QPalette& device);

// Puts the theme on the window's root and on the whole application, so that windows of their own
// (menus, sheets, dialogs) and widgets made before they are placed in the window take it too.
void applyTheme(QWidget& root, ThemeMode theme, const QPalette& device);

} // namespace qf
