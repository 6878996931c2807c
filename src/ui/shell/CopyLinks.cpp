/*
 * Copies a text or link and reports the result in the messenger nearest to the given widget.
 * copyLocation and the link button both go through copyLink, which builds the message and leaves
 * the copying and the choice between success and failure to copyAndSay.
 */
#include "ui/shell/CopyLinks.h"

#include <QPointer>
#include <QToolButton>

#include "platform/host/Clipboard.h"
#include "state/StateServices.h"
#include "state/reading/Reading.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

void copyAndSay(QWidget* context, const StateServices& texts, const QString& text, const QString& message,
                const Copier& copier)
{
    // The context may be deleted while the copier runs; the guarded pointer is then null and the
    // message is dropped.
    QPointer<QWidget> alive(context);
    const bool copied = copier ? copier(text) : copyPlain(text);
    if (!alive)
        return;
    if (Messenger* messenger = Messenger::of(alive))
        messenger->say(copied ? message : texts.t(u"app.copy_failed"_s));
}

void copyLink(QWidget* context, const StateServices& texts, const QString& link, const Copier& copier)
{
    copyAndSay(context, texts, link, texts.t(u"app.location_copied"_s, QMap<QString, QString>{{u"code"_s, link}}),
               copier);
}

void copyLocation(QWidget* context, const Reading& reading, const StateServices& texts)
{
    copyLink(context, texts, reading.locationLink());
}

QToolButton* linkIcon(QWidget* parent, const StateServices& texts, std::function<QString()> makeLink)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(shellIcon(ShellIcon::Link, colorsOf(parent).onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(texts.t(u"app.copy_location"_s));
    button->setCursor(Qt::PointingHandCursor);
    // The button keeps the address of `texts`, which must therefore outlive it. The link is made
    // at each click, so it fits the state of that moment.
    const StateServices* source = &texts;
    QObject::connect(button, &QToolButton::clicked, button,
                     [button, source, makeLink = std::move(makeLink)] { copyLink(button, *source, makeLink()); });
    return button;
}

} // namespace qf
