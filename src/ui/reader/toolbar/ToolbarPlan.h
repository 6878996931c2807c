#pragma once
// How the reader's toolbar fits its tools into a width, without any widget: which tools stand in
// the bar, which go to the overflow menu, and how wide the bookmark button is. Widths are logical
// pixels; the toolbar measures the place trail's numbers and book box and hands them in.

#include <QString>
#include <QStringList>

namespace qf {

struct NarrowBarPlan
{
    bool overflow = false;
    int shown = 0; // tools in the bar

    friend bool operator==(const NarrowBarPlan&, const NarrowBarPlan&) = default;
};

struct AnchorPlan
{
    double width = 32;
    double remaining = 0;

    friend bool operator==(const AnchorPlan&, const AnchorPlan&) = default;
};

struct ToolbarFit
{
    QStringList bar;  // tool ids in the bar, in the order shown
    QStringList menu; // tool ids in the overflow menu; empty: no overflow button
    double anchorWidth = 32;

    friend bool operator==(const ToolbarFit&, const ToolbarFit&) = default;
};

// What the bar measures before it fits its tools.
struct ToolbarRoom
{
    double width = 0;   // the toolbar's width
    double insets = 0;  // left plus right safe-area insets
    double numbers = 0; // the trail's two colons and two number boxes
    double bookBox = 0; // the widest book box of the trail's style
};

// Whether `tools` buttons fit beside `fixed` ones, the numbers and the book box; when they do not,
// one button's room stays for the overflow button and as many tools as fit (never all) are shown.
NarrowBarPlan planNarrowBar(int fixed, int tools, double width, double button, double numbers, double bookBox);
// The bookmark button's width in the narrow bar (32, or 28 when nothing else fits beside a long
// book name) and the width left after it.
AnchorPlan planNarrowAnchor(int tools, double width, double numbers, double bookBox);

// The narrow bar (below 600): core tools first, optional ones to the menu.
ToolbarFit fitNarrowToolbar(const QStringList& tools, const ToolbarRoom& room);
// The wide bar: the languages tool last; "help" only in an overflowing menu.
ToolbarFit fitWideToolbar(const QStringList& tools, const ToolbarRoom& room);

// The padding inside the toolbar, the narrow bar's button and the wide bar's.
constexpr double kToolbarPadding = 8;
constexpr double kNarrowToolButton = 32;
constexpr double kWideToolButton = 40; // 48 at the compact density of desktops
constexpr double kReadingToggleRoom = 36;
constexpr int kNarrowToolbar = 600;

} // namespace qf

namespace qf {

// Which of the reader's tools a build has, in tool order.
struct ToolConditions
{
    bool narrow = false;
    bool railShown = false;
    bool listenOffered = false;
    bool feedbackMode = false;
    bool helpIcons = false;
};
QStringList readerToolIds(const ToolConditions& when);

} // namespace qf
