#pragma once
// A line of the recordings' notes that may end with the publisher's contact address: the address
// is shown as a link that opens a new mail to it. All of it is plain, selectable text.

#include <QString>
#include <QWidget>

namespace qf {

class AudioAskLine : public QWidget
{
    Q_OBJECT

public:
    // Without `address` in `text` (or an empty address) the text shows alone.
    AudioAskLine(const QString& text, const QString& address, const QFont& font, QWidget* parent = nullptr);

    // Opens a new mail to the address through the host's link opener, as a click on it does; the
    // outcome is ignored. Nothing without an address.
    void openMail();

private:
    QString m_address;
};

} // namespace qf
