/*
 * Offers two segments for the zone of shown times and writes the pick to Settings as a switch. The
 * display runs the other way: when Settings reports a change of that switch, the segment is set
 * from the mirrored field, so a change made elsewhere shows here as well.
 */
#include "ui/history/choices/TimeShownChoice.h"

#include <QLabel>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/fit/FitSegments.h"

using namespace Qt::StringLiterals;

namespace qf {

TimeShownChoice::TimeShownChoice(Settings& settings, const StateServices& texts, const MirrorFields& fields,
                                 QWidget* parent)
    : QWidget(parent), m_settings(settings), m_fields(fields)
{
    setObjectName(u"time-shown-block"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, spacing::small, 0, spacing::small);
    column->setSpacing(0);
    auto* title = new QLabel(texts.t(u"app.time_shown"_s), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    followParentFont(title, 1.0);
    column->addWidget(title);
    column->addSpacing(4);
    auto* hint = new QLabel(texts.t(u"app.time_shown_hint"_s), this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    followParentFont(hint, 0.9);
    QPalette quiet = hint->palette();
    quiet.setColor(QPalette::WindowText, colorsOf(this).onSurfaceVariant);
    hint->setPalette(quiet);
    column->addWidget(hint);
    column->addSpacing(6);
    // Each segment's value is the switch value itself, false for the device's zone and true for
    // UTC, so the callback stores it without translation.
    m_choice = new FitSegments(
        {{false, texts.t(u"app.time_phone"_s)}, {true, texts.t(u"app.time_utc"_s)}}, fields.timesInUtc,
        [this](const QVariant& value) { m_settings.setSwitch(Setting::TimeUtc, value.toBool()); }, this);
    m_choice->setObjectName(u"time-shown"_s);
    column->addWidget(m_choice);
    // The signal carries only the key. The value is read through the kept reference, so the field
    // must already hold the new state when the signal arrives.
    connect(&settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TimeUtc)
            m_choice->setSelected(m_fields.timesInUtc);
    });
}

} // namespace qf
