#pragma once
// The verse page's control for hearing an English verse from the King James recording: Listen or
// Stop, the notes button with the credits and this verse's remarks, and the player's message.
// Kept across the page's rebuilds; a plan of another verse stops the old one.

#include <optional>

#include <QStringList>
#include <QWidget>

#include "data/audio/playback/VersePlan.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace qf {

class DatabaseKeeper;
class IoReadingAudioStore;
class KjvInfoPanel;
class StateServices;
class VerseAudio;

class KjvVerseListen : public QWidget
{
    Q_OBJECT

public:
    // `databases` for the English edition's note in the credits; `store`: the recorded chapters on
    // the device, played from first and read for the remarks.
    KjvVerseListen(const StateServices& texts, const DatabaseKeeper& databases, IoReadingAudioStore& store,
                   VerseAudio& audio, VersePlan plan, QWidget* parent = nullptr);
    // Stops the verse when it still sounds and clears its message.
    ~KjvVerseListen() override;

    void setPlan(const VersePlan& plan);
    const VersePlan& plan() const { return m_plan; }

private:
    void follow();
    void press();
    void toggleNotes();
    void leave();

    const StateServices& m_texts;
    const DatabaseKeeper& m_databases;
    IoReadingAudioStore& m_store;
    VerseAudio& m_audio;
    VersePlan m_plan;
    bool m_showNotes = false;
    std::optional<QStringList> m_notes;
    int m_asked = 0;
    QLabel* m_unavailable;
    QWidget* m_buttons;
    QPushButton* m_play;
    QToolButton* m_info;
    QLabel* m_message;
    QFrame* m_box;
    KjvInfoPanel* m_panel = nullptr;
    QStringList m_panelNotes;
};

} // namespace qf
