#pragma once
// The same verse in the other installed languages, chosen one by one with chips. The choice stays
// while the page lives, across units; a language not yet open is opened on its chip.

#include <functional>

#include <QSet>
#include <QStringList>
#include <QWidget>

#include "data/records/Records.h"

class QVBoxLayout;

namespace qf {

class DatabaseKeeper;
class EditionLabels;

class CompareChips : public QWidget
{
    Q_OBJECT

public:
    // `onOpen` closes the page and opens the reader in that language at the King James verse.
    CompareChips(DatabaseKeeper& databases, EditionLabels& labels,
                 std::function<void(const QString& lang, const Ref& kjv)> onOpen, QWidget* parent = nullptr);

    // Shows `unit` with these languages (sorted), keeping the chosen ones.
    void show(const Unit& unit, const QStringList& langs);
    const QSet<QString>& chosen() const { return m_chosen; }

private:
    void build();

    DatabaseKeeper& m_databases;
    EditionLabels& m_labels;
    std::function<void(const QString&, const Ref&)> m_onOpen;
    Unit m_unit;
    QStringList m_langs;
    QSet<QString> m_chosen;
    QVBoxLayout* m_column;
};

} // namespace qf
