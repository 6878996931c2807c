#pragma once
// The button that plays the publisher's spoken message about a recording (only the King James one
// has a message), with the player's message about it underneath.

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace qf {

class ReadingAudioStore;
class StateServices;
class VerseAudio;

class PublisherMessageButton : public QWidget
{
    Q_OBJECT

public:
    PublisherMessageButton(const StateServices& texts, ReadingAudioStore& store, VerseAudio& audio, const QString& set,
                           QWidget* parent = nullptr);

private:
    void follow();
    void press();

    const StateServices& m_texts;
    ReadingAudioStore& m_store;
    VerseAudio& m_audio;
    QToolButton* m_button;
    QLabel* m_message;
};

} // namespace qf
