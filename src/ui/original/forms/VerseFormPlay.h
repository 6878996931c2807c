#pragma once
// The "Listen" button under a word of the studied verse: the reader saying exactly that form. A
// Greek form shows once the reader index has landed and holds it; a Hebrew one plays from the
// carried shards through the verse player.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/original/forms/WordAudioSources.h"

class QHBoxLayout;
class QPushButton;

namespace qf {

class LemmaAudioController;

class VerseFormPlay : public QWidget
{
    Q_OBJECT

public:
    VerseFormPlay(const WordAudioSources& audio, const QString& strongs, const QString& formKey,
                  LemmaAudioController* controller, QWidget* parent = nullptr);

private:
    void rebuild();
    void followKey();

    WordAudioSources m_audio;
    QString m_strongs;
    QString m_formKey;
    QPointer<LemmaAudioController> m_controller;
    QHBoxLayout* m_line = nullptr;
    QPushButton* m_button = nullptr;
    QString m_key;
};

} // namespace qf
