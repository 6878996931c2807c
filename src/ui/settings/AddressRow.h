#pragma once
// A settings row that shows an address to copy: "Label: address" as selectable text (keyed
// `textKey`) and a small copy button (keyed `copyKey`) that copies the address and says so.

#include <QWidget>

class QLabel;
class QToolButton;

namespace qf {

class StateServices;

class AddressRow : public QWidget
{
    Q_OBJECT

public:
    AddressRow(const StateServices& texts, const QString& textKey, const QString& copyKey, QWidget* parent = nullptr);

    void setAddress(const QString& label, const QString& address);
    const QString& address() const { return m_address; }

private:
    QLabel* m_text;
    QToolButton* m_copy;
    QString m_address;
};

} // namespace qf
