#pragma once
// The answer of the on-demand update check (key "update-dialog"): the message, the day this build
// was made and, when a newer build is offered, the download page's address with "Get it". Only its
// buttons and Esc close it. "Get it" opens the page in the browser; when that cannot happen (Offline,
// no link opener) the address goes to the clipboard and the dialog says so before it closes.

#include <functional>

#include <QDialog>

namespace qf {

class StateServices;

class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens an address outside the program; answers whether it was opened.
    using LinkOpen = std::function<void(const QString& url, std::function<void(bool opened)> answer)>;

    // `address` empty: no newer build is offered. `open` defaults to the host's link opener (openLink).
    UpdateDialog(const StateServices& texts, const QString& message, const QString& address, QWidget* parent,
                 LinkOpen open = {});

private:
    void getIt();

    const StateServices& m_texts;
    QString m_address;
    LinkOpen m_open;
};

} // namespace qf
