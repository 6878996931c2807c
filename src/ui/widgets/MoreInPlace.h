#pragma once
// A short view with a button under it that replaces it, in place, by the full view. There is no
// way back while the element lives; a new one starts short again.

#include <QString>
#include <QWidget>

class QPushButton;

namespace qf {

class MoreInPlace : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of both views; `label` is the button's text (shown as plain text).
    MoreInPlace(QWidget* shortView, QWidget* fullView, const QString& label, QWidget* parent = nullptr);

    bool expanded() const { return m_expanded; }
    QPushButton* button() const { return m_button; }
    QWidget* fullView() const { return m_full; }

    // Shows the full view in place of the short one (what the button does).
    void expand();

private:
    QWidget* m_short;
    QWidget* m_full;
    QPushButton* m_button;
    bool m_expanded = false;
};

} // namespace qf
