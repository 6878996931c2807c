#pragma once
// The button that plays the Hebrew reader saying the form a word has in the studied verse, found in
// the carried shards: nothing shows when the reader has no such form.

#include <QString>
#include <QWidget>

#include "ui/original/forms/WordAudioSources.h"

class QPushButton;

namespace qf {

class HeVerseFormButton : public QWidget
{
    Q_OBJECT

public:
    // `form` is the comparison key of the word's form; `compact` is the look of the reader list.
    HeVerseFormButton(const WordAudioSources& audio, const QString& number, const QString& form, bool compact,
                      QWidget* parent = nullptr);

    // "he-reader/" + number + "/verse/" + form
    QString playKey() const;

private:
    void follow();
    void press();

    WordAudioSources m_audio;
    QString m_number;
    QString m_form;
    bool m_compact = false;
    int m_pick = -1; // index among the carried picks; -1 none
    QPushButton* m_button = nullptr;
};

} // namespace qf
