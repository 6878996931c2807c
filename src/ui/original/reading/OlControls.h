#pragma once
// The listening panel under the original-language chapter: the stretch hint, the player's message
// for this chapter, and Listen or Pause, Stop, the recording's notes, the loop switch, Clear and
// Follow, each shown only while it applies. Made once; refresh() shows what the controller says.

#include <functional>

#include <QWidget>

class QLabel;
class QToolButton;

namespace qf {

class StateServices;
class OlListenController;

class OlControls : public QWidget
{
    Q_OBJECT

public:
    OlControls(const StateServices& texts, OlListenController& listen, QWidget* parent = nullptr);

    void refresh();
    // The notes button's action (the screen shows the sheet).
    std::function<void()> onInfo;

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* button(const QString& key, const QString& text, const QIcon& icon);

    const StateServices& m_texts;
    OlListenController& m_listen;
    QLabel* m_hint;
    QLabel* m_message;
    QToolButton* m_listenButton;
    QToolButton* m_pause;
    QToolButton* m_stop;
    QToolButton* m_info;
    QToolButton* m_loop;
    QToolButton* m_clear;
    QToolButton* m_follow;
};

} // namespace qf
