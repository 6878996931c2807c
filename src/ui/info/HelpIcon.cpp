/*
 * Builds the help button for one topic and wires it up: a click goes to the openers, and a change
 * of the help icon setting shows or hides it.
 */
#include "ui/info/HelpIcon.h"

#include <QToolButton>

#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "ui/info/InfoIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

QToolButton* helpIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields, const Settings& settings,
                      Openers& openers, const QString& topic)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(u"help-"_s + topic);
    button->setAutoRaise(true);
    // The colour is taken from the parent's theme once, as the button is made.
    button->setIcon(infoIcon(InfoIcon::Help, colorsOf(parent).onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(texts.t(u"app.help"_s));
    button->setCursor(Qt::PointingHandCursor);
    button->setVisible(fields.helpIcons);
    // The button is the context of both connections, so they end with it. The fields are captured
    // by reference and read anew at each change, while the topic below is copied into its handler.
    QObject::connect(&settings, &Settings::settingChanged, button, [button, &fields](Setting key) {
        if (key == Setting::HelpIcons)
            button->setVisible(fields.helpIcons);
    });
    QObject::connect(button, &QToolButton::clicked, button,
                     [button, &openers, topic] { openers.openHelp(button, topic); });
    return button;
}

} // namespace qf
