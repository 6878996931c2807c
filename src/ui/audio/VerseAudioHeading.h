#pragma once
// The heading of the verse page's original words with the verse's recording: its Listen/Stop
// button, the notes button that opens the recording's credits and this verse's remarks below, and
// the player's message about this verse. Kept across the page's rebuilds; a new plan stops the old.

#include <optional>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/audio/playback/VersePlan.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace qf {

class AudioInfoPanel;
class IoReadingAudioStore;
class StateServices;
class VerseAudio;

class VerseAudioHeading : public QWidget
{
    Q_OBJECT

public:
    // `store`: the recorded chapters on the device, played from first and read for the notes.
    VerseAudioHeading(const StateServices& texts, IoReadingAudioStore& store, VerseAudio& audio,
                      QWidget* parent = nullptr);
    // Stops this verse when it still sounds and clears its message.
    ~VerseAudioHeading() override;

    // A plan of another key stops the old one when it sounds, clears its message and closes the notes.
    void setPlan(const QString& title, const std::optional<VersePlan>& plan);
    QLabel* title() const { return m_title; }
    bool notesOpen() const { return m_notesOpen; }

private:
    void follow();
    void press();
    void toggleNotes();
    void leave();

    const StateServices& m_texts;
    IoReadingAudioStore& m_store;
    VerseAudio& m_audio;
    std::optional<VersePlan> m_plan;
    bool m_notesOpen = false;
    std::optional<QStringList> m_notes; // none until they arrive
    int m_notesAsked = 0;               // which asking the arriving notes answer
    QLabel* m_title;
    QLabel* m_unavailable;
    QPushButton* m_play;
    QToolButton* m_info;
    QLabel* m_message;
    QFrame* m_box;
    AudioInfoPanel* m_panel = nullptr;
};

} // namespace qf
