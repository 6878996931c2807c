#pragma once
// The button that plays the publisher's spoken message about a recording (only the King James one
// has a message), with the player's message about it underneath.

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace qf {

class AppState;
class VerseAudio;

class PublisherMessageButton : public QWidget
{
    Q_OBJECT

public:
    PublisherMessageButton(AppState& state, VerseAudio& audio, const QString& set, QWidget* parent = nullptr);

private:
    void follow();
    void press();

    AppState& m_state;
    VerseAudio& m_audio;
    QToolButton* m_button;
    QLabel* m_message;
};

} // namespace qf
