#pragma once
// One language of the first page (key "first-run-lang-" + code): a radio mark and the language's
// own name in large type, on the secondary container colour while it is the chosen one. A tap
// chooses it. For screen readers one checkable button, checked while chosen. Only the chosen row
// takes the keyboard focus, as in a group of radio buttons, and it is ringed while it has it.

#include <QAbstractButton>

namespace qf {

class FirstRunChooseRow : public QAbstractButton
{
    Q_OBJECT

public:
    FirstRunChooseRow(const QString& code, const QString& name, QWidget* parent = nullptr);

    const QString& code() const { return m_code; }
    void setChosen(bool chosen);
    bool chosen() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
};

} // namespace qf
