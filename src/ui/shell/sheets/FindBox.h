#pragma once
// The filter and search field of the history, topics and settings screens: a hint, an icon in
// front, and a clear button (tooltip "app.clear") while there is text. Return gives up the cursor.

#include <functional>

#include <QIcon>
#include <QLineEdit>

class QToolButton;

namespace qf {

class FindBox : public QLineEdit
{
    Q_OBJECT

public:
    // `clearKey` names the clear button; `changed` hears every change of the text, also the
    // emptying by the clear button.
    FindBox(const QString& hint, const QIcon& icon, const QString& clearKey, const QString& clearTip,
            std::function<void(const QString&)> changed, QWidget* parent = nullptr);

    QToolButton* clearButton() const { return m_clear; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeClear();

    QToolButton* m_clear;
};

} // namespace qf
