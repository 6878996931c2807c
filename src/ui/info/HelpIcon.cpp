#include "ui/info/HelpIcon.h"

#include <functional>

#include <QToolButton>

#include "data/user/SettingsTable.h"
#include "state/AppState.h"
#include "state/settings/Settings.h"
#include "ui/info/HelpScreen.h"
#include "ui/info/InfoIcons.h"
#include "ui/info/InfoPage.h"
#include "ui/search/SearchHelpScreen.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QToolButton* makeHelpIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields,
                          const Settings& settings, const QString& topic, std::function<void(QWidget*)> open)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(u"help-"_s + topic);
    button->setAutoRaise(true);
    button->setIcon(infoIcon(InfoIcon::Help, colorsOf(parent).onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(texts.t(u"app.help"_s));
    button->setCursor(Qt::PointingHandCursor);
    button->setVisible(fields.helpIcons);
    QObject::connect(&settings, &Settings::settingChanged, button, [button, &fields](Setting key) {
        if (key == Setting::HelpIcons)
            button->setVisible(fields.helpIcons);
    });
    QObject::connect(button, &QToolButton::clicked, button, [button, open = std::move(open)] { open(button); });
    return button;
}

} // namespace

QToolButton* helpIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields, const Settings& settings,
                      Openers& openers, const QString& topic)
{
    return makeHelpIcon(parent, texts, fields, settings, topic,
                        [&openers, topic](QWidget* context) { openers.openHelp(context, topic); });
}

QToolButton* helpIcon(QWidget* parent, const AppState& state, const QString& topic)
{
    return makeHelpIcon(parent, state, state.fields(), state.settings(), topic,
                        [&state, topic](QWidget* context) { openHelp(context, state, topic); });
}

void openHelp(QWidget* context, const AppState& state, const QString& topic)
{
    if (topic == u"search"_s) {
        openSearchHelp(state.reading(), state, context);
        return;
    }
    pushInfoPage(context, new HelpScreen(state, topic,
                                         [&state](QWidget* page) { openSearchHelp(state.reading(), state, page); }));
}

} // namespace qf
