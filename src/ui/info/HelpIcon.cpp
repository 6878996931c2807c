#include "ui/info/HelpIcon.h"

#include <QToolButton>

#include "data/user/SettingsTable.h"
#include "state/AppState.h"
#include "state/settings/Settings.h"
#include "ui/info/HelpScreen.h"
#include "ui/info/InfoIcons.h"
#include "ui/info/InfoPage.h"
#include "ui/search/SearchHelpScreen.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

QToolButton* helpIcon(QWidget* parent, const AppState& state, const QString& topic)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(u"help-"_s + topic);
    button->setAutoRaise(true);
    button->setIcon(infoIcon(InfoIcon::Help, colorsOf(parent).onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(state.t(u"app.help"_s));
    button->setCursor(Qt::PointingHandCursor);
    button->setVisible(state.helpIcons());
    QObject::connect(&state.settings(), &Settings::settingChanged, button, [button, &state](Setting key) {
        if (key == Setting::HelpIcons)
            button->setVisible(state.helpIcons());
    });
    QObject::connect(button, &QToolButton::clicked, button,
                     [button, &state, topic] { openHelp(button, state, topic); });
    return button;
}

void openHelp(QWidget* context, const AppState& state, const QString& topic)
{
    if (topic == u"search"_s) {
        openSearchHelp(state, context);
        return;
    }
    pushInfoPage(context, new HelpScreen(state, topic, [&state](QWidget* page) { openSearchHelp(state, page); }));
}

} // namespace qf
