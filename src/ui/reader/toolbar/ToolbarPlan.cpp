/*
 * Decides which tool ids stand in the reader's bar and which go to its overflow menu, by
 * arithmetic on widths alone. readerToolIds lists the ids in priority order, and fitNarrowToolbar
 * or fitWideToolbar splits that list. Both leave the count to planNarrowBar, which shows a prefix
 * of its tools, so an id nearer the front keeps its place longer as the bar shrinks. No state is
 * kept between calls.
 */
#include "ui/reader/toolbar/ToolbarPlan.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

bool isOptional(const QString& id, bool withReading)
{
    return id == u"note"_s || id == u"help"_s || id == u"history"_s || (withReading && id == u"reading"_s);
}

} // namespace

// With 3 fixed buttons, 5 tools, width 360, button 32, numbers 60 and book box 80, room is 204.
// Five tools would leave 44, less than 80, so the bar overflows; rest is 92 and two tools show.
NarrowBarPlan planNarrowBar(int fixed, int tools, double width, double button, double numbers, double bookBox)
{
    const double room = width - fixed * button - numbers;
    if (room - tools * button >= bookBox)
        return {false, tools};
    const double rest = room - button - bookBox;
    // Never below none, even with no tools at all.
    const int shown = rest <= 0 ? 0 : std::max(0, std::min(tools - 1, int(std::floor(rest / button))));
    return {true, shown};
}

AnchorPlan planNarrowAnchor(int tools, double width, double numbers, double bookBox)
{
    const NarrowBarPlan plan = planNarrowBar(3, tools, width, kNarrowToolButton, numbers, bookBox);
    // The 64 is the other two of the three fixed buttons planned for above; the third is the
    // anchor itself.
    const double r = width - 64 - numbers - plan.shown * 32 - (plan.overflow ? 32 : 0);
    // At width 240 with five tools, numbers 60 and book box 90, no tool shows and r is 84. As 52
    // is less than 90, the anchor shrinks to 28 and 56 remains.
    const double anchor = plan.shown == 0 && r - 32 < bookBox ? 28 : 32;
    return {anchor, r - anchor};
}

ToolbarFit fitNarrowToolbar(const QStringList& tools, const ToolbarRoom& room)
{
    const double inner = room.width - kToolbarPadding - room.insets;
    int core = 0;
    bool anyOptional = false;
    for (const QString& id : tools) {
        if (!isOptional(id, true))
            ++core;
        anyOptional = anyOptional || isOptional(id, false);
    }
    // Roomy means the core tools, "reading" and, if a note, help or history tool exists, the
    // overflow button all fit. Only then does "reading" count as a bar tool below.
    const bool roomy =
        inner - 96 - room.numbers - room.bookBox >= (core + (anyOptional ? 1 : 0) + 1) * kNarrowToolButton;
    QStringList optional;
    QStringList others;
    for (const QString& id : tools)
        (isOptional(id, !roomy) ? optional : others).append(id);

    const NarrowBarPlan plan =
        planNarrowBar(3, int(others.size()), inner, kNarrowToolButton, room.numbers, room.bookBox);
    // Everything fits but an optional tool needs the overflow button's place.
    const int count = !plan.overflow && !optional.isEmpty() && !roomy ? int(others.size()) - 1 : plan.shown;
    ToolbarFit fit;
    // The count is -1 when there are no core tools but an optional one, hence the clamps.
    fit.bar = others.mid(0, std::max(0, count));
    fit.menu = others.mid(std::max(0, count)) + optional;
    fit.anchorWidth = planNarrowAnchor(int(others.size()), inner, room.numbers, room.bookBox).width;
    return fit;
}

ToolbarFit fitWideToolbar(const QStringList& tools, const ToolbarRoom& room)
{
    QStringList fitting = tools;
    fitting.removeAll(u"help"_s);
    const double inner = room.width - kToolbarPadding - room.insets - kReadingToggleRoom;
    const NarrowBarPlan plan =
        planNarrowBar(5, int(fitting.size()), inner, kWideToolButton, room.numbers, room.bookBox);
    ToolbarFit fit;
    fit.bar = fitting.mid(0, plan.shown);
    // The first tool is chosen for the bar first yet drawn last: langs, original, spot becomes
    // original, spot, langs.
    if (!fit.bar.isEmpty())
        fit.bar.move(0, fit.bar.size() - 1);
    for (const QString& id : fitting)
        if (!fit.bar.contains(id))
            fit.menu.append(id);
    if (plan.overflow && tools.contains(u"help"_s))
        fit.menu.append(u"help"_s);
    return fit;
}

} // namespace qf

namespace qf {

QStringList readerToolIds(const ToolConditions& when)
{
    const bool railTools = when.narrow && when.railShown;
    QStringList ids;
    if (railTools)
        ids.append(u"search"_s);
    ids += {u"langs"_s, u"original"_s};
    if (when.listenOffered)
        ids.append(u"kjv-listen"_s);
    ids += {u"spot"_s, u"link"_s, u"notes"_s};
    if (when.feedbackMode)
        ids.append(u"note"_s);
    if (when.helpIcons)
        ids.append(u"help"_s);
    ids.append(u"reading"_s);
    if (railTools)
        ids.append(u"history"_s);
    return ids;
}

} // namespace qf
