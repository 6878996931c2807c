#pragma once
// The row of word-audio buttons under a dictionary entry: the human reader's recording when there
// is one, the Strong's phonetic reading and the modern pronunciation, then the reader's other
// forms. A button shows a stop sign exactly while its clip plays.

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/original/forms/WordAudioSources.h"

class QPushButton;
class QVBoxLayout;

namespace qf {

class LemmaAudioController;
struct ReaderForm;
enum class LemmaClip;

class LemmaAudioRow : public QWidget
{
    Q_OBJECT

public:
    // `verseForms`: the comparison keys of the entry's forms in the studied verse, in verse order.
    LemmaAudioRow(const WordAudioSources& audio, const QString& strongs, bool hebrew, LemmaAudioController* controller,
                  const QString& lemma, const QStringList& verseForms, QWidget* parent = nullptr);

private:
    void rebuild();
    void followKey();
    QPushButton* voiceButton(LemmaClip voice, const QString& label, QWidget* parent);
    QPushButton* formButton(const ReaderForm& form, const QString& firstLabel, QWidget* parent);
    QPushButton* askButton(QWidget* parent);
    void ask();

    WordAudioSources m_audio;
    QString m_strongs;
    bool m_hebrew = false;
    QPointer<LemmaAudioController> m_controller;
    QString m_lemma;
    QStringList m_verseForms;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QHash<QPushButton*, QString> m_keys; // play key of each clip button
};

} // namespace qf
