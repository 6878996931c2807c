#pragma once
// The last slot of the search action row: on a narrow window the hide-keyboard button while one of
// the watched boxes has the focus, then for half a second after the focus went a slot that ignores
// taps, then the help button; on a wide window always the help button.

#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;
class QToolButton;

namespace qf {

class SearchRowEnd : public QWidget
{
    Q_OBJECT

public:
    // Watches the focus of `boxes` for its whole life. Takes ownership of both buttons.
    SearchRowEnd(const QList<QWidget*>& boxes, QToolButton* hide, QToolButton* help, QWidget* parent = nullptr);

    // Swapping is on while the window shows no side rail.
    void setSwap(bool swap);
    bool typing() const { return m_typing; }
    // The help button is held invisible after the focus went.
    bool holding() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool anyFocused() const;
    void focusChanged();
    void show();

    QList<QPointer<QWidget>> m_boxes;
    QToolButton* m_hide;
    QToolButton* m_help;
    QTimer* m_held;
    bool m_swap = false;
    bool m_typing = false;
};

} // namespace qf
