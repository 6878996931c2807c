#pragma once
// The strip under the reader's chapter list while its chapter is heard, paused or has a message:
// the message, the place being heard, and Pause or Listen, Stop, Follow and the credits.

#include <QFrame>

class QLabel;
class QToolButton;

namespace qf {

class ReaderListen;

class ListenBar : public QFrame
{
    Q_OBJECT

public:
    explicit ListenBar(ReaderListen& listen, QWidget* parent = nullptr);

    // Shows what the listener says now; hidden when it shows no bar.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    ReaderListen& m_listen;
    bool m_painting = false; // setting its own palette
    QLabel* m_message;
    QLabel* m_icon;
    QLabel* m_where;
    QToolButton* m_pause;
    QToolButton* m_play;
    QToolButton* m_stop;
    QToolButton* m_follow;
    QToolButton* m_info;
};

} // namespace qf
