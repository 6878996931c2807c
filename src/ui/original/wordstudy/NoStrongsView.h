#pragma once
// The panel of a tapped word that carries no Strong's number: the verse, why there is no study,
// and a way to the verse's original words.

#include <functional>

#include <QString>
#include <QWidget>

#include "data/records/Records.h"

namespace qf {

class DatabaseKeeper;
class LangDb;
class Openers;
class Reading;
class StateServices;

class NoStrongsView : public QWidget
{
    Q_OBJECT

public:
    NoStrongsView(DatabaseKeeper& databases, const Reading& reading, const StateServices& texts, Openers& openers,
                  const QString& lang, const Ref& verse, const QString& word, std::function<void()> onClose,
                  QWidget* parent = nullptr);

private:
    void openVerse();

    DatabaseKeeper& m_databases;
    const Reading& m_reading;
    Openers& m_openers;
    QString m_lang;
    Ref m_verse;
    std::function<void()> m_onClose;
};

// The word without leading and trailing characters that are neither letters nor digits; the word
// as given when nothing would be left.
QString wordWithoutEdges(const QString& word);

} // namespace qf
