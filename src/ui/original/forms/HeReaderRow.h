#pragma once
// The Hebrew reader's other recorded forms of an entry under its clip row: the forms of the studied
// verse at once (from the carried shards), the rest once the entry's shard has loaded on opening
// the list, and the verse player's message for one of them. Closing it silences the entry's words.

#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/original/forms/WordAudioSources.h"

class QLabel;
class QVBoxLayout;

namespace qf {

class ReaderMoreForms;

class HeReaderRow : public QWidget
{
    Q_OBJECT

public:
    // `verseForms`: the comparison keys of the entry's forms in the studied verse, in verse order.
    HeReaderRow(const WordAudioSources& audio, const QString& strongs, const QString& lemma,
                const QStringList& verseForms, QWidget* parent = nullptr);
    ~HeReaderRow() override;

private:
    void rebuild();
    void follow();
    void open();
    std::optional<QString> shardText() const;

    WordAudioSources m_audio;
    QString m_strongs;
    QString m_lemma;
    QStringList m_verseForms;
    int m_pending = 0; // the load this row started; 0 none
    int m_loads = 0;
    bool m_failed = false;
    bool m_open = false;
    bool m_hadPicks = false;
    std::optional<QString> m_body;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace qf
