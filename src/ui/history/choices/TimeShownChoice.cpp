#include "ui/history/choices/TimeShownChoice.h"

#include <QLabel>
#include <QVBoxLayout>

#include "data/user/SettingsTable.h"
#include "state/AppState.h"
#include "state/settings/Settings.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/fit/FitSegments.h"

using namespace Qt::StringLiterals;

namespace qf {

TimeShownChoice::TimeShownChoice(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(u"time-shown-block"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, spacing::small, 0, spacing::small);
    column->setSpacing(0);
    auto* title = new QLabel(state.t(u"app.time_shown"_s), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    followParentFont(title, 1.0);
    column->addWidget(title);
    column->addSpacing(4);
    auto* hint = new QLabel(state.t(u"app.time_shown_hint"_s), this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    followParentFont(hint, 0.9);
    QPalette quiet = hint->palette();
    quiet.setColor(QPalette::WindowText, colorsOf(this).onSurfaceVariant);
    hint->setPalette(quiet);
    column->addWidget(hint);
    column->addSpacing(6);
    m_choice = new FitSegments(
        {{false, state.t(u"app.time_phone"_s)}, {true, state.t(u"app.time_utc"_s)}}, state.timesInUtc(),
        [this](const QVariant& value) { m_state.settings().setSwitch(Setting::TimeUtc, value.toBool()); }, this);
    m_choice->setObjectName(u"time-shown"_s);
    column->addWidget(m_choice);
    connect(&state.settings(), &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TimeUtc)
            m_choice->setSelected(m_state.timesInUtc());
    });
}

} // namespace qf
