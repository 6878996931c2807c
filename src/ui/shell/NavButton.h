#pragma once
// One destination of the bottom bar or the side rail: an icon over a pill when chosen, with its
// label under it when labels are shown. The label is also its tooltip.

#include <QAbstractButton>
#include <QIcon>

namespace qf {

class NavButton : public QAbstractButton
{
    Q_OBJECT

public:
    NavButton(QIcon icon, QIcon selectedIcon, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setIcons(QIcon icon, QIcon selectedIcon);
    void setLabelShown(bool shown);
    bool labelShown() const { return m_labelShown; }
    // The label's font size in logical pixels; 0 keeps the widget's own font.
    void setLabelSize(double pixels);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QFont labelFont() const;

    QIcon m_icon;
    QIcon m_selectedIcon;
    bool m_labelShown = true;
    double m_labelSize = 0;
    bool m_hover = false;
    bool m_keyFocus = false; // focus reached by the keyboard shows on the pill
};

} // namespace qf
