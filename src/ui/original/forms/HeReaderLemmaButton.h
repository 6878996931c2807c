#pragma once
// The button that plays the Hebrew reader saying an entry's dictionary form: it loads the entry's
// shard of picks on the tap, finds the form there and has the verse player sound it.

#include <QList>
#include <QString>
#include <QWidget>

#include "data/audio/words/HeShards.h"
#include "ui/original/forms/WordAudioSources.h"

class QPushButton;

namespace qf {

class HeReaderLemmaButton : public QWidget
{
    Q_OBJECT

public:
    // `here`: the dictionary form stands in the studied verse.
    HeReaderLemmaButton(const WordAudioSources& audio, const QString& strongs, const QString& lemma, bool here,
                        QWidget* parent = nullptr);

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

private:
    bool active() const;
    void follow();
    void press();

    WordAudioSources m_audio;
    QString m_strongs;
    QString m_lemma;
    bool m_loading = false;
    bool m_failed = false;
    QPushButton* m_button = nullptr;
};

// The index of the first pick whose form keys like the lemma; -1 when none or the key is empty.
int lemmaPickIndex(const QList<HeReaderPick>& picks, const QString& lemma);

} // namespace qf
