#pragma once
// An icon button that also answers a long press: held for half a second, a right click or the
// context-menu key. A press that became a hold gives no click.

#include <QToolButton>

class QTimer;

namespace qf {

class HoldButton : public QToolButton
{
    Q_OBJECT

public:
    explicit HoldButton(QWidget* parent = nullptr);

Q_SIGNALS:
    void held();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* m_timer;
    bool m_heldNow = false;
};

} // namespace qf
