#pragma once
// The credits and notes of a Greek or Hebrew recording: one block per section with its heading,
// its fixed lines and the remarks on the verses concerned, under a verse, a chapter or a word.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/audio/info/AudioInfoSections.h"

class QVBoxLayout;

namespace qf {

class StateServices;

class AudioInfoPanel : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        QString set; // "he" or "el"; anything else shows as "el"
        QStringList noteKeys;
        AudioInfoPlace place = AudioInfoPlace::Verse;
        QString verseLabel; // "3:16" before each remark; empty for none
        QString contact;    // the publisher's address the ask line links
    };

    AudioInfoPanel(const StateServices& state, Setup setup, QWidget* parent = nullptr);

    // Shows these remarks instead (the fixed lines stay).
    void setNoteKeys(const QStringList& keys);

private:
    void build();

    const StateServices& m_state;
    Setup m_setup;
    QVBoxLayout* m_column;
};

} // namespace qf
