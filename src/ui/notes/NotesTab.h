#pragma once
// The notes of one text unit in the verse page: a notes panel fitted to the unit, which may cover
// several King James verses (then each verse is a target and each pool gets its label line).

#include <QString>
#include <QWidget>

#include "data/records/Records.h"

namespace qf {

class NotesPanel;
struct NoteSources;

class NotesTab : public QWidget
{
    Q_OBJECT

public:
    NotesTab(const NoteSources& sources, const QString& lang, const Unit& unit, QWidget* parent);

    NotesPanel* panel() const { return m_panel; }

private:
    NotesPanel* m_panel = nullptr;
};

} // namespace qf
