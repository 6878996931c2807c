#pragma once
// The credits of the King James recording and the remarks on the verse shown (none for a chapter):
// five sections, the publisher's message button under the terms.

#include <QStringList>
#include <QWidget>

namespace qf {

class DatabaseKeeper;
class ReadingAudioStore;
class StateServices;
class VerseAudio;

class KjvInfoPanel : public QWidget
{
    Q_OBJECT

public:
    KjvInfoPanel(const StateServices& texts, const DatabaseKeeper& databases, ReadingAudioStore& store,
                 VerseAudio& audio, const QStringList& notes, QWidget* parent = nullptr);
};

} // namespace qf
