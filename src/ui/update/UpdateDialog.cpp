/*
 * Builds the answer dialog and carries out its "Get it" button. The constructor lays out the texts
 * and adds the address and the button only for a non-empty address. getIt then tries the link
 * opener, and falls back to the clipboard when the network gate, the address or the opener stands
 * in the way. The opener may answer after the dialog is gone, so that path works on copies and a
 * guarded pointer.
 */
#include "ui/update/UpdateDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/host/Clipboard.h"
#include "platform/host/LinkOpener.h"
#include "platform/net/NetGate.h"
#include "state/StateServices.h"
#include "ui/shell/Messenger.h"
#include "ui/update/UpdateCheck.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/controls/PlainLabel.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Gives openLink the exact shape of LinkOpen, so that it can stand in when the caller passes no
// opener.
void openThroughHost(const QString& url, std::function<void(bool opened)> answer)
{
    openLink(url, std::move(answer));
}

} // namespace

UpdateDialog::UpdateDialog(const StateServices& texts, const QString& message, const QString& address, QWidget* parent,
                           LinkOpen open)
    : QDialog(parent), m_texts(texts), m_address(address), m_open(open ? std::move(open) : LinkOpen(openThroughHost))
{
    setObjectName(u"update-dialog"_s);
    // The dialog deletes itself on closing, so it has to be created with new, and no one may keep
    // a bare pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(texts.t(u"app.check_update"_s));
    auto* layout = new QVBoxLayout(this);
    QLabel* title = wrappedPlainLabel(texts.t(u"app.check_update"_s), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    followParentFont(title, 1.2);
    layout->addWidget(title);
    QLabel* text = wrappedPlainLabel(message, this);
    text->setObjectName(u"update-message"_s);
    layout->addWidget(text);
    QLabel* built =
        wrappedPlainLabel(texts.t(u"app.update_this"_s, TextParams{{u"date"_s, stampDay(versionLine())}}), this, 0.9);
    built->setObjectName(u"update-this"_s);
    layout->addWidget(built);
    if (!address.isEmpty()) {
        QLabel* where = wrappedPlainLabel(address, this, 0.9);
        where->setObjectName(u"update-address"_s);
        where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(where);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* gotIt = buttons->addButton(texts.t(u"app.got_it"_s), QDialogButtonBox::RejectRole);
    gotIt->setObjectName(u"update-got-it"_s);
    connect(gotIt, &QPushButton::clicked, this, &QDialog::reject);
    if (!address.isEmpty()) {
        QPushButton* get = buttons->addButton(texts.t(u"app.update_get"_s), QDialogButtonBox::ActionRole);
        get->setObjectName(u"update-get"_s);
        // Enter takes the download when one is offered; otherwise it presses the closing button.
        get->setDefault(true);
        connect(get, &QPushButton::clicked, this, [this] { getIt(); });
    } else {
        gotIt->setDefault(true);
    }
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void UpdateDialog::getIt()
{
    QPointer<UpdateDialog> self(this);
    // Copied out of the members, since the callbacks below may run when the dialog no longer
    // exists.
    const QString address = m_address;
    const StateServices& texts = m_texts;
    // When the page cannot be opened the address is copied, and the reader is told so.
    const auto fallBack = [self, address, &texts] {
        const bool copied = copyPlain(address);
        // The parent is looked up before accept() closes the dialog, because the message is spoken
        // through the parent's Messenger. If the dialog is already gone, the address is still
        // copied but nothing is said.
        QWidget* parent = self ? self->parentWidget() : nullptr;
        if (self)
            self->accept();
        if (parent)
            if (Messenger* messenger = Messenger::of(parent))
                messenger->say(texts.t(copied ? u"app.update_address_copied"_s : u"app.copy_failed"_s));
    };
    const QUrl url(address, QUrl::StrictMode);
    // Every reason not to open is checked before the call: the network gate, an address that
    // strict parsing refuses, and an empty opener, which would throw when called.
    if (!netAllowed(address, u"download page"_s) || !url.isValid() || !m_open) {
        fallBack();
        return;
    }
    m_open(address, [self, fallBack](bool opened) {
        if (!opened) {
            fallBack();
            return;
        }
        if (self)
            self->accept();
    });
}

} // namespace qf
